#pragma once
// How the page processors read a web page's message: the raw text becomes the JSON node that the
// handlers receive. Page messages come from outside, so the text is parsed with bounded size and depth
// and no parser failure escapes.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Config {

class JsMessage {
public:
    using Json = nlohmann::ordered_json;

    JsMessage() = delete;

    // Longer messages are refused unread.
    static constexpr size_t kMaxLength = 64 * 1024;
    // Objects and arrays nested deeper than this fail to parse.
    static constexpr int kMaxDepth = 32;

    // The node for the handlers, or none when the message goes to no handler (the error logged):
    // - an object with a text "action": itself;
    // - a JSON text S: the object {"action": S};
    // - text that does not parse: "couldn't parse '<raw>' to JSON due to: <reason>", then a JSON text
    //   node holding the raw text (which every handler declines);
    // - anything else: "could not parse '<raw>'", none;
    // - longer than kMaxLength: "couldn't parse '<start of raw>…' to JSON due to: ...", none.
    static std::optional<Json> Settle(const std::string& rawMessage, const Logging::LogPrefixer& log);
};

} // namespace VantorSDK::Scripts::Config

RT_TYPE_NAME(VantorSDK::Scripts::Config::JsMessage, "VantorSDK.Scripts.Config.JsMessage")
