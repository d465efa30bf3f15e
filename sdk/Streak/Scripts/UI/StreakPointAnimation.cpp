/*
 * Moves the streak-point panel and the hovering coin in step with four static events, hooked in
 * Awake and unhooked in OnDestroy. The end of the party-power count brings the panel in, progress
 * reports move the number between the totals before and after the level, and the finish sets the
 * exact total and starts ExitRoutine. The totals are read anew from the live PointsAnimation at
 * each event. The only state kept between events is the flag that limits warnings to one per
 * level.
 */
#include "sdk/Streak/Scripts/UI/StreakPointAnimation.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/YieldInstruction.h"
#include "sdk/Scripts/Game/PartyPower.h"
#include "sdk/Scripts/Game/PointsAnimation.h"
#include "sdk/Scripts/UI/Effects/RewardAnimation.h"
#include "sdk/Streak/Scripts/UI/HoveringCoin.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"

#include <algorithm>
#include <string>

namespace VantorSDK::Streak::Scripts::UI {

namespace {
using VantorSDK::Scripts::Game::PartyPower;
using VantorSDK::Scripts::Game::PointsAnimation;
using VantorSDK::Scripts::UI::Effects::RewardAnimation;

// Gives null both before the points animation exists and while it shuts down, so callers have a
// single test for the two cases.
PointsAnimation* LivePointsAnimation() {
    return PointsAnimation::IsCreated() && !PointsAnimation::IsShuttingDown() ? PointsAnimation::Instance() : nullptr;
}
} // namespace

void StreakPointAnimation::Awake() {
    SingleInstance::Awake();
    PartyPower::OnPartyPowerAnimationDone += rt::Delegate<>::Member<&StreakPointAnimation::OnPartyPowerAnimationDone>(this);
    RewardAnimation::AnimationStarted += rt::Delegate<>::Member<&StreakPointAnimation::OnRewardAnimationStarted>(this);
    RewardAnimation::AnimationFinished += rt::Delegate<>::Member<&StreakPointAnimation::OnRewardAnimationFinished>(this);
    RewardAnimation::StreakPointAnimationProgress +=
        rt::Delegate<float>::Member<&StreakPointAnimation::OnStreakPointAnimationProgress>(this);
    if (hoveringCoin) hoveringCoin->gameObject()->SetActive(false);
}

// The events are static and outlive this component, so each hook made in Awake has to be taken
// back here or it would call into a destroyed object.
void StreakPointAnimation::OnDestroy() {
    PartyPower::OnPartyPowerAnimationDone -= rt::Delegate<>::Member<&StreakPointAnimation::OnPartyPowerAnimationDone>(this);
    RewardAnimation::AnimationStarted -= rt::Delegate<>::Member<&StreakPointAnimation::OnRewardAnimationStarted>(this);
    RewardAnimation::AnimationFinished -= rt::Delegate<>::Member<&StreakPointAnimation::OnRewardAnimationFinished>(this);
    RewardAnimation::StreakPointAnimationProgress -=
        rt::Delegate<float>::Member<&StreakPointAnimation::OnStreakPointAnimationProgress>(this);
    SingleInstance::OnDestroy();
}

void StreakPointAnimation::PrepareForAnimation(int initialValue) {
    if (streakPointPanelDisplay) streakPointPanelDisplay->SetStreakPoints(initialValue);
}

void StreakPointAnimation::ReportMissing(const char* link) {
    // Progress reports ask for the totals again and again; without this flag one missing link
    // would log a warning at each of them.
    if (_reportedMissing) return;
    _reportedMissing = true;
    engine::Console::LogWarning(std::string("StreakPointAnimation: no ") + link + "; the streak points stay as shown");
}

std::optional<int> StreakPointAnimation::PointsAfterLevel() {
    PointsAnimation* points = LivePointsAnimation();
    // An absent points animation is not reported as a missing link; the result is just empty.
    if (!points) return std::nullopt;
    const auto& result = points->CurrentLevelCompletedResult;
    if (!result) {
        ReportMissing("level result");
        return std::nullopt;
    }
    if (!result->RewardConfig || !result->RewardConfig->StreakConfig) {
        ReportMissing("streak configuration in the level result");
        return std::nullopt;
    }
    return result->RewardConfig->StreakConfig->Points;
}

std::optional<int> StreakPointAnimation::PointsBeforeLevel() {
    PointsAnimation* points = LivePointsAnimation();
    if (!points) return std::nullopt;
    const auto& previous = points->PreviousUserRewardConfig;
    if (!previous || !previous->StreakConfig) {
        ReportMissing("reward configuration before the level");
        return std::nullopt;
    }
    return previous->StreakConfig->Points;
}

void StreakPointAnimation::OnPartyPowerAnimationDone() {
    PointsAnimation* points = LivePointsAnimation();
    if (!points) return;
    _reportedMissing = false; // a new level's chain
    const auto& result = points->CurrentLevelCompletedResult;
    if (!result || result->StreakPointsAwarded <= 0) return;
    std::optional<int> after = PointsAfterLevel();
    if (!after || !streakPointPanelDisplay) return;
    // The starting number is worked back from the total: with 120 points after the level and 20
    // awarded, the panel slides in showing 100.
    streakPointPanelDisplay->SetStreakPoints(*after - result->StreakPointsAwarded);
    streakPointPanelDisplay->SlideIn();
}

void StreakPointAnimation::OnRewardAnimationStarted() {
    if (hoveringCoin) hoveringCoin->gameObject()->SetActive(true);
}

void StreakPointAnimation::OnStreakPointAnimationProgress(float progress) {
    if (progress <= 0) return;
    // The pulse comes before the data checks, so the coin reacts even when the totals are missing
    // and the number stands still.
    if (hoveringCoin) hoveringCoin->Ping();
    if (!LivePointsAnimation()) return;
    std::optional<int> before = PointsBeforeLevel();
    std::optional<int> after = PointsAfterLevel();
    if (!before || !after || !streakPointPanelDisplay) return;
    // From 100 to 120 points, a progress of 0.37 gives 107.4 and shows 107, as the cast drops the
    // fraction. Progress above 1 counts as 1, so the number cannot run past the total.
    const float counted =
        static_cast<float>(*before) + std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(*after - *before);
    streakPointPanelDisplay->SetStreakPoints(static_cast<int>(counted));
}

void StreakPointAnimation::OnRewardAnimationFinished() {
    // With no totals to show there is nothing to linger on, so the coin is finished and the panel
    // sent out at once, without ExitRoutine.
    if (!LivePointsAnimation()) {
        engine::Console::LogError("PointsAnimation not created or shutting down");
        if (hoveringCoin) hoveringCoin->Finish();
        if (streakPointPanelDisplay) streakPointPanelDisplay->SlideOut();
        return;
    }
    // Sets the exact total, since the last progress report may have been below 1 and rounded down.
    if (std::optional<int> after = PointsAfterLevel(); after && streakPointPanelDisplay)
        streakPointPanelDisplay->SetStreakPoints(*after);
    StartCoroutine(ExitRoutine(engine::Ref<StreakPointAnimation>(this)));
}

engine::Routine StreakPointAnimation::ExitRoutine(engine::Ref<StreakPointAnimation> self) {
    // The waits hold their own reference to the coin instead of going through self, and a coin
    // that is gone ends them because the condition turns false.
    engine::Ref<HoveringCoin> coin = self->hoveringCoin;
    // The waits are named before they are yielded: g++ 12 destroys a handle-capturing lambda made into a
    // std::function inside the yield's operand twice.
    engine::WaitWhile scaled([coin] { return coin && coin->IsScaled(); });
    co_yield scaled;
    if (coin) coin->Finish();
    engine::WaitWhile hovering([coin] { return coin && coin->IsHovering(); });
    co_yield hovering;
    engine::WaitForSecondsRealtime linger(self->lingerAfterStopSpinning);
    co_yield linger;
    // The panel leaves last, so the final number stays readable while the coin settles and during
    // the linger.
    if (self && self->streakPointPanelDisplay) self->streakPointPanelDisplay->SlideOut();
}

} // namespace VantorSDK::Streak::Scripts::UI
