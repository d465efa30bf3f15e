/*
 * Filters links before the shared ActionHandler logic sees them, and gives page messages to that
 * logic with HandleAction as the callback.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterBaseHandler.h"

#include "engine/Console.h"
#include "runtime/Text.h"

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

rt::Task<bool> NotificationCenterBaseHandler::Handle(DeepLinking::DeepLinkInfo link, Args args) {
    // Null args fail the cast too, and no line is logged here.
    if (!std::dynamic_pointer_cast<NotificationCenterArgs>(args)) return rt::FromResult(false);
    if (link.SourceWasOtherGame() || !rt::EqualsIgnoreCase(link.Scheme(), "msgcenter")) {
        engine::Console::Log("NotificationCenterActionHandler: not handling " + link.ToString());
        return rt::FromResult(false);
    }
    // The qualified call runs the base's version; an unqualified one would come back here without
    // end.
    return ActionHandler::Handle(std::move(link), std::move(args));
}

rt::Task<bool> NotificationCenterBaseHandler::Handle(std::string rawJsMessage, Json message, ArgsPtr ncArgs) {
    return PageMessageAction(rawJsMessage, message,
                             [&] { return HandleAction(rawJsMessage, message, std::move(ncArgs)); });
}

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
