/*
 * Plays the party-power panel for a finished level: it sets the label to the count before the
 * level, starts the animator and lets a timed coroutine tick the label down. The rest is driven by
 * the clip through the events registered in Awake, one of which releases the points display and
 * another of which starts the timed hide. When there is nothing to show, the points display is
 * released directly.
 */
#include "sdk/Scripts/Game/PartyPower.h"

#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForSecondsUnscaled.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/SoundEffects.h"

#include <limits>

namespace VantorSDK::Scripts::Game {

using Logging::ULog;
using SharedSDK::Scripts::Extensions::YieldInstructions::WaitForSecondsUnscaled;
using UI::SoundEffects;

namespace {
std::string Count(int32_t count, int32_t maximum) { return std::to_string(count) + "/" + std::to_string(maximum); }

// Takes a plain function pointer, so the lambdas passed in cannot capture. The clip is picked only
// once a SoundEffects instance is known to exist.
void Play(engine::AudioClip* (*pick)(SoundEffects&)) {
    if (auto* sounds = SoundEffects::Instance()) sounds->PlaySound(pick(*sounds));
}
} // namespace

void PartyPower::Awake() {
    Singleton<PartyPower>::Awake();
    // The base Awake has to run first for this check; a duplicate leaves without registering any
    // handlers.
    if (IsDuplicate()) return;
    RegisterAnimationEvent("SetIsVisible", [this] { SetIsVisible(); });
    RegisterAnimationEvent("SetIsHidden", [this] { SetIsHidden(); });
    RegisterAnimationEvent("DeductPartyPower", [this] { DeductPartyPower(); });
    RegisterAnimationEvent("ShowPoints", [this] { ShowPoints(); });
    RegisterAnimationEvent("PartyPowerPopupAnimationDone", [this] { PartyPowerPopupAnimationDone(); });
    RegisterAnimationEvent("PartyPowerAnimationDone", [this] { PartyPowerAnimationDone(); });
}

void PartyPower::AnimatePartyPower(LevelCompletedResultPtr result) {
    engine::Console::Log("PartyPower: AnimatePartyPower()");
    if (!result) return;
    _rewardConfig = result->RewardConfig;
    // A missing config counts as 0 of 0 and so takes the path without a panel below.
    const int32_t partyPower = _rewardConfig ? _rewardConfig->PartyPower : 0;
    const int32_t maximum = _rewardConfig ? _rewardConfig->MaxPartyPower : 0;
    if (!result->EarnedLoyaltyPoints || maximum <= 0) {
        // No clip will run to call ShowPoints, so the event is raised here; otherwise the points
        // display would keep waiting.
        OnPartyPowerAnimationDone->Raise();
        return;
    }
    // The count before the level: one more than now, never above the maximum (nor past the largest int).
    const int32_t before = partyPower == std::numeric_limits<int32_t>::max() ? partyPower
                                                                             : std::min(partyPower + 1, maximum);
    // With 4 of 5 left now, this reads 5/5 and later ticks to 4/5. With 5 of 5 left, the cap keeps
    // it at 5/5 and the tick changes nothing.
    const std::string shown = Count(before, maximum);
    if (PartyPowerText) PartyPowerText->SetText(shown);
    if (PartyPowerAnimator) PartyPowerAnimator->SetBool(kShowParameter, true);
    Play([](SoundEffects& s) { return s.partyPowerPanelAppear.Get(); });
    // The text is passed by value because the coroutine goes on after this call has returned.
    StartCoroutine(UpdatePartyPower(engine::Ref<PartyPower>(this), shown));
}

engine::Routine PartyPower::UpdatePartyPower(engine::Ref<PartyPower> self, std::string shown) {
    co_yield WaitForSecondsUnscaled(kTickDownSeconds);
    if (!self->_rewardConfig) co_return;
    // Read after the wait, so a newer result that came in meanwhile is the one shown. Nothing
    // suspends after this point, so the reference stays valid.
    const auto& config = *self->_rewardConfig;
    ULog::Log(rt::Format("PartyPower: UpdatePartyPower() => from {2} to {0}/{1}", config.PartyPower,
                         config.MaxPartyPower, shown));
    if (self->PartyPowerText) self->PartyPowerText->SetText(Count(config.PartyPower, config.MaxPartyPower));
}

void PartyPower::SetIsVisible() {
    // Set before the event is raised, so handlers already see the panel as visible.
    _isVisible = true;
    OnPartyPowerPopupShown->Raise();
}

// Only the burst and the sound; the number itself changes on UpdatePartyPower's own timer.
void PartyPower::DeductPartyPower() {
    ULog::Log("PartyPower: DeductPartyPower()");
    if (Icon) engine::Object::Instantiate(Explosion, Icon->transform());
    Play([](SoundEffects& s) { return s.partyPowerExplosion.Get(); });
}

void PartyPower::PartyPowerPopupAnimationDone() {
    ULog::Log("PartyPower: PartyPower popup animation is done.");
    OnPartyPowerPopupAnimationDone->Raise();
}

// Does not raise OnPartyPowerAnimationDone, despite the name: ShowPoints does that. This one only
// starts the countdown to hiding.
void PartyPower::PartyPowerAnimationDone() {
    ULog::Log("PartyPower: PartyPower animation is done.");
    StartCoroutine(CheckGameStatus(engine::Ref<PartyPower>(this)));
}

engine::Routine PartyPower::CheckGameStatus(engine::Ref<PartyPower> self) {
    engine::Console::Log("PartyPower: CheckGameStatus()");
    co_yield WaitForSecondsUnscaled(kHideAfterSeconds);
    // Every state hides the panel: no caller here needs it kept up.
    (void)PlatformGameManager::CurrentGameStatus();
    self->HidePanel();
}

// The visible flag stays set here until the clip's SetIsHidden event clears it.
void PartyPower::HidePanel() {
    ULog::Log("PartyPower: HidePanel()");
    if (!PartyPowerAnimator) return;
    PartyPowerAnimator->SetBool(kShowParameter, false);
    PartyPowerAnimator->SetBool(kShowNoneParameter, false);
}

} // namespace VantorSDK::Scripts::Game
