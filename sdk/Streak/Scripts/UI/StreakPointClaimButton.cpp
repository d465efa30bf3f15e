/*
 * Runs a claim from the button press to the shown result. ClaimStreakPoints starts
 * ClaimStreakPointsAsync, which turns away signed-out players and locked buttons, opens the gift
 * window and then waits for ClaimGuardedAsync to do the work with the backend. A refusal by the
 * server is answered inside the guarded part through HandleResponseCode, while an exception comes
 * back to the outer task, which shows the general alert. The outer task also makes the button
 * interactable again, whichever way the claim ended.
 */
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"

#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindow.h"

namespace VantorSDK::Streak::Scripts::UI {

namespace {

using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Data::Model::WireConvert;
using VantorSDK::Scripts::FirebaseScripts::FirebaseManager;
using VantorSDK::Scripts::Popups::Alert;
using VantorSDK::Scripts::Popups::RedeemVantorPointGiftWindow;
using Code = StreakPointClaimButton::StreakRewardStatusCode;
using ClaimResult = StreakPointClaimButton::RedeemStreakPointsResult;

VantorSDK::Scripts::Logging::LogPrefixer& Log() {
    return VantorSDK::Scripts::Logging::LogPrefixer::Get<StreakPointClaimButton>();
}

// The standard alert, its button closing the gift window.
void ShowSomethingWentWrong(engine::Ref<RedeemVantorPointGiftWindow> window) {
    // The window is captured as a reference and tested on the press, because it may be gone by the
    // time the player answers the alert.
    Alert::SomethingWentWrong([window] {
        if (window) window->CloseAndDestroy();
    })->Show();
}

} // namespace

// Ties the server's status strings to the codes. A further status needs an entry here, a value in
// the enum and a case in HandleResponseCode.
StreakPointClaimButton::RedeemStreakPointsResponse::RedeemStreakPointsResponse() {
    AddResponseMapping("REDEEMED", Code::Redeemed);
    AddResponseMapping("TOO_SOON", Code::TooSoon);
    AddResponseMapping("BELOW_MINIMUM_POINTS", Code::BelowMinimumPoints);
}

ClaimResult StreakPointClaimButton::RedeemStreakPointsResponse::ParseResultFrom(const Json& data) const {
    ClaimResult result;
    result.StatusCode = ResponseCode();
    result.RedeemedStreakPoints = WireConvert::Int(data, "redeemedStreakPoints");
    result.UpdatedVantorPoints = WireConvert::Int(data, "updatedVantorPoints");
    return result;
}

void StreakPointClaimButton::SetClaimable(bool claimable) {
    if (ownButton) ownButton->SetState(claimable ? ClaimButton::State::Claimable : ClaimButton::State::NotClaimable, "");
    if (lockDisplay) lockDisplay->SetIsLocked(!claimable);
    _claimable = claimable;
    // The animator is touched only while it is active in the hierarchy; the button, the lock and
    // the stored flag change either way.
    if (ownAnimator && ownAnimator->gameObject()->activeInHierarchy()) ownAnimator->SetBool(kShining, claimable);
}

// The larger limit has to be tested first, as a million also passes the second test. 99,999 points
// give 3 seconds, 100,000 and 999,999 give 6, and 1,000,000 gives 10.
float StreakPointClaimButton::GetDuration(int vantorPointsEarned) {
    if (vantorPointsEarned > 999'999) return kSTREAM_TIME_MILLION_OR_MORE;
    if (vantorPointsEarned >= 100'000) return kSTREAM_TIME_100_K_OR_MORE;
    return kSTREAM_NORMAL_TIME;
}

void StreakPointClaimButton::PlayOnChannel(engine::AudioClip* clip) const {
    if (soundEffectsChannel) soundEffectsChannel->Raise(clip);
}

void StreakPointClaimButton::ClaimStreakPoints(bool testing) {
    _pending = ClaimStreakPointsAsync(engine::Ref<StreakPointClaimButton>(this), testing);
    rt::Forget(_pending, "StreakPointClaimButton.ClaimStreakPoints");
}

void StreakPointClaimButton::HandleResponseCode(Code code, RedeemVantorPointGiftWindow* window) {
    // The raw pointer is wrapped before the lambdas capture it, since the alert's button runs long
    // after this call. With a null window the alert still shows and its button closes nothing.
    engine::Ref<RedeemVantorPointGiftWindow> held(window);
    auto refused = [held](const char* message) {
        auto alert = std::make_shared<Alert>("Error", message, true);
        alert->SetPositiveButton(
            "Okay",
            [held] {
                if (held) held->CloseAndDestroy();
            },
            true);
        alert->Show();
    };
    switch (code) {
    case Code::Redeemed: return;
    case Code::TooSoon: refused(kTOO_SOON_ERROR); return;
    case Code::BelowMinimumPoints: refused(kBELOW_MINIMUM_POINTS_ERROR); return;
    }
    // Reached by a code outside the three cases, since each case returns; such a code gets the
    // general alert.
    ShowSomethingWentWrong(held);
}

rt::Task<> StreakPointClaimButton::ClaimStreakPointsAsync(engine::Ref<StreakPointClaimButton> self, bool testing) {
    auto* users = UserDataManager::Instance();
    if (!users || !users->IsSignedIn()) {
        Log().LogError("cannot claim streak points, not signed in");
        Alert::SomethingWentWrong(Alert::kDEFAULT_TITLE, Alert::kDEFAULT_MESSAGE, Alert::kDEFAULT_OKAY_BUTTON, nullptr)->Show();
        co_return;
    }
    // A rehearsal skips this test, so the animation can be tried on a locked button; a real press
    // on one only plays the reject sound and shakes the lock.
    if (!self->_claimable && !testing) {
        self->PlayOnChannel(self->rejectSound.Get());
        if (self->lockDisplay) self->lockDisplay->Jiggle();
        co_return;
    }
    self->PlayOnChannel(self->clickSound.Get());
    // The window opens before the server is asked and gets its numbers later through SetComplete.
    // If it cannot be created the reference stays empty and the claim goes on without it.
    engine::Ref<RedeemVantorPointGiftWindow> window;
    if (engine::GameObject* created = engine::Object::Instantiate(self->redeemVantorPointWindowTemplate))
        window = created->GetComponent<RedeemVantorPointGiftWindow>();
    // Copied before the wait, because self may be gone when the button has to be enabled again.
    engine::Ref<ClaimButton> button = self->ownButton;
    auto claim = ClaimGuardedAsync(self, window, testing);
    rt::Settled<void> settled = co_await rt::Settle(claim);
    if (std::exception_ptr failure = settled.Failure()) {
        Log().Log(failure, "ClaimStreakPoints");
        ShowSomethingWentWrong(window);
    }
    if (button) button->SetInteractable(true);
}

rt::Task<> StreakPointClaimButton::ClaimGuardedAsync(engine::Ref<StreakPointClaimButton> self,
                                                    engine::Ref<RedeemVantorPointGiftWindow> window, bool testing) {
    // Blocks a second press while this claim runs; the caller lifts the block after the claim has
    // settled.
    if (self->ownButton) self->ownButton->SetInteractable(false);
    auto* users = UserDataManager::Instance();
    // Without a configuration there is no balance to count from: the claim fails here, never on a null.
    auto config = users->UserRewardConfig;
    if (!config) throw rt::InvalidOperationException("there is no reward configuration to claim streak points against");
    // Taken before the server is called, as this is the balance the count-up starts from.
    const std::int32_t previousVantorPoints = config->VantorPoints;
    rt::CancellationToken token = self->destroyCancellationToken();
    auto ready = FirebaseManager::WaitForReadyAsync(false);
    FirebaseManager* manager = co_await ready;
    // A button destroyed during the wait ends the claim here, before self is used again.
    token.ThrowIfCancellationRequested();
    if (!manager) throw rt::InvalidOperationException("the backend connection is gone");
    // A rehearsal still needs a signed-in player, a configuration and the backend manager, but
    // calls no function. From a balance of 1,000 the window counts up to 13,345.
    if (testing) {
        auto pause = rt::Delay(kFAKE_DELAY_WHEN_TESTING, token);
        co_await pause;
        if (window) window->SetComplete(previousVantorPoints, previousVantorPoints + kFAKE_STREAK_POINTS_WHEN_TESTING,
                                        kSTREAM_NORMAL_TIME);
        self->onStreakPointsClaimed.Raise();
        co_return;
    }
    // Used only for the log line; the amount really redeemed comes from the server's answer.
    const std::int32_t streakPoints = config->StreakConfig ? config->StreakConfig->Points : 0;
    Log().Log(rt::Format("Attempting claim of {0} streak points", streakPoints));
    auto call = manager->CallHttpsFunctionAsync<RedeemStreakPointsResponse, ClaimResult, Code>(kCLAIM_STREAK_POINTS_FUNC_NAME);
    auto response = co_await call;
    token.ThrowIfCancellationRequested();
    if (response->Success()) {
        const ClaimResult& result = response->Result();
        VantorSDK::Scripts::Logging::ULog::LogEvent("claimed_streak_pts", {});
        Log().Log(rt::Format("Successfully claimed {0} streak points", result.RedeemedStreakPoints));
        Log().Log(rt::Format("New vantor point total: {0} (from {1})", result.UpdatedVantorPoints, previousVantorPoints));
        users->UpdateUserRewardConfigFireAndForget(true);
        // The count runs between the two balances, but its length depends on the redeemed streak
        // points: 150,000 of them take 6 seconds.
        if (window) window->SetComplete(previousVantorPoints, result.UpdatedVantorPoints, GetDuration(result.RedeemedStreakPoints));
        self->onStreakPointsClaimed.Raise();
        co_return;
    }
    Log().LogError(rt::Format("Failed to claim streak points: {0}", rt::EnumToString(response->ResponseCode())));
    // A refusal is not thrown, so the outer task does not add a second alert to the one shown
    // here.
    HandleResponseCode(response->ResponseCode(), window.Get());
    users->UpdateUserRewardConfigFireAndForget(false);
}

} // namespace VantorSDK::Streak::Scripts::UI
