/*
 * Turns a page's raw text into the handlers' node in three steps: a size check, a guarded parse
 * and a check of the result's shape. Failures go to the caller's logger instead of being thrown to
 * the caller.
 */
#include "sdk/Scripts/Config/JsMessage.h"

#include "runtime/Exceptions.h"
#include "runtime/Text.h"

namespace VantorSDK::Scripts::Config {

namespace {
// How much of an oversized message its error line quotes.
constexpr size_t kQuotedPrefixUnits = 256;

// Thrown from inside the parse callback; its text becomes the reason in the error line.
class TooDeep : public rt::FormatException {
public:
    TooDeep()
        : rt::FormatException("objects and arrays are nested deeper than " + std::to_string(JsMessage::kMaxDepth) +
                              " levels") {}
};
} // namespace

std::optional<JsMessage::Json> JsMessage::Settle(const std::string& rawMessage, const Logging::LogPrefixer& log) {
    // Checked before parsing, so an oversized text costs no parse and its error line quotes only a
    // prefix.
    if (rawMessage.size() > kMaxLength) {
        log.LogError("couldn't parse '" + std::string(rt::Utf16Prefix(rawMessage, kQuotedPrefixUnits)) +
                     "…' to JSON due to: the message is longer than " + std::to_string(kMaxLength) + " bytes (" +
                     std::to_string(rawMessage.size()) + ")");
        return std::nullopt;
    }
    Json parsed;
    std::string failure;
    try {
        // The parser reports the outermost container at depth 0: the 32nd level arrives as 31 and
        // passes, the 33rd arrives as 32 and throws.
        parsed = Json::parse(rawMessage, [](int depth, Json::parse_event_t event, Json&) {
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth >= kMaxDepth)
                throw TooDeep();
            return true;
        });
    } catch (...) {
        failure = rt::ExceptionMessage(std::current_exception());
        if (failure.empty()) failure = "unknown failure";
    }
    if (!failure.empty()) {
        log.LogError("couldn't parse '" + rawMessage + "' to JSON due to: " + failure);
        return Json(rawMessage);
    }
    // The JSON text "close", quotes included, becomes {"action": "close"}; without the quotes it
    // does not parse and is handled above.
    if (parsed.is_string()) return Json{{"action", parsed}};
    if (parsed.is_object())
        if (auto action = parsed.find("action"); action != parsed.end() && action->is_string()) return parsed;
    log.LogError("could not parse '" + rawMessage + "'");
    return std::nullopt;
}

} // namespace VantorSDK::Scripts::Config
