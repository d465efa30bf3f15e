#pragma once
// The wire form of callable functions, shared by the client and the backends:
//   request  {"data": <value>}
//   reply    {"result": <value>}  or  {"error": {"status": "NOT_FOUND", "message": "...", "details": ...}}
// Values keep their key order; integers stay integers (64 bits), doubles stay doubles. Bodies are outside
// text at both ends: one that nests deeper than rt::kJsonDepthLimit is refused like one that is not JSON.
#include "platform/backend/FunctionsException.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace platform::backend {

class CallableWire {
public:
    // Fails with FunctionsException(InvalidArgument) for values JSON cannot carry (NaN, infinities,
    // binary, text that is not UTF-8).
    static std::string EncodeRequest(const nlohmann::ordered_json& data);
    // The request's value; fails with FunctionsException(InvalidArgument, "Bad Request").
    static nlohmann::ordered_json DecodeRequest(const std::string& body);

    static std::string EncodeResult(const nlohmann::ordered_json& result);
    static std::string EncodeError(FunctionsErrorCode code, const std::string& message,
                                   const nlohmann::ordered_json& details = nullptr);
    // The reply's value, or the FunctionsException the reply describes.
    static nlohmann::ordered_json DecodeReply(const std::string& body);

private:
    static std::string Dump(const nlohmann::ordered_json& value);
    static std::string Wrap(const char* key, const nlohmann::ordered_json& value);
};

} // namespace platform::backend
