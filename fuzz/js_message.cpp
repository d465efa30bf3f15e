// The page processors' reader of a web page's message: any text gives a node for the handlers or none,
// never a failure, and a node given is one the handlers can read.
#include "FuzzSupport.h"
#include "engine/Console.h"
#include "sdk/Scripts/Config/JsMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool quiet = (engine::Console::SetStderrEnabled(false), true);
    (void)quiet;
    using VantorSDK::Scripts::Config::JsMessage;
    static const VantorSDK::Scripts::Logging::LogPrefixer log("Fuzz");
    const std::string raw = fuzz::Text(data, size);
    const auto node = JsMessage::Settle(raw, log);
    if (node) {
        const bool action = node->is_object() && node->contains("action") && (*node)["action"].is_string();
        fuzz::Require(action || (node->is_string() && node->get<std::string>() == raw),
                      "a message for the handlers names its action, or is the raw text");
        (void)node->dump(-1, ' ', false, JsMessage::Json::error_handler_t::replace);
    }
    return 0;
}
