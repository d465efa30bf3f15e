#pragma once
// The Discord account verification link: a self-targeting link whose "vantor_action" is
// "verifyDiscordCode" carries the code in "vantor_code". The code is kept under "discord_verification"
// (it survives a restart) until the player is signed in, then submitted to "vantorsdk-resolveBuid";
// any answer or failure of the submission forgets it. While the handler waits for the sign-in the deep-
// link chain waits with it, and the dashboard leaves the stored code to it (WaitingToVerify).
//
// Codes never reach a log line. Main thread only.
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Config/SequentialEventHandler.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"

#include <string>

namespace VantorSDK::Scripts::Referral {

class DiscordVerificationLinkHandler : public Config::SequentialEventHandler<DeepLinking::DeepLinkInfo> {
public:
    static constexpr const char* kPREF_KEY = "discord_verification";
    static constexpr const char* kAction = "verifyDiscordCode";

    // Self-targeting links whose "vantor_action" is exactly "verifyDiscordCode", whatever their host.
    rt::Task<bool> Handle(DeepLinking::DeepLinkInfo link, Args args) override;
    std::string ActionName() const { return kAction; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args);

    // Not awaited: submits a code when the player is signed in (else the stored code waits).
    static void SubmitPromoCode(const std::string& code);
    // False for a link that does not target the app; else whether its query has "vantor_code" (the token
    // its value, possibly empty).
    static bool TryGetVerificationToken(const DeepLinking::DeepLinkInfo& link, std::string& token);
    // Forgets the stored code and stops waiting.
    static void PostVerification();
    // The dashboard reads and submits the stored code through its hooks (Dashboard::DashboardHooks); set
    // at start-up.
    static void InstallDashboardHooks();

    static inline engine::RunStatic<bool> WaitingToVerify{false};
    // The last submission started (tests wait on it).
    static inline engine::RunStatic<rt::Task<>> LastSubmission;

private:
    static rt::Task<bool> WaitAndSubmit(DeepLinking::DeepLinkInfo link);
    static rt::Task<> Submit(std::string code);
};

} // namespace VantorSDK::Scripts::Referral

RT_TYPE_NAME(VantorSDK::Scripts::Referral::DiscordVerificationLinkHandler,
             "VantorSDK.Scripts.Referral.DiscordVerificationLinkHandler")
