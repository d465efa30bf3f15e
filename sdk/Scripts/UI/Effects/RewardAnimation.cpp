/*
 * Runs a reward effect of two particle streams, one for points and one for streak, each flying to
 * a target found through TargetList. Bind connects the streams' events to this component and has
 * to come before Setup, which starts the streams. Their progress is passed on to outside listeners
 * while Update waits for both to finish and for the points target to come to rest. Completion and
 * time-out both end in Finish, which announces the end and destroys the object.
 */
#include "sdk/Scripts/UI/Effects/RewardAnimation.h"

#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForSecondsUnscaled.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "sdk/Scripts/UI/TargetTracking/StreakCoinTarget.h"
#include "sdk/Scripts/UI/TargetTracking/TargetList.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace VantorSDK::Scripts::UI::Effects {

using TargetTracking::StreakCoinTarget;
using TargetTracking::TargetList;
using TargetTracking::VantorCoinTarget;

namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
} // namespace

// Meant to be called once, since a second call would add the handlers again and make each report
// count twice. The handlers test a Ref because a stream's event may outlive the effect.
void RewardAnimation::Bind() {
    engine::Ref<RewardAnimation> self(this);
    if (vantorPointAnimation) {
        vantorPointAnimation->progressChanged += [self](float p) {
            if (self) self->OnVantorPointProgress(p);
        };
        vantorPointAnimation->finished += [self] {
            if (self) self->OnVantorPointAnimationFinished();
        };
    }
    if (streakPointAnimation) {
        streakPointAnimation->progressChanged += [self](float p) {
            if (self) self->OnStreakPointProgress(p);
        };
        streakPointAnimation->finished += [self] {
            if (self) self->OnStreakPointAnimationFinished();
        };
    }
}

void RewardAnimation::Setup(int totalStreakPointsAwarded, float streakBonusPercentageBonus) {
    VantorCoinTarget* pointsTarget = nullptr;
    StreakCoinTarget* streakTarget = nullptr;
    TargetList::GetTargetVantorPointCoin(pointsTarget);
    TargetList::GetTargetStreakCoin(streakTarget);
    _pointsTarget = pointsTarget;
    // With no target or no points awarded, the streak part counts as finished from the start, so
    // Update does not wait for it.
    _streakFinishedHitting = !streakTarget || totalStreakPointsAwarded < 1;

    if (!pointsTarget) {
        engine::Console::LogError("Could not find target for vantor point coin animation", gameObject());
        // Nothing flies and nothing is announced. Only the time-out runs, so that whoever waits for the
        // effect's end (the points display, and every later level result behind it) is not held for ever.
        StartCoroutine(TimeOut(engine::Ref<RewardAnimation>(this)));
        return;
    }
    if (!streakTarget) {
        engine::Console::LogError("Could not find target for streak point coin animation", gameObject());
        _streakFinishedHitting = true;
    }

    if (vantorPointAnimation) vantorPointAnimation->Setup(pointsTarget->transform());
    pointsTarget->Activate(true);

    if (_streakFinishedHitting) {
        if (streakPointAnimation) streakPointAnimation->gameObject()->SetActive(false);
    } else if (streakPointAnimation) {
        streakPointAnimation->Setup(streakTarget->transform());
        const float n = static_cast<float>(streakPointAnimation->MaxParticles());
        // The bonus sets the share of particles that fly, at least one and at most all: of 20, a
        // bonus of 0.33 gives 6.6 and so 7, 0 gives 1, and 2 gives 20. The lower bound falls to 0
        // when n is 0, because clamp needs bounds in order.
        const float v = std::clamp(n * streakBonusPercentageBonus, std::min(1.0f, n), n);
        streakPointAnimation->SetMaxParticles(static_cast<int>(std::nearbyint(v))); // halves to even
    }
    StartCoroutine(TimeOut(engine::Ref<RewardAnimation>(this)));
    AnimationStarted->Raise();
}

// Ends when the first point particle has gone, which lifts progress above 0, or when the effect
// itself has.
engine::Routine RewardAnimation::WaitUntilVantorPointsStartImpactingCor() {
    // Yielded by another component's routine, which does not stop when this effect goes.
    engine::Ref<RewardAnimation> self(this);
    while (self && self->_pointsProgress <= 0) co_yield nullptr;
}

void RewardAnimation::OnVantorPointProgress(float progress) {
    _pointsProgress = progress;
    VantorPointAnimationProgress->Raise(progress);
    // The stream reports when its particle count changes, so the target is hit as particles
    // arrive. The 0 reported by Setup is no arrival and is left out.
    if (progress > 0 && _pointsTarget) _pointsTarget->Hit();
}

void RewardAnimation::OnStreakPointProgress(float progress) {
    _streakProgress = progress;
    StreakPointAnimationProgress->Raise(progress);
}

// A target that has been destroyed counts as at rest, otherwise it would hold the effect until the
// time-out.
bool RewardAnimation::PointsTargetAtRest() const { return !_pointsTarget || !_pointsTarget->IsScaled(); }

void RewardAnimation::Update() {
    if (_finished) return;
    // Polled, because the target may still be scaled from its last hit after the streams are done.
    if (_pointsFinishedHitting && _streakFinishedHitting && PointsTargetAtRest()) Finish();
}

void RewardAnimation::Finish() {
    if (_finished) return;
    _pointsFinishedHitting = _streakFinishedHitting = true;
    if (_pointsTarget) _pointsTarget->Activate(false);
    // Listeners are brought to 1 even when the effect is cut short. If points reached 1 and streak
    // stopped at 0.5, just the streak event is raised here.
    if (_pointsProgress < 1) VantorPointAnimationProgress->Raise(1.0f);
    if (_streakProgress < 1) StreakPointAnimationProgress->Raise(1.0f);
    _pointsProgress = _streakProgress = 1;
    // Set before the event, so that a handler that leads back into Finish returns at once.
    _finished = true;
    AnimationFinished->Raise();
    engine::Object::Destroy(gameObject());
}

// Waits in unscaled time, so the limit still runs out while the game's time scale is 0. A negative
// limit counts as 0.
engine::Routine RewardAnimation::TimeOut(engine::Ref<RewardAnimation> self) {
    co_yield SharedSDK::Scripts::Extensions::YieldInstructions::WaitForSecondsUnscaled(
        std::max(self->timeoutInSeconds, 0.0f));
    if (self->_finished) co_return;
    engine::Console::LogError("RewardAnimation: timed out! maybe animation got stuck", self->gameObject());
    // Logged before Finish, which overwrites the progress values and flags shown here.
    engine::Console::LogError(fmt::format("State: {}/{}, {}/{}, {}", self->_pointsProgress, self->_streakProgress,
                                          BoolText(self->_pointsFinishedHitting), BoolText(self->_streakFinishedHitting),
                                          BoolText(self->PointsTargetAtRest())),
                              self->gameObject());
    self->Finish();
}

} // namespace VantorSDK::Scripts::UI::Effects
