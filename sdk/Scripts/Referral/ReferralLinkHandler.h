#pragma once
// The referral link: a self-targeting link whose "vantor_action" is "redeemReferralCode" carries the
// referral token in "vantor_code". A signed-in player redeems it at once (ReferralHandler::AutoReferUser);
// for a signed-out one the token is stored under "referral_token" for the next sign-in and, unless the
// sign-in view is showing already, the player is asked to sign in. The chain waits until that is done.
//
// Tokens never reach a log line. Main thread only.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Config/SequentialEventHandler.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"

#include <string>

namespace VantorSDK::Scripts::Referral {

class ReferralLinkHandler : public Config::SequentialEventHandler<DeepLinking::DeepLinkInfo> {
public:
    static constexpr const char* kAction = "redeemReferralCode";

    rt::Task<bool> Handle(DeepLinking::DeepLinkInfo link, Args args) override;
    std::string ActionName() const { return kAction; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args);

    // As DiscordVerificationLinkHandler::TryGetVerificationToken.
    static bool TryGetReferralToken(const DeepLinking::DeepLinkInfo& link, std::string& token);

private:
    static rt::Task<bool> Redeem(std::string token);
    static rt::Task<> AskToSignIn(std::string token);
};

} // namespace VantorSDK::Scripts::Referral

RT_TYPE_NAME(VantorSDK::Scripts::Referral::ReferralLinkHandler, "VantorSDK.Scripts.Referral.ReferralLinkHandler")
