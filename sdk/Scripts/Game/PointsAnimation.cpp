/*
 * Runs the end-of-level points display as a chain of callbacks, not as one routine.
 * LevelComplete() waits for a quiet display, SetUpAnimation() fills the labels and picks the tier,
 * the party-power event starts ShowPoints(), an animation event starts ExplosionAnimation(), and
 * SetDesiredNumber() hands the count to Update(), which ends it through Shrink(). A signed-out
 * player skips the party-power panel and the coins. The steps share _waitingForAnimations: new
 * results, balance refreshes and ScheduledHide() poll it, so a path that sets it relies on a later
 * step to release it.
 */
#include "sdk/Scripts/Game/PointsAnimation.h"

#include "SharedSDK/Scripts/Extensions/AnimatorExtensions.h"
#include "SharedSDK/Scripts/Extensions/GameObjectExtensions.h"
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForSecondsUnscaled.h"
#include "SharedSDK/Scripts/Timing/TimeEx.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Data/Model/StreakConfig.h"
#include "sdk/Scripts/Data/Model/StreakLevel.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Game/PartyPower.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/Effects/RewardAnimation.h"
#include "sdk/Scripts/UI/SoundEffects.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace VantorSDK::Scripts::Game {

using Data::UserDataManager;
using FirebaseScripts::FirebaseManager;
using Helper::Formatting;
using Logging::ULog;
using SharedSDK::Scripts::Extensions::AnimatorExtensions;
using SharedSDK::Scripts::Extensions::GameObjectExtensions;
using SharedSDK::Scripts::Extensions::YieldInstructions::WaitForSecondsUnscaled;
using SharedSDK::Scripts::Timing::TimeEx;
using UI::SoundEffects;
using UI::Effects::RewardAnimation;

namespace {
// The number as the default float text writes it: the shortest form that reads back.
std::string FloatText(float value) { return fmt::format("{}", value); }
} // namespace

// --- state -------------------------------------------------------------------------------------------

bool PointsAnimation::PanelVanished() const {
    // A missing panel counts as vanished; otherwise the busy check and ScheduledHide() would wait
    // for something that cannot shrink. Both axes must be small: a scale of 0.04 by 0.2 is still
    // visible.
    if (!PopupPanel) return true;
    const auto scale = PopupPanel->localScale();
    return scale.x <= kVanishedScale && scale.y <= kVanishedScale;
}

bool PointsAnimation::IsBusyPlayingAnimation() const {
    // The isPlaying() test comes first so that loops waiting on this end once the application
    // stops playing, whatever the flags say.
    return engine::Application::isPlaying() && (_waitingForAnimations || !PanelVanished() || _pointsChanging);
}

void PointsAnimation::SetPointsChanging(bool value) {
    _pointsChanging = value;
    // Only a start is stamped. Update() measures the elapsed time from here, so setting true again
    // in mid-count restarts the clock.
    if (value) _pointsChangeStart = TimeEx::unscaledTime();
}

bool PointsAnimation::SignedIn() const { return _userDataManager && _userDataManager->IsSignedIn(); }

// Writes the label only and leaves _currentNumber alone. The clamp works in double, which holds
// both int limits exactly, so the cast back to int cannot overflow; NaN is shown as 0.
void PointsAnimation::ShowNumber(float number) {
    // The float of a balance near the largest int rounds past it (2^31 - 1 is 2^31 as a float).
    const double shown = std::isnan(number) ? 0.0 : std::clamp<double>(number, INT_MIN, INT_MAX);
    if (NumPoints) NumPoints->SetText(Formatting::FormatVantorPoints(static_cast<int>(shown)));
}

void PointsAnimation::PlayOnChannel(engine::AudioClip* clip, bool limited) {
    if (!soundFxChannel) return;
    if (limited)
        soundFxChannel->PlayLimitSound(clip);
    else
        soundFxChannel->PlaySound(clip);
}

// --- lifecycle -----------------------------------------------------------------------------------------

void PointsAnimation::Awake() {
    Singleton<PointsAnimation>::Awake();
    // A duplicate stops here and in Start(), so it registers no animation events and subscribes to
    // nothing.
    if (IsDuplicate()) return;
    RegisterAnimationEvent("PlayTickSound", [this] { PlayTickSound(); });
    RegisterAnimationEvent("PlayApplyMultiplierSound", [this] { PlayApplyMultiplierSound(); });
    RegisterAnimationEvent("TogglePointsShow", [this](const engine::AnimationEvent& e) { TogglePointsShow(e.intParameter != 0); });
    RegisterAnimationEvent("PlayExplosionAnimation", [this] { PlayExplosionAnimation(); });
    RegisterAnimationEvent("OnPanelAnimationDone", [this] { OnPanelAnimationDone(); });
}

void PointsAnimation::FindSceneReferences() {
    // Does nothing while the label reference is alive. Otherwise it logs the loss and then tries
    // to recover by tag and hint path; NumPoints may still be null afterwards, which is why its
    // users test it.
    if (NumPoints) return;
    engine::Console::LogError("Lost NumPoints reference. Consider reworking PointsAnimation for this app so it all "
                              "stays in a DDOL overlay",
                              this);
    engine::GameObject* found = nullptr;
    if (GameObjectExtensions::FindGameObjectByTag(kNumPointsTag, NumPoints_HintPath, found) && found)
        NumPoints = found->GetComponent<engine::TextLabel>();
}

void PointsAnimation::Start() {
    if (IsDuplicate()) return;
    if (NumPoints) NumPoints->SetText("?");
    FindSceneReferences();
    // Must come before the two calls below: SignedIn() reads this pointer and reports false while
    // it is null.
    _userDataManager = UserDataManager::Instance();
    if (!Canvas) Canvas = engine::GameObject::Find(kGameCanvasName);
    Subscribe();
    // Feeds in the configuration the manager already holds, since an update raised before
    // Subscribe() would not have reached this object.
    OnUserRewardConfigUpdated(_userDataManager ? _userDataManager->UserRewardConfig : nullptr);
    SetUpUIForUser();
    if (!NumPoints_HintPath.empty())
        engine::Console::LogError("HintPath is still in use; see if the points animation for this app can be reworked",
                                  this);
}

// The flag makes a second call harmless to the event lists; without it each handler would be added
// twice and run twice per event.
void PointsAnimation::Subscribe() {
    if (_subscribed) return;
    _subscribed = true;
    // This PlatformGameManager comes through the Dashboard header; the class in
    // Game/PlatformGameManager.h has no OnGameStart or OnGameLeave.
    PlatformGameManager::OnGameStart += rt::Delegate<>::Member<&PointsAnimation::HidePoints>(this);
    PlatformGameManager::OnGameLeave += rt::Delegate<>::Member<&PointsAnimation::HidePoints>(this);
    UserDataManager::OnLevelComplete += UserDataManager::LevelCompletedEvent::Member<&PointsAnimation::OnLevelComplete>(this);
    UserDataManager::UserRewardConfigUpdated +=
        UserDataManager::UserRewardConfigEvent::Member<&PointsAnimation::OnUserRewardConfigUpdated>(this);
    UserDataManager::UserSignin += UserDataManager::UserEventDelegate::Member<&PointsAnimation::OnSignInChanged>(this);
    UserDataManager::UserSignout += UserDataManager::UserEventDelegate::Member<&PointsAnimation::OnSignInChanged>(this);
    RewardAnimation::AnimationFinished += rt::Delegate<>::Member<&PointsAnimation::OnAnimationFinished>(this);
    PartyPower::OnPartyPowerAnimationDone += rt::Delegate<>::Member<&PointsAnimation::OnPartyPowerAnimationDone>(this);
    engine::SceneManager::sceneLoaded() +=
        rt::Delegate<engine::Scene, engine::LoadSceneMode>::Member<&PointsAnimation::OnSceneLoaded>(this);
}

// Mirrors Subscribe() entry by entry. The static events outlive this object, so a handler added
// there but not removed here would be called on a destroyed component.
void PointsAnimation::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    PlatformGameManager::OnGameStart -= rt::Delegate<>::Member<&PointsAnimation::HidePoints>(this);
    PlatformGameManager::OnGameLeave -= rt::Delegate<>::Member<&PointsAnimation::HidePoints>(this);
    UserDataManager::OnLevelComplete -= UserDataManager::LevelCompletedEvent::Member<&PointsAnimation::OnLevelComplete>(this);
    UserDataManager::UserRewardConfigUpdated -=
        UserDataManager::UserRewardConfigEvent::Member<&PointsAnimation::OnUserRewardConfigUpdated>(this);
    UserDataManager::UserSignin -= UserDataManager::UserEventDelegate::Member<&PointsAnimation::OnSignInChanged>(this);
    UserDataManager::UserSignout -= UserDataManager::UserEventDelegate::Member<&PointsAnimation::OnSignInChanged>(this);
    RewardAnimation::AnimationFinished -= rt::Delegate<>::Member<&PointsAnimation::OnAnimationFinished>(this);
    PartyPower::OnPartyPowerAnimationDone -= rt::Delegate<>::Member<&PointsAnimation::OnPartyPowerAnimationDone>(this);
    engine::SceneManager::sceneLoaded() -=
        rt::Delegate<engine::Scene, engine::LoadSceneMode>::Member<&PointsAnimation::OnSceneLoaded>(this);
}

// Releases the flag so that a display cut short by disabling does not by itself hold up later
// results and refreshes.
void PointsAnimation::OnDisable() { _waitingForAnimations = false; }

void PointsAnimation::OnDestroy() {
    // Its own destroy handling: the initialised instance drops its subscriptions, nothing else.
    if (WasInitialized()) Unsubscribe();
}

// --- configurations and sign-in ----------------------------------------------------------------------

void PointsAnimation::OnUserRewardConfigUpdated(UserRewardConfigPtr config) {
    if (IsShuttingDown()) return;
    // Only empty slots are filled, so later updates do not replace what is held. With A at
    // sign-in, both are A; an update to B changes neither; a level result with C then gives
    // previous A and current C.
    if (SignedIn()) {
        if (!CurrentUserRewardConfig) CurrentUserRewardConfig = config;
        if (!PreviousUserRewardConfig) PreviousUserRewardConfig = config;
    } else {
        CurrentUserRewardConfig.reset();
        PreviousUserRewardConfig.reset();
    }
}

// Signing out forgets both configurations so the next user does not start from them. The displayed
// balance is refreshed in either direction.
void PointsAnimation::OnSignInChanged(std::shared_ptr<const ::UserEventArgs>) {
    if (!SignedIn()) {
        CurrentUserRewardConfig.reset();
        PreviousUserRewardConfig.reset();
    }
    SetUpUIForUser();
}

// --- a level result ----------------------------------------------------------------------------------

void PointsAnimation::OnLevelComplete(LevelCompletedResultPtr result) {
    rt::Forget(LevelComplete(engine::Ref<PointsAnimation>(this), std::move(result)), "PointsAnimation.LevelComplete");
}

rt::BoundTask<void> PointsAnimation::LevelComplete(engine::Ref<PointsAnimation> self, LevelCompletedResultPtr result) {
    if (!engine::Application::isPlaying() || IsShuttingDown() || !result) co_return;
    if (self->IsBusyPlayingAnimation()) {
        engine::Console::LogWarning("PointsAnimation: OnLevelComplete => animation is currently playing, waiting");
        while (self->IsBusyPlayingAnimation()) co_await rt::NextFrame();
        if (IsShuttingDown()) co_return;
    }
    engine::Console::Log("PointsAnimation OnLevelComplete");
    // The order matters: the old current configuration has to be saved before the result's one
    // replaces it.
    self->PreviousUserRewardConfig = self->CurrentUserRewardConfig;
    self->CurrentLevelCompletedResult = result;
    self->CurrentUserRewardConfig = result->RewardConfig;
    if (self->SignedIn()) {
        self->SetUpAnimation(result);
    } else {
        // Signed out there is no party-power step to raise the event that normally starts
        // ShowPoints(), so it is started directly, with the multiplier part hidden.
        if (self->PointsDisplay) self->PointsDisplay->SetActive(true);
        if (self->MultiplierUI) self->MultiplierUI->SetActive(false);
        self->StartCoroutine(ShowPoints(self));
    }
    // Outside the game scene the slide-out is requested straight away; ScheduledHide() holds it
    // back until the display is at rest.
    if (self && !Loading::SceneChecker::IsInGameScene()) self->StartScheduledHide();
}

void PointsAnimation::SetUpAnimation(const LevelCompletedResultPtr& result) {
    engine::Console::Log("PointsAnimation: SetUpAnimation()");
    try {
        const auto& config = result->RewardConfig;
        if (!config) throw rt::InvalidOperationException("the level result carries no reward configuration");
        // The result carries the balance after the award, so the old one is derived: a balance of
        // 1250 with 50 awarded shows 1200 first.
        const int32_t oldBalance = config->VantorPoints - result->PointsAwarded;
        ShowNumber(static_cast<float>(oldBalance));
        ULog::Log(rt::Format("PointsAnimation: Old balance: [{0}], New balance: [{1}]",
                             Formatting::FormatWithCommas(oldBalance), Formatting::FormatWithCommas(config->VantorPoints)));
        // With nothing awarded the label is refreshed, but no panel, tier or count follows and the
        // busy flag is left as it was.
        if (result->PointsAwarded == 0) return;

        _multiplier = config->Multiplier;
        // The isfinite() test is needed besides the comparison, because NaN <= 0 is false and
        // would let NaN through.
        if (!std::isfinite(_multiplier) || _multiplier <= 0) {
            // A multiplier of 0 would divide the points before it by zero; the level pays as without one.
            ULog::LogError("PointsAnimation: multiplier " + FloatText(_multiplier) + " is not a positive number; counting it as 1");
            _multiplier = 1;
        }
        engine::Console::Log("Multiplier: " + FloatText(_multiplier));

        _hasMultiplier = _multiplier != 1;
        if (PostMultiplierPointsEarned) PostMultiplierPointsEarned->SetText(std::to_string(result->PointsAwarded));
        // The award already includes the multiplier, so it is divided out and rounded up: 25
        // points at 2x give 12.5, shown as 13 before and 25 after the multiplier.
        const float earned = static_cast<float>(result->PointsAwarded) / _multiplier;
        const int pre = static_cast<int>(std::ceil(earned));
        engine::Console::Log("Points Earned: " + FloatText(earned));
        engine::Console::Log("Points Earned Rounded: " + std::to_string(pre));
        if (PreMultiplierPointsEarned) PreMultiplierPointsEarned->SetText(std::to_string(pre));
        const std::string formatted = Data::Model::UserRewardConfig::GetFormattedMultiplier(_multiplier);
        if (MultiplierText) MultiplierText->SetText((formatted.empty() ? std::string("1") : formatted) + "x");
        // Kept for SetDesiredNumber(), which runs much later, once the coins start to land.
        _newBalance = config->VantorPoints;

        // The reels of a slot-machine count that stops on the real number.
        if (PointsEarned_Slots) {
            auto* slots = PointsEarned_Slots->transform();
            for (int i = 0; i < slots->childCount(); ++i) {
                auto* child = slots->GetChild(i);
                auto* text = child->GetComponent<engine::TextLabel>();
                if (!text) continue;
                // Only the child with this exact name shows the real figure; the others get random
                // fillers from a quarter of it upwards, for 100 points from 25. Children without a
                // label were skipped above.
                const int shown = child->name() == "Text - Points Earned" ? pre : engine::Random::Range(pre / 4, pre);
                text->SetText(Formatting::FormatVantorPoints(shown));
            }
        }

        ULog::LogLong(rt::Format("PointsAnimation: Earned {0} points with {1}x for a total of {2} points",
                                 Formatting::FormatWithCommas(pre), formatted, Formatting::FormatWithCommas(result->PointsAwarded)));
        ULog::LogLong(rt::Format("PointsAnimation: Earned {0} streak points", result->StreakPointsAwarded));

        // Levels outside the range fall to the nearest tier: 0 becomes 1 and 7 becomes 3. The
        // choice also selects the explosion, text and confetti used by later callbacks.
        _tier = std::clamp(result->CelebrationLevel, 1, 3);
        _explosion = _tier == 1 ? RewardTier1Explosion : _tier == 2 ? RewardTier2Explosion : RewardTier3Explosion;
        _tierText = _tier == 1 ? RewardTier1Text : _tier == 2 ? RewardTier2Text : RewardTier3Text;
        // Lower tiers store an empty prefab, which also clears the confetti left from an earlier
        // tier 3 result.
        _confetti = _tier == 3 ? RewardTier3Confetti : engine::Prefab();

        // Has to be set before the call below, since AnimatePartyPower() can raise its done event
        // before it returns, as it does when there is no maximum.
        _waitingForAnimations = true;
        PartyPower::Instance()->AnimatePartyPower(result);
    } catch (...) {
        ULog::Log(rt::Format("PointsAnimation: SetupAnimation() => [Failed] - Reason: {0}",
                             rt::ExceptionMessage(std::current_exception())));
        // Without this release a failed set-up would leave the display busy, and the next result
        // would wait for an animation that never started.
        _waitingForAnimations = false;
    }
}

// --- showing -----------------------------------------------------------------------------------------

void PointsAnimation::OnPartyPowerAnimationDone() { StartCoroutine(ShowPoints(engine::Ref<PointsAnimation>(this))); }

// Slides an off-screen counter in and gives it two seconds before the panel appears; a counter
// that is always on screen goes straight to the panel.
engine::Routine PointsAnimation::ShowPoints(engine::Ref<PointsAnimation> self) {
    engine::Console::Log("PointsAnimation: ShowPoints()");
    if (self->TotalPointsUI) self->TotalPointsUI->SetActive(true);
    if (self->OffScreen) {
        // The signed-out path arrives without this flag, so it is set here to keep a scheduled
        // hide from sliding the counter out again during the slide-in.
        self->_waitingForAnimations = true;
        if (self->TotalPointsAnim) self->TotalPointsAnim->SetBool(kSlide, true);
        co_yield WaitForSecondsUnscaled(kSlideInSeconds);
    }
    self->PlayPanelAnimation();
}

void PointsAnimation::PlayPanelAnimation() {
    _waitingForAnimations = true;
    ULog::Log("PointsAnimation: PlayPanelAnimation()");
    if (ownAnimator) {
        // Sign-in is tested first because _hasMultiplier is only worked out for signed-in results
        // and could still hold the value of an earlier one.
        const char* trigger = !SignedIn() ? kPointsPanelAppear : _hasMultiplier ? kAppearMultiplier : kAppearDefault;
        ownAnimator->SetTrigger(trigger);
    }
    if (auto* sounds = SoundEffects::Instance()) PlayOnChannel(sounds->gameRewardPanelAppear.Get(), true);
}

void PointsAnimation::PlayTickSound() {
    if (auto* sounds = SoundEffects::Instance()) PlayOnChannel(sounds->tick.Get(), false);
}

void PointsAnimation::PlayApplyMultiplierSound() {
    if (auto* sounds = SoundEffects::Instance()) PlayOnChannel(sounds->applyMultiplier.Get(), false);
}

void PointsAnimation::TogglePointsShow(bool show) {
    if (PointsDisplay) PointsDisplay->SetActive(show);
}

void PointsAnimation::PlayExplosionAnimation() { StartCoroutine(ExplosionAnimation(engine::Ref<PointsAnimation>(this))); }

// Fires the coin effect and starts the count when the coins begin to land. Signed-out players and
// tiers without a prefab leave early, before anything is created.
engine::Routine PointsAnimation::ExplosionAnimation(engine::Ref<PointsAnimation> self) {
    if (!self->SignedIn()) co_return;
    if (!self->_explosion) {
        ULog::Log("PointsAnimation: PlayExplosionAnimation() -- null, skipping explosion");
        co_return;
    }
    ULog::Log("PointsAnimation: PlayExplosionAnimation()");
    auto* copy = engine::Object::Instantiate(self->_explosion, self->ParticleSpawnPoint.Get());
    // Held through a Ref because the effect may be gone by the time the wait below ends; it is
    // tested again before its increment sound is used.
    engine::Ref<RewardAnimation> effect(copy ? copy->GetComponent<RewardAnimation>() : nullptr);
    if (!effect) {
        ULog::LogError("PointsAnimation: PlayExplosionAnimation() -- the coin effect has no RewardAnimation, skipping explosion");
        // A copy without the expected component would never report its end, so it is removed
        // instead of being left in the scene.
        if (copy) engine::Object::Destroy(copy);
        co_return;
    }
    float bonus = 0;
    const auto& streak = self->CurrentUserRewardConfig ? self->CurrentUserRewardConfig->StreakConfig : nullptr;
    if (streak && !streak->IsEmpty()) bonus = static_cast<float>(streak->CurrentLevel().RewardPercentage.ToDouble());
    const int streakPoints = self->CurrentLevelCompletedResult ? self->CurrentLevelCompletedResult->StreakPointsAwarded : 0;
    effect->Setup(streakPoints, bonus);
    // Despite its name, IncrementSpeed is used as a duration: Update() reads AnimationTime in
    // seconds, so the count lasts as long as this effect asks and the previous value is replaced.
    self->AnimationTime = effect->IncrementSpeed;
    self->PlayOnChannel(effect->ExplosionSound.Get(), false);
    // Stays set until the effect's AnimationFinished event reaches OnAnimationFinished().
    self->_waitingForAnimations = true;
    co_yield effect->WaitUntilVantorPointsStartImpactingCor();
    if (effect && effect->IncrementSound) self->PlayOnChannel(effect->IncrementSound.Get(), false);
    self->SetDesiredNumber();
    if (self->_confetti) {
        // Without a canvas the confetti is created with no parent.
        engine::Object::Instantiate(self->_confetti, self->Canvas ? self->Canvas->transform() : nullptr);
        if (auto* sounds = SoundEffects::Instance()) self->PlayOnChannel(sounds->confettiExplosion.Get(), true);
    }
}

// --- counting ----------------------------------------------------------------------------------------

void PointsAnimation::SetDesiredNumber() {
    // Measured from _currentNumber, which GetCurrentPoints() and Update() maintain, not from the
    // old balance that SetUpAnimation() put on the label. If both ends are equal, neither tier
    // text nor count is started.
    const float difference = static_cast<float>(_newBalance) - _currentNumber;
    if (difference == 0) engine::Console::LogError("PointsAnimation: earned points is 0!", this);
    engine::Console::Log(rt::Format("PointsAnimation: New balance is {0} (Earned {1} total points)", _newBalance,
                                    FloatText(difference)));
    if (difference == 0) return;
    engine::Object::Instantiate(_tierText, TextUI.Get());
    SetPointsChanging(true);
    if (PointEffectsAnim) PointEffectsAnim->SetBool(kShine, true);
    // Arms exactly one Shrink() for this count. The start value is frozen below because Update()
    // overwrites _currentNumber each frame and needs a fixed point to interpolate from.
    _canShrink = true;
    _initialNumber = _currentNumber;
    _desiredNumber = static_cast<float>(_newBalance);
}

void PointsAnimation::Update() {
    // The count advances only while the counter is active in the scene. Time is not paused,
    // though: a counter shown again after the duration has passed jumps to its end value.
    if (!TotalPointsUI || !TotalPointsUI->activeInHierarchy() || !(_pointsChanging || _deduct)) return;
    if (_currentNumber != _desiredNumber) {
        const float elapsed = TimeEx::unscaledTime() - _pointsChangeStart;
        // Past the duration the target is copied, not computed, so the equality test that ends the
        // count is certain to hold.
        if (elapsed > AnimationTime) {
            _currentNumber = _desiredNumber;
        } else {
            const float low = std::min(_initialNumber, _desiredNumber), high = std::max(_initialNumber, _desiredNumber);
            // Going from 1200 to 1250 in 0.6 s, 0.3 s gives f = 0.5 and shows 1225. A duration of
            // 0 would divide by zero on the first frame, so f is 0 there and the next later frame
            // takes the branch above.
            const float f = AnimationTime == 0 ? 0.0f : std::clamp(elapsed / AnimationTime, 0.0f, 1.0f);
            _currentNumber = low + (high - low) * f;
        }
        ShowNumber(_currentNumber);
    }
    if (_currentNumber == _desiredNumber) StartCoroutine(Shrink(engine::Ref<PointsAnimation>(this)));
}

engine::Routine PointsAnimation::Shrink(engine::Ref<PointsAnimation> self) {
    engine::Console::Log("PointsAnimation: Hide bar");
    // Update() may start this routine more than once for the same count; the first run disarms the
    // flag and the others end here.
    if (!self->_canShrink) co_return;
    self->_canShrink = false;
    // Cleared before the pause, so the finished count no longer keeps the display busy during the
    // three seconds the new balance stays up.
    self->_pointsChanging = false;
    if (self->PointEffectsAnim) self->PointEffectsAnim->SetBool(kShine, false);
    co_yield WaitForSecondsUnscaled(kHideAfterCountSeconds);
    // The state is read after the pause, not before, so a game that stopped being played in the
    // meantime does not trigger the hide here.
    if (PlatformGameManager::CurrentGameStatus() == PlatformGameState::Playing) self->HidePoints();
}

// --- ends and hiding ---------------------------------------------------------------------------------

void PointsAnimation::OnAnimationFinished() {
    // The end of the coin effect releases the waiting tasks and any scheduled hide. Within the
    // game scene the slide-out is left to Shrink() and to the game start and leave events.
    _waitingForAnimations = false;
    if (!Loading::SceneChecker::IsInGameScene()) HidePoints();
}

void PointsAnimation::OnPanelAnimationDone() {
    OnPointAnimationDone->Raise();
    // For a signed-in player the coin effect is still to finish, so the flag stays set. Signed out
    // there are no coins, which makes the end of the panel the end of the whole display.
    if (!UserDataManager::IsCreated() || !UserDataManager::Instance()->IsSignedIn()) {
        _waitingForAnimations = false;
        StartScheduledHide();
    }
}

void PointsAnimation::HidePoints() {
    engine::Console::Log("PointsAnimation: HidePoints()");
    if (OffScreen && TotalPointsUI && TotalPointsUI->activeInHierarchy()) StartScheduledHide();
}

void PointsAnimation::StartScheduledHide() {
    // A request made while the object is inactive is dropped, not kept for later.
    if (gameObject()->activeInHierarchy()) StartCoroutine(ScheduledHide(engine::Ref<PointsAnimation>(this)));
}

engine::Routine PointsAnimation::ScheduledHide(engine::Ref<PointsAnimation> self) {
    engine::Console::Log("PointsAnimation: hide points scheduled");
    // Polls once per frame until counting, the shared flag, the animator's first layer and the
    // panel are all at rest. Several of these routines may be pending together; each one ends by
    // setting the same parameter to false.
    while ((self->_pointsChanging || self->_deduct || self->_waitingForAnimations ||
                    AnimatorExtensions::IsPlaying(self->ownAnimator.Get(), 0) || !self->PanelVanished()))
        co_yield nullptr;
    engine::Console::Log("PointsAnimation: hiding points");
    if (self->TotalPointsAnim) self->TotalPointsAnim->SetBool(kSlide, false);
}

// --- the balance between levels ----------------------------------------------------------------------

void PointsAnimation::SetUpUIForUser() { rt::Forget(SetUpUI(engine::Ref<PointsAnimation>(this)), "PointsAnimation.SetUpUI"); }

rt::BoundTask<void> PointsAnimation::SetUpUI(engine::Ref<PointsAnimation> self) {
    // Returns without waiting when Firebase is not ready; a later sign-in change or game scene
    // load calls this again.
    if (!FirebaseManager::IsCreated() || !FirebaseManager::Instance()->IsReady()) co_return;
    engine::Console::Log("PointsAnimation: SetupUI()");
    auto ready = FirebaseManager::WaitForReadyAsync(false);
    FirebaseManager* manager = co_await ready;
    (void)manager;
    if (!self->SignedIn()) {
        ULog::Log("PointsAnimation: SetupUI() => User is not logged in");
        self->CurrentLevelCompletedResult.reset();
        if (self->NumPoints) self->NumPoints->SetText("0");
        co_return;
    }
    if (self->_waitingForAnimations)
        engine::Console::Log("PointsAnimation: SetupUI => animation is currently playing, waiting");
    while (self->IsBusyPlayingAnimation()) co_await rt::NextFrame();
    ULog::Log("PointsAnimation: SetupUI() => User is logged in");
    // The configuration already in memory is shown first, so the label has a value while the fetch
    // below runs; a question mark stands for an unknown balance.
    const auto& held = self->_userDataManager ? self->_userDataManager->UserRewardConfig : nullptr;
    if (self->NumPoints)
        self->NumPoints->SetText(held && held->IsSignedIn ? Formatting::FormatVantorPoints(held->VantorPoints) : "?");
    std::exception_ptr failure;
    UserRewardConfigPtr cached;
    try {
        auto fetch = self->_userDataManager->GetUserRewardConfigCached(kMAX_CACHED_URC_AGE_SECONDS, false, nullptr);
        cached = co_await fetch;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed or empty fetch keeps the last stored configuration, and the refresh goes on with
    // that.
    if (failure)
        ULog::Log(failure, "PointsAnimation:SetupUI", false, true);
    else if (cached)
        self->_userRewardConfig = cached;
    // A level result may have started its display during the fetch; the labels then belong to it.
    if (self->_waitingForAnimations) co_return;
    self->GetCurrentPoints();
    if (self->PointsEarned) self->PointsEarned->SetText(std::to_string(self->_pointsPerGame));
}

// Sets the number from which the next count-up starts, along with the label. Signed out, or before
// a configuration has been stored, that number is 0.
void PointsAnimation::GetCurrentPoints() {
    if (_waitingForAnimations) return;
    const std::string text = SignedIn() && _userRewardConfig ? std::to_string(_userRewardConfig->VantorPoints) : "0";
    if (!TotalPointsUI) return;
    int parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text has to parse; a partial or out-of-range number counts as 0.
    if (error != std::errc() || end != text.data() + text.size()) parsed = 0;
    _currentNumber = static_cast<float>(parsed);
    ULog::Log(rt::Format("PointsAnimation: GetCurrentPoints() => Setting the number points to {0}", parsed));
    ShowNumber(_currentNumber);
}

void PointsAnimation::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    const std::string name = scene.name();
    // Exact names only: other scenes leave the label and the balance untouched.
    if (name != "game" && name != "game1") return;
    FindSceneReferences();
    // The label may be a new one from the loaded scene, so it gets the last known number at once,
    // ahead of the asynchronous refresh.
    if (FirebaseManager::IsSignedIn()) ShowNumber(_currentNumber);
    SetUpUIForUser();
}

} // namespace VantorSDK::Scripts::Game
