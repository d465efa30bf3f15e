#pragma once
// The one set of value conversions every reply reader uses. An absent key and a JSON null read alike.
//
//   int, long       0 when absent; integers in range, doubles rounded half to even, booleans, integer texts
//   float, decimal  0 when absent; any number, booleans, number texts
//   flag            false when absent; booleans, numbers (non-zero is true), "True"/"False" in any case
//   text            null when absent; texts only
//   text or null    texts, anything else null;   text or empty: texts, anything else ""
//   object          null when absent; dictionaries only
//   strict bool, strict long, strict double: exactly that kind (a double also takes a JSON integer);
//                   absent is a null-reference failure
//
// Out of range is an overflow failure, a text that is no number a format failure, any other kind of
// value an invalid-cast failure.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/Decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VantorSDK::Scripts::Data::Model {

using UtcDateTime = std::chrono::system_clock::time_point;

class WireConvert {
public:
    using Json = nlohmann::ordered_json;

    WireConvert() = delete;

    // The entry under key, or nullptr when the key is absent or holds null. dict must be a dictionary.
    static const Json* Find(const Json& dict, std::string_view key);
    static bool Has(const Json& dict, std::string_view key);

    static int32_t Int(const Json& dict, std::string_view key);
    static int64_t Long(const Json& dict, std::string_view key);
    static float Float(const Json& dict, std::string_view key);
    static Model::Decimal Decimal(const Json& dict, std::string_view key);
    static bool Flag(const Json& dict, std::string_view key);
    static std::optional<std::string> Text(const Json& dict, std::string_view key);
    static std::optional<std::string> TextOrNull(const Json& dict, std::string_view key);
    static std::string TextOrEmpty(const Json& dict, std::string_view key);
    // The dictionary under key, nullptr when absent.
    static const Json* Object(const Json& dict, std::string_view key);
    static bool StrictBool(const Json& dict, std::string_view key);
    static int64_t StrictLong(const Json& dict, std::string_view key);
    static double StrictDouble(const Json& dict, std::string_view key);

    // The same conversions of one value (nullptr for absent); key only names it in failures.
    static int32_t ToInt(const Json* value, std::string_view key = {});
    static int64_t ToLong(const Json* value, std::string_view key = {});
    static float ToFloat(const Json* value, std::string_view key = {});
    static Model::Decimal ToDecimal(const Json* value, std::string_view key = {});
    static bool ToFlag(const Json* value, std::string_view key = {});
    static std::optional<std::string> ToText(const Json* value, std::string_view key = {});

    // A dictionary as the data of a reply: invalid-cast failure for any other value.
    static const Json& RequireDictionary(const Json& value, std::string_view what);

    // Date-and-time text: ISO 8601 ("2024-05-01", "2024-05-01T10:20:30.123Z", "2024-05-01 10:20:30+02:00")
    // or the HTTP form ("Wed, 01 May 2024 10:20:30 GMT"). A text without an offset is local time.
    static std::optional<UtcDateTime> TryParseDateTime(std::string_view text);

    // Helpers of the text forms: booleans as "True"/"False", null text as "".
    static std::string BoolText(bool value);
    static std::string TextOf(const std::optional<std::string>& text);
    static std::string FloatText(float value);
    static std::string DateTimeText(UtcDateTime value);
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::WireConvert, "VantorSDK.Scripts.Data.Model.WireConvert")
