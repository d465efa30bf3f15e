#pragma once
// The referral page's scene component. So far the argument object handed to the referral handlers with
// every page message, so that they reach the panel that received it, and the redemption of a referral
// token (AutoReferUser).
#include "engine/Ref.h"
#include "runtime/EventArgs.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <string>

namespace VantorSDK::Scripts::Referral {

class ReferralHandler : public General::SingleInstance<ReferralHandler> {
public:
    static constexpr const char* kREFERRAL_TOKEN_PREF = "referral_token";

    // Redeems a referral token with "vantorsdk-resolveBuid" under a blocking overlay and shows the
    // outcome; the answer (success or failure) forgets the stored token, a failed call keeps it. Completes
    // once the player has pressed the outcome's Okay. The token never reaches a log line.
    static rt::Task<> AutoReferUser(std::string token);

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
