/*
 * Writes values into the JSON envelopes of callable functions and takes them out again. The
 * encoders go through Dump, which refuses what JSON cannot carry before any text leaves; the
 * decoders parse with rt::ParseJson and pick one member out of the top object. Every failure is a
 * FunctionsException: InvalidArgument for a bad request or value, Internal for a reply that cannot
 * be understood, and the described code for an error reply.
 */
#include "platform/backend/CallableWire.h"

#include "runtime/Json.h"

#include <cmath>

namespace platform::backend {

namespace {
// Walks the whole value first, because nlohmann's dump writes NaN and infinities as null instead
// of failing, which would change the data silently.
void CheckEncodable(const nlohmann::ordered_json& value) {
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::number_float:
        if (!std::isfinite(value.get<double>()))
            throw FunctionsException(FunctionsErrorCode::InvalidArgument,
                                     "Unsupported value: numbers must be finite");
        break;
    case nlohmann::ordered_json::value_t::binary:
        throw FunctionsException(FunctionsErrorCode::InvalidArgument, "Unsupported value: binary data");
    case nlohmann::ordered_json::value_t::object:
    case nlohmann::ordered_json::value_t::array:
        for (const auto& item : value) CheckEncodable(item);
        break;
    default: break;
    }
}
} // namespace

std::string CallableWire::Dump(const nlohmann::ordered_json& value) {
    CheckEncodable(value);
    try {
        // Text needs no check beforehand: dump throws type_error by default when a string is not
        // valid UTF-8.
        return value.dump();
    } catch (const nlohmann::json::type_error& e) {
        throw FunctionsException(FunctionsErrorCode::InvalidArgument, "Unsupported value: text is not UTF-8");
    }
}

// {"<key>":<value>}, as dumping a one-member map would write it, without copying the value into one.
std::string CallableWire::Wrap(const char* key, const nlohmann::ordered_json& value) {
    // The key is written without escaping, so it must be a plain name such as "data" or "result".
    std::string text = "{\"";
    text += key;
    text += "\":";
    text += Dump(value);
    text += '}';
    return text;
}

std::string CallableWire::EncodeRequest(const nlohmann::ordered_json& data) { return Wrap("data", data); }

nlohmann::ordered_json CallableWire::DecodeRequest(const std::string& body) {
    // Outside text: nesting is limited before anything is built, so nothing deep is ever copied.
    auto parsed = rt::ParseJson(body);
    if (!parsed || !parsed->is_object()) throw FunctionsException(FunctionsErrorCode::InvalidArgument, "Bad Request");
    auto data = parsed->find("data");
    // Only a missing member is refused; {"data": null} is a valid request and gives null.
    if (data == parsed->end()) throw FunctionsException(FunctionsErrorCode::InvalidArgument, "Bad Request");
    // The parsed document ends here, so its value is moved out instead of being copied deeply.
    return std::move(*data);
}

std::string CallableWire::EncodeResult(const nlohmann::ordered_json& result) { return Wrap("result", result); }

std::string CallableWire::EncodeError(FunctionsErrorCode code, const std::string& message,
                                      const nlohmann::ordered_json& details) {
    nlohmann::ordered_json error = nlohmann::ordered_json::object();
    error["status"] = std::string(FunctionsException::StatusName(code));
    error["message"] = message;
    // Null details are left out; DecodeReply then gives null details again, so both ends agree.
    if (!details.is_null()) error["details"] = details;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["error"] = std::move(error);
    return Dump(body);
}

nlohmann::ordered_json CallableWire::DecodeReply(const std::string& body) {
    auto parsed = rt::ParseJson(body);
    if (!parsed || !parsed->is_object())
        throw FunctionsException(FunctionsErrorCode::Internal, "Response is not valid JSON object.");
    // Looked for before "result", so a reply that holds both counts as a failure.
    auto error = parsed->find("error");
    if (error != parsed->end()) {
        if (!error->is_object()) throw FunctionsException(FunctionsErrorCode::Internal, "INTERNAL");
        auto code = FunctionsErrorCode::Internal;
        std::string status = "INTERNAL";
        auto s = error->find("status");
        if (s != error->end() && s->is_string()) {
            status = s->get<std::string>();
            // An error that names no known code, or claims success, is an internal failure.
            auto known = FunctionsException::FromStatusName(status);
            code = known && *known != FunctionsErrorCode::OK ? *known : FunctionsErrorCode::Internal;
            // The unknown name is dropped too, so that without a message the caller reads
            // "INTERNAL" and not a status that contradicts the code.
            if (code == FunctionsErrorCode::Internal) status = "INTERNAL";
        }
        // The status stands in when there is no text message: {"status": "NOT_FOUND"} gives the
        // message "NOT_FOUND".
        std::string message = status;
        auto m = error->find("message");
        if (m != error->end() && m->is_string()) message = m->get<std::string>();
        nlohmann::ordered_json details;
        auto d = error->find("details");
        if (d != error->end()) details = std::move(*d);
        throw FunctionsException(code, std::move(message), std::move(details));
    }
    auto result = parsed->find("result");
    if (result == parsed->end())
        throw FunctionsException(FunctionsErrorCode::Internal, "Response is missing data field.");
    return std::move(*result);
}

} // namespace platform::backend
