/*
 * Claims referral links and sees them through to a redemption or a sign-in request. Handle checks
 * target and action, HandleAction reads the token, and Redeem waits for the backend before
 * choosing between ReferralHandler and AskToSignIn. The result says whether the link was claimed:
 * once a token is found it is true, even if the redemption fails, and the failure is only logged.
 */
#include "sdk/Scripts/Referral/ReferralLinkHandler.h"

#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "engine/PlayerPrefs.h"
#include "sdk/Scripts/Account/AccountSettings.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Referral/ReferralHandler.h"
#include "sdk/Scripts/UI/UIController.h"

namespace VantorSDK::Scripts::Referral {

using DeepLinking::DeepLinkInfo;
using FirebaseScripts::FirebaseManager;

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<ReferralLinkHandler>(); }
// Drops the query values, since "vantor_code" holds the token; log lines about a link use this
// form.
std::string Shown(const DeepLinkInfo& link) { return Logging::LogRedaction::WithoutQueryValues(link.ToString()); }
} // namespace

// The token is cleared first, so a link for another target can't leave an old value behind. True
// doesn't promise a non-empty token; HandleAction checks that itself.
bool ReferralLinkHandler::TryGetReferralToken(const DeepLinkInfo& link, std::string& token) {
    token.clear();
    if (!link.TargetsSelf()) return false;
    return link.TryGetValue("vantor_code", token);
}

rt::Task<bool> ReferralLinkHandler::Handle(DeepLinkInfo link, Args args) {
    std::string action;
    if (!link.TargetsSelf() || !link.TryGetValue("vantor_action", action) || action != kAction) return rt::FromResult(false);
    return HandleAction(std::move(link), std::move(args));
}

rt::Task<bool> ReferralLinkHandler::HandleAction(DeepLinkInfo link, Args) {
    SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
    std::string token;
    // Without the key the link is left to other handlers, whereas an empty value below is claimed
    // and dropped.
    if (!TryGetReferralToken(link, token)) {
        Log().LogVerbose(rt::Format("not handling {0} because it did not have an referral token", Shown(link)));
        return rt::FromResult(false);
    }
    Log().LogVerbose("try redeem referral token. if user is not signed in, store referral link to player prefs");
    if (token.empty()) {
        Log().Log("ReferralLinkHandler.cs: Failed to parse referral token from deep link: " + Shown(link));
        return rt::FromResult(true);
    }
    return Redeem(std::move(token));
}

rt::Task<bool> ReferralLinkHandler::Redeem(std::string token) {
    auto ready = FirebaseManager::WaitForReadyAsync(true);
    // Settle returns a failure instead of throwing it, so a failed start-up and a failed
    // redemption both reach the one log call below.
    auto waited = co_await rt::Settle(ready);
    std::exception_ptr failure = waited ? nullptr : waited.Failure();
    if (!failure) {
        rt::Task<> work = FirebaseManager::IsSignedIn() ? ReferralHandler::AutoReferUser(token) : AskToSignIn(token);
        auto done = co_await rt::Settle(work);
        if (!done) failure = done.Failure();
    }
    if (failure) Log().Log(failure, "HandleAction");
    co_return true;
}

rt::Task<> ReferralLinkHandler::AskToSignIn(std::string token) {
    // The token waits for the next sign-in, when the referral panel redeems it.
    engine::PlayerPrefs::SetString(ReferralHandler::kREFERRAL_TOKEN_PREF, token);
    // Saved before the waits below, so the token survives if the app is closed meanwhile.
    engine::PlayerPrefs::Save();
    // Looks again each frame, with no time limit, because a link can arrive before these objects
    // exist.
    while (!Account::AccountSettings::IsCreated() || !UI::UIController::IsCreated()) {
        rt::Task<> frame = rt::NextFrame();
        co_await frame;
    }
    if (UI::UIController::Instance()->GetCurrentView() == UI::UIController::View::Auth) co_return;
    rt::TaskCompletionSource<> pressed;
    auto alert = std::make_shared<Popups::Alert>("Sign In Required", "Please sign in to complete the referral process.", true);
    alert->SetPositiveButton("Okay", [pressed]() mutable {
        // The settings may be gone by the time of the press; the result is set either way, so the
        // waiting coroutine still ends.
        if (auto* account = Account::AccountSettings::Instance()) account->OnAuthButtonPressed();
        pressed.TrySetResult();
    }, true).Show();
    rt::Task<> okay = pressed.Task();
    co_await okay;
}

} // namespace VantorSDK::Scripts::Referral
