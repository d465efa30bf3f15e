#pragma once
// The referral page's scene component. So far only the argument object handed to the referral
// handlers with every page message, so that they reach the panel that received it.
#include "engine/Ref.h"
#include "runtime/EventArgs.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

namespace VantorSDK::Scripts::Referral {

class ReferralHandler : public General::SingleInstance<ReferralHandler> {
public:
    class ReferralArgs : public rt::EventArgs {
    public:
        explicit ReferralArgs(Referral::ReferralHandler* handler) : _handler(handler) {}
        // The panel that received the message; null once it is gone.
        Referral::ReferralHandler* ReferralHandler() const { return _handler.Get(); }

    private:
        engine::Ref<Referral::ReferralHandler> _handler;
    };
};

} // namespace VantorSDK::Scripts::Referral

RT_TYPE_NAME(VantorSDK::Scripts::Referral::ReferralHandler, "VantorSDK.Scripts.Referral.ReferralHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Referral::ReferralHandler::ReferralArgs,
             "VantorSDK.Scripts.Referral.ReferralHandler.ReferralArgs")
