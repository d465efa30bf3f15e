#pragma once
// The base of the referral page's handler assets. They take page messages only: the link form fails.
#include "runtime/TypeName.h"
#include "sdk/Scripts/DeepLinking/ActionHandler.h"
#include "sdk/Scripts/Referral/ReferralHandler.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Referral {

class ReferralBaseHandler : public DeepLinking::ActionHandler {
public:
    using ReferralArgs = ReferralHandler::ReferralArgs;
    using ArgsPtr = std::shared_ptr<ReferralArgs>;
    using DeepLinking::ActionHandler::HandleAction;

    // NotImplementedException: the referral processor carries page messages only.
    rt::Task<bool> Handle(DeepLinking::DeepLinkInfo link, Args args) override;
    // Page-message form: the message's "action" names the handler (see ActionHandler).
    rt::Task<bool> Handle(std::string rawJsMessage, Json message, ArgsPtr args);
    virtual rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) = 0;
};

} // namespace VantorSDK::Scripts::Referral

RT_TYPE_NAME(VantorSDK::Scripts::Referral::ReferralBaseHandler, "VantorSDK.Scripts.Referral.ReferralBaseHandler")
