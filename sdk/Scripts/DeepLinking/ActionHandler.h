#pragma once
// The base of the link handlers that take a self-targeting link by its action name (the link's host).
// The message-center and referral handler bases also take page messages, whose "action" member names
// the action; PageMessageAction holds that shared check.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Config/SequentialEventHandler.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace VantorSDK::Scripts::DeepLinking {

class ActionHandler : public Config::SequentialEventHandler<DeepLinkInfo> {
public:
    using Json = nlohmann::ordered_json;

    // Links that target this app and whose host equals ActionName (both lower-cased) go to HandleAction;
    // every other link gives false.
    rt::Task<bool> Handle(DeepLinkInfo link, Args args) override;
    virtual std::string ActionName() const = 0;
    virtual rt::Task<bool> HandleAction(DeepLinkInfo link, Args args) = 0;

protected:
    // A page message's "action": missing, empty or not a text logs the error "'<raw>' is not formatted
    // correctly" and gives false; equal to ActionName (ignoring case) gives handle(); otherwise false.
    rt::Task<bool> PageMessageAction(const std::string& rawJsMessage, const Json& message,
                                     const std::function<rt::Task<bool>()>& handle) const;
};

} // namespace VantorSDK::Scripts::DeepLinking

RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::ActionHandler, "VantorSDK.Scripts.DeepLinking.ActionHandler")
