#pragma once
// The base of the message-center handler assets. They take "msgcenter" links that the page opens (as
// action handlers, only with the page's NotificationCenterArgs) and the page's JSON messages.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/DeepLinking/ActionHandler.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

class NotificationCenterBaseHandler : public DeepLinking::ActionHandler {
public:
    using NotificationCenterArgs = NotificationCenterManager::NotificationCenterArgs;
    using ArgsPtr = std::shared_ptr<NotificationCenterArgs>;
    using DeepLinking::ActionHandler::HandleAction;

    // Link form: false without NotificationCenterArgs; a link from another game or with a scheme other
    // than "msgcenter" writes "NotificationCenterActionHandler: not handling <link>" and gives false;
    // otherwise the action handler's rule.
    rt::Task<bool> Handle(DeepLinking::DeepLinkInfo link, Args args) override;
    // Page-message form: the message's "action" names the handler (see ActionHandler).
    rt::Task<bool> Handle(std::string rawJsMessage, Json message, ArgsPtr ncArgs);
    virtual rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) = 0;
};

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterBaseHandler,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterBaseHandler")
