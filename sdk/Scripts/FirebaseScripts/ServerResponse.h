#pragma once
// The base of typed cloud-function replies. A concrete response names the reply key of its outcome code,
// says which codes mean success, registers server texts that differ from its code names, and parses the
// result. The result is parsed on its first read, and only for a successful reply.
//
//   class PromoResponse : public ServerResponse<PromoResult, PromoCode> {
//   public:
//       PromoResponse() { AddResponseMapping("TOO_SOON", PromoCode::TooSoon); }
//       bool Success() const override { return ResponseCode() == PromoCode::Ok; }
//   protected:
//       std::string ResultCodeKeyName() const override { return "code"; }
//       PromoResult ParseResultFrom(const Json& data) const override { ... }
//   };
#include "sdk/Scripts/FirebaseScripts/IServerResponse.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

namespace VantorSDK::Scripts::Data::Model {

template <class TResult, class TResponseCode>
class ServerResponse : public IServerResponse<TResult, TResponseCode> {
    static_assert(std::is_enum_v<TResponseCode> && sizeof(TResponseCode) == 4,
                  "response codes are an enumeration with 32-bit members");

public:
    using Json = nlohmann::ordered_json;

    ServerResponse(const ServerResponse&) = delete;
    ServerResponse& operator=(const ServerResponse&) = delete;

    // Reads the outcome code from the reply; a success reply keeps its data for the result.
    void Initialize(const FirebaseScripts::CallableFunctionResult& result) {
        const Json& data = result.Data();
        if (!data.is_null() && !data.is_object())
            throw rt::InvalidCastException(
                fmt::format("Unable to cast a value of type '{}' to a dictionary.", data.type_name()));
        SetResponseCode(ParseResponseCode(data, ResultCodeKeyName()));
        if (this->Success()) _data = data;
    }

    TResponseCode ResponseCode() const override { return _responseCode; }

    const TResult& Result() const override {
        if (!this->Success())
            throw rt::InvalidOperationException(
                "response must be successful - it is " + rt::EnumToString(_responseCode));
        std::call_once(_resultOnce, [this] {
            try {
                if (!_data) throw rt::InvalidOperationException("response was never initialized");
                _result.emplace(ParseResultFrom(*_data));
            } catch (...) {
                _resultError = std::current_exception();
            }
        });
        if (_resultError) std::rethrow_exception(_resultError);
        return *_result;
    }

protected:
    ServerResponse() = default;

    void SetResponseCode(TResponseCode code) { _responseCode = code; }

    virtual TResult ParseResultFrom(const Json& data) const = 0;
    virtual std::string ResultCodeKeyName() const = 0;

    virtual TResponseCode ParseResponseCode(const Json& data, const std::string& resultCodeKey) const {
        auto entry = data.is_object() ? data.find(resultCodeKey) : data.end();
        if (!data.is_object() || entry == data.end())
            throw rt::KeyNotFoundException("expected to find key '" + resultCodeKey + "'");
        std::string text = entry->is_string() ? entry->template get<std::string>() : std::string();
        if (auto named = rt::TryParseEnum<TResponseCode>(text, true)) return *named;
        if (auto mapped = ResponseCodeLookup.find(text); mapped != ResponseCodeLookup.end()) return mapped->second;
        throw rt::InvalidOperationException(
            fmt::format("'{}' could not be parsed into a response code", Extensions::DictionaryExtensions::ValueText(*entry)));
    }

    // Registers a server text as another name of a code; texts compare exactly.
    void AddResponseMapping(const std::string& str, TResponseCode code) {
        if (auto existing = ResponseCodeLookup.find(str); existing != ResponseCodeLookup.end()) {
            if (existing->second != code)
                throw rt::InvalidOperationException(fmt::format("cannot map {} to two different response codes {} and {}",
                                                                str, rt::EnumToString(existing->second),
                                                                rt::EnumToString(code)));
            throw rt::ArgumentException("An item with the same key has already been added. Key: " + str);
        }
        ResponseCodeLookup.emplace(str, code);
    }

    std::map<std::string, TResponseCode> ResponseCodeLookup;

private:
    TResponseCode _responseCode{};
    std::optional<Json> _data;
    mutable std::once_flag _resultOnce;
    mutable std::optional<TResult> _result;
    mutable std::exception_ptr _resultError;
};

} // namespace VantorSDK::Scripts::Data::Model
