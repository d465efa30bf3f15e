/*
 * Carries a Discord verification code from a deep link to its redemption. Handle filters by
 * action, WaitAndSubmit stores the code and waits for the sign-in, and SubmitPromoCode starts
 * Submit without awaiting it. Submit asks PromoRedemptionManager to resolve the code and ends in
 * an alert. WaitingToVerify and the stored preference tie the steps together: WaitAndSubmit sets
 * both, PostVerification clears both, and the dashboard hooks read them. A result of true means
 * the link was taken, false that the next handler may have it.
 */
#include "sdk/Scripts/Referral/DiscordVerificationLinkHandler.h"

#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "runtime/Enum.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/Config/BlockingOverlay.h"
#include "sdk/Scripts/Dashboard/DashboardHooks.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/Referral/PromoRedemptionManager.h"


namespace VantorSDK::Scripts::Referral {

using DeepLinking::DeepLinkInfo;
using FirebaseScripts::FirebaseManager;
using Code = PromoRedemptionManager::PromoResponseCode;

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<DiscordVerificationLinkHandler>(); }
std::string Shown(const DeepLinkInfo& link) { return Logging::LogRedaction::WithoutQueryValues(link.ToString()); }

// The overlay that blocks the screen while a code is submitted; the alert that ends the submission
// takes it down.
struct Overlay {
    engine::Ref<engine::GameObject> object;
    void Remove() const {
        if (object) engine::Object::Destroy(object.Get());
    }
};

// The callback captures the overlay by value because the alert can outlive the Submit call that
// created it.
void Ended(const Overlay& overlay, const std::string& title, const std::string& message, const std::string& action) {
    PromoRedemptionManager::ShowOutcome(title, message, action, [overlay] { overlay.Remove(); },
                                        "DiscordVerificationLinkHandler");
}
} // namespace

bool DiscordVerificationLinkHandler::TryGetVerificationToken(const DeepLinkInfo& link, std::string& token) {
    // Cleared first, so a link that does not target the app leaves no earlier token behind.
    token.clear();
    if (!link.TargetsSelf()) return false;
    return link.TryGetValue("vantor_code", token);
}

rt::Task<bool> DiscordVerificationLinkHandler::Handle(DeepLinkInfo link, Args args) {
    std::string action;
    if (!link.TargetsSelf() || !link.TryGetValue("vantor_action", action) || action != kAction) return rt::FromResult(false);
    return HandleAction(std::move(link), std::move(args));
}

rt::Task<bool> DiscordVerificationLinkHandler::HandleAction(DeepLinkInfo link, Args) {
    SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
    return WaitAndSubmit(std::move(link));
}

// The link is taken by value because the coroutine still needs it after the caller has returned.
rt::Task<bool> DiscordVerificationLinkHandler::WaitAndSubmit(DeepLinkInfo link) {
    std::string token;
    if (!TryGetVerificationToken(link, token)) {
        Log().LogVerbose(rt::Format("not handling {0} because it did not have an verification token", Shown(link)));
        co_return false;
    }
    try {
        // Stored before the wait, so the code is already on disk if the app closes before the
        // player signs in. An empty code is stored too, then taken without a submission.
        engine::PlayerPrefs::SetString(kPREF_KEY, token);
        engine::PlayerPrefs::Save();
        Log().Log("received a verification token and cached it");
        if (token.empty()) {
            Log().Log("DiscordVerificationLinkHandler.cs: Failed to parse verification token from deep link: " + Shown(link));
            co_return true;
        }
        Log().Log("DiscordVerificationLinkHandler.cs: Waiting for user to sign in...");
    } catch (...) {
        Log().Log(std::current_exception(), "HandleAction");
        co_return true;
    }
    *WaitingToVerify = true;
    // No time limit: the chain waits with the handler until the player signs in.
    while (!FirebaseManager::IsSignedIn()) {
        // A player who is already signed in skips the loop and submits without waiting a frame.
        rt::Task<> frame = rt::NextFrame();
        co_await frame;
    }
    SubmitPromoCode(token);
    Log().Log("DiscordVerificationLinkHandler.cs: submitted the verification code");
    co_return true;
}

void DiscordVerificationLinkHandler::SubmitPromoCode(const std::string& code) {
    *LastSubmission = Submit(code);
    rt::Forget(*LastSubmission, "DiscordVerificationLinkHandler.SubmitPromoCode");
}

// The code is copied into the coroutine, since the reference given to SubmitPromoCode need not
// last until the reply.
rt::Task<> DiscordVerificationLinkHandler::Submit(std::string code) {
    Overlay overlay;
    if (auto* overlays = Config::BlockingOverlay::Retrieve()) overlay.object = overlays->CreateBlockingOverlay(true);
    // Checked again because the dashboard hook gets here without the wait. No alert follows on
    // this path, so the overlay is removed by hand, and the stored code stays.
    if (!FirebaseManager::IsSignedIn()) {
        overlay.Remove();
        co_return;
    }
    auto call = PromoRedemptionManager::ResolveAsync(code);
    // Settle hands a failure back as a value instead of throwing it, so PostVerification runs on
    // both outcomes.
    auto reply = co_await rt::Settle(call);
    std::exception_ptr failure = reply ? nullptr : reply.Failure();
    const std::string action = failure ? std::string() : PromoRedemptionManager::ActionOf(reply.Value());
    PostVerification();
    if (failure) {
        Ended(overlay, "Error", PromoRedemptionManager::kErrorWhileRedeeming, {});
        Log().LogError("DiscordVerificationLinkHandler.cs => Error: " + rt::ExceptionMessage(failure));
        co_return;
    }
    const Code answer = reply.Value()->ResponseCode();
    if (!reply.Value()->Success()) {
        Ended(overlay, "Error", PromoRedemptionManager::ErrorText(answer), {});
        Log().Log(rt::Format("DiscordVerificationLinkHandler.cs: Promo code submission failed: {0}", rt::EnumToString(answer)));
        co_return;
    }
    const bool verified = answer == Code::DiscordVerificationSuccess;
    if (!action.empty()) Log().Log("opening the reply's action link once the player presses Okay");
    // A DISCORD_VERIFICATION_SUCCESS reply gets the verification text with or without an action;
    // another success gets the general text only when it has an action.
    Ended(overlay, "Success",
          verified || action.empty() ? "Your verification code was redeemed successfully." : "Your code was redeemed successfully.",
          action);
}

void DiscordVerificationLinkHandler::InstallDashboardHooks() {
    using Dashboard::DashboardHooks;
    DashboardHooks::StoredVerificationCode = [] { return engine::PlayerPrefs::GetString(kPREF_KEY, ""); };
    DashboardHooks::SubmitVerificationCode = [](const std::string& code) {
        // While the handler waits or its submission is unanswered, it owns the code; submitting
        // here as well would redeem it twice.
        if (!*WaitingToVerify) SubmitPromoCode(code);
    };
}

void DiscordVerificationLinkHandler::PostVerification() {
    Log().Log("verification finished; forgetting the stored code");
    engine::PlayerPrefs::DeleteKey(kPREF_KEY);
    engine::PlayerPrefs::Save();
    *WaitingToVerify = false;
}

} // namespace VantorSDK::Scripts::Referral
