#pragma once
// The streak window's button that collects the streak points: a press while the claim is possible calls
// "vantorsdk-redeemStreakPoints" and shows the new balance in the points gift window; a refusal or a
// failure shows an alert whose button closes that window. The streak window decides when a claim is
// possible (Claimable); the server decides whether it succeeds. Main thread only.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "runtime/Enum.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/FirebaseScripts/ServerResponse.h"
#include "sdk/Scripts/UI/SoundEffectsChannel.h"
#include "sdk/Streak/Scripts/UI/ClaimButton.h"
#include "sdk/Streak/Scripts/UI/LockDisplay.h"

#include <cstdint>

namespace VantorSDK::Scripts::Popups {
class RedeemVantorPointGiftWindow;
}

namespace VantorSDK::Streak::Scripts::UI {

class StreakPointClaimButton : public engine::Component {
public:
    enum class StreakRewardStatusCode : std::int32_t { Redeemed = 0, TooSoon = 1, BelowMinimumPoints = 2 };

    struct RedeemStreakPointsResult {
        StreakRewardStatusCode StatusCode = StreakRewardStatusCode::Redeemed;
        std::int32_t RedeemedStreakPoints = 0;
        // The player's balance after the claim.
        std::int32_t UpdatedVantorPoints = 0;
        bool operator==(const RedeemStreakPointsResult&) const = default;
    };

    class RedeemStreakPointsResponse
        : public VantorSDK::Scripts::Data::Model::ServerResponse<RedeemStreakPointsResult, StreakRewardStatusCode> {
    public:
        RedeemStreakPointsResponse();
        bool Success() const override { return ResponseCode() == StreakRewardStatusCode::Redeemed; }

    protected:
        std::string ResultCodeKeyName() const override { return "status"; }
        RedeemStreakPointsResult ParseResultFrom(const Json& data) const override;
    };

    static constexpr const char* kCLAIM_STREAK_POINTS_FUNC_NAME = "vantorsdk-redeemStreakPoints";
    static constexpr const char* kTOO_SOON_ERROR =
        "It's not time yet to collect your streak points. Check back when the timer runs out!";
    static constexpr const char* kBELOW_MINIMUM_POINTS_ERROR =
        "Looks like you don't have any streak points to claim right now. Keep playing to earn more!";
    static constexpr int kFAKE_DELAY_WHEN_TESTING = 500; // milliseconds
    static constexpr int kFAKE_STREAK_POINTS_WHEN_TESTING = 12345;
    static constexpr float kSTREAM_TIME_MILLION_OR_MORE = 10.0f;
    static constexpr float kSTREAM_TIME_100_K_OR_MORE = 6.0f;
    static constexpr float kSTREAM_NORMAL_TIME = 3.0f;
    static constexpr const char* kShining = "Shining";

    // Editor-set.
    rt::Event<> onStreakPointsClaimed;
    engine::Ref<ClaimButton> ownButton;
    engine::Ref<LockDisplay> lockDisplay;
    engine::Ref<engine::Animator> ownAnimator;
    engine::Prefab redeemVantorPointWindowTemplate;
    engine::Ref<engine::AudioClip> clickSound;
    engine::Ref<engine::AudioClip> rejectSound;
    engine::Ref<VantorSDK::Scripts::Channels::SoundEffectsChannel> soundEffectsChannel;

    void SetClaimable(bool claimable);
    bool Claimable() const { return _claimable; }

    void OnClaimButtonPressed() { ClaimStreakPoints(false); }
    // Developer actions.
    void TestClaimAnimation() { ClaimStreakPoints(true); }
    void SetClaimable() { SetClaimable(true); }
    void SetNotClaimable() { SetClaimable(false); }

    // Starts a claim without waiting; a rehearsal counts a made-up amount up and asks nothing.
    void ClaimStreakPoints(bool testing);
    // The claim last started, for callers that wait for its end.
    const rt::Task<>& PendingClaim() const { return _pending; }

    static void HandleResponseCode(StreakRewardStatusCode code, VantorSDK::Scripts::Popups::RedeemVantorPointGiftWindow* window);
    // The count-up's length for a number of redeemed streak points.
    static float GetDuration(int vantorPointsEarned);

private:
    // A plain task: the alert of a claim whose button went away must still show.
    static rt::Task<> ClaimStreakPointsAsync(engine::Ref<StreakPointClaimButton> self, bool testing);
    static rt::Task<> ClaimGuardedAsync(engine::Ref<StreakPointClaimButton> self,
                                        engine::Ref<VantorSDK::Scripts::Popups::RedeemVantorPointGiftWindow> window,
                                        bool testing);
    void PlayOnChannel(engine::AudioClip* clip) const;

    bool _claimable = false;
    rt::Task<> _pending = rt::CompletedTask();
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_ENUM_NAMES(VantorSDK::Streak::Scripts::UI::StreakPointClaimButton::StreakRewardStatusCode,
              {VantorSDK::Streak::Scripts::UI::StreakPointClaimButton::StreakRewardStatusCode::Redeemed, "Redeemed"},
              {VantorSDK::Streak::Scripts::UI::StreakPointClaimButton::StreakRewardStatusCode::TooSoon, "TooSoon"},
              {VantorSDK::Streak::Scripts::UI::StreakPointClaimButton::StreakRewardStatusCode::BelowMinimumPoints,
               "BelowMinimumPoints"})
RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakPointClaimButton, "VantorSDK.Streak.Scripts.UI.StreakPointClaimButton")
