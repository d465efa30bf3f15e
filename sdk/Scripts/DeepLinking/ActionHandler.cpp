/*
 * Routes a link or a page message to a derived handler by one case-blind name comparison, and
 * answers with a completed false when the name is another's.
 */
#include "sdk/Scripts/DeepLinking/ActionHandler.h"

#include "engine/Console.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::DeepLinking {

// A link for another app returns before the log line; a self-targeting one is logged even when the
// names then differ.
rt::Task<bool> ActionHandler::Handle(DeepLinkInfo link, Args args) {
    if (!link.TargetsSelf()) return rt::FromResult(false);
    std::string host = rt::ToLowerInvariant(link.Host());
    std::string name = rt::ToLowerInvariant(ActionName());
    engine::Console::Log("ActionHandler: action " + host + " -> checking against " + name);
    if (host != name) return rt::FromResult(false);
    return HandleAction(std::move(link), std::move(args));
}

rt::Task<bool> ActionHandler::PageMessageAction(const std::string& rawJsMessage, const Json& message,
                                                const std::function<rt::Task<bool>()>& handle) const {
    const Json* action = nullptr;
    if (message.is_object())
        if (auto it = message.find("action"); it != message.end()) action = &*it;
    // The order matters: is_string must pass before get_ref, which throws on a value of another
    // type. So {"action": 5} ends in the error line, not an exception.
    if (!action || !action->is_string() || action->get_ref<const std::string&>().empty()) {
        Logging::ULog::LogError("'" + rawJsMessage + "' is not formatted correctly");
        return rt::FromResult(false);
    }
    if (!rt::EqualsIgnoreCase(action->get_ref<const std::string&>(), ActionName())) return rt::FromResult(false);
    return handle();
}

} // namespace VantorSDK::Scripts::DeepLinking
