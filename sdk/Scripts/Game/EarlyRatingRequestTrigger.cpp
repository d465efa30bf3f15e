/*
 * Stands in front of the default rating rules and, on a suitable win, asks whether the user is
 * having fun instead of allowing the store review. Awake either registers the component as rate
 * condition controller or destroys its object, and CanUserRateGame later opens the dialog. Thumbs
 * up leads on to RateHandler's dialog. A stored preference and _askedUserAboutFun both record that
 * the question was asked.
 */
#include "sdk/Scripts/Game/EarlyRatingRequestTrigger.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/General/RootSingleton.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

namespace VantorSDK::Scripts::Game {

using Dashboard::RateHandler;
using engine::PlayerPrefs;
using General::RootSingleton;

namespace {
Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get("EarlyRatingRequestTrigger"); }
} // namespace

EarlyRatingRequestTrigger::EarlyRatingConditions::EarlyRatingConditions(int minProgress) : _minProgress(minProgress) {
    // Thrown when CanUserRateGame builds the conditions, not when the component wakes.
    if (minProgress <= 0) throw rt::ArgumentOutOfRangeException("minProgress");
}

bool EarlyRatingRequestTrigger::EarlyRatingConditions::HasMadeEnoughProgress() {
    // Games without levels count wins instead. With a minimum of 3, two wins are too few and the
    // third qualifies.
    const int progress = Data::GameConfig::HasLevels() ? Helper::DisplayLevelManager::currentLevel()
                                                       : PlayerPrefs::GetInt(Constants::Prefs::GAME_NUM_WINS, 0);
    return progress >= _minProgress;
}

bool EarlyRatingRequestTrigger::HasAlreadyHappened() {
    return _askedUserAboutFun || PlayerPrefs::GetInt(kEarlyRatingViewed, 0) != 0;
}

void EarlyRatingRequestTrigger::SetHasAlreadyHappened(bool value) {
    PlayerPrefs::SetInt(kEarlyRatingViewed, value ? 1 : 0);
    PlayerPrefs::Save();
    // Sticky: passing false clears the stored preference but never this flag.
    _askedUserAboutFun = *_askedUserAboutFun || value;
}

bool EarlyRatingRequestTrigger::IsApplicable() const {
    return (applicablePlatforms & static_cast<std::int32_t>(ApplicablePlatform::Android)) != 0 && !HasAlreadyHappened();
}

void EarlyRatingRequestTrigger::Awake() {
    if (applicablePlatforms == static_cast<std::int32_t>(ApplicablePlatform::None)) {
        // The object stays alive here but unregistered, which is why OnDestroy checks _registered.
        Log().LogWarning("no platforms selected, so early rating request will never be shown");
        return;
    }
    if (IsApplicable()) {
        RootSingleton::RegisterService<RateHandler::IRateConditionController>(this);
        _registered = true;
    } else {
        engine::Object::Destroy(gameObject());
    }
}

void EarlyRatingRequestTrigger::OnDestroy() {
    if (!_registered) return;
    _registered = false;
    RootSingleton::UnregisterService<RateHandler::IRateConditionController>(this);
}

bool EarlyRatingRequestTrigger::CanUserRateGame(RateContext context) {
    // Once the flag is set, every context is refused without consulting the default rules.
    if (_askedUserAboutFun) return false;
    if (context != RateContext::GameWin || (mustBeNewUser && !Constants::Prefs::IsFirstRun()) || HasAlreadyHappened())
        return RateHandler::DefaultRateConditionController().CanUserRateGame(context);
    EarlyRatingConditions conditions(minProgress);
    // Too little progress also refuses outright, with no fallback to the default controller.
    if (!conditions.CanUserRateGame(RateContext::GameWin)) return false;
    _askedUserAboutFun = true;
    Log().Log("asking user if they're having fun");
    if (ratingRequestDialogAnimator) ratingRequestDialogAnimator->gameObject()->SetActive(true);
    ApplyParticleSize();
    SetHasAlreadyHappened(true);
    // The question takes the store review's place this time.
    return false;
}

void EarlyRatingRequestTrigger::ApplyParticleSize() {
    if (!particles || !viewCamera) return;
    if (!viewCamera->orthographic()) {
        Log().LogError("viewCamera is not orthographic");
        return;
    }
    // Keeps the particles in proportion to the view: a size of 6 against an original 5 scales all
    // axes by 1.2.
    const float scale = viewCamera->orthographicSize() / originalOrthoSize;
    particles->SetLocalScale(engine::Vector3(scale, scale, scale));
}

void EarlyRatingRequestTrigger::OnThumbsUpButtonPressed() {
    Log().Log("user confirmed to be having fun, yay");
    if (ratingRequestDialogAnimator) ratingRequestDialogAnimator->SetTrigger(kCloseTrigger);
    // Without a handler instance the dialog still closes, but no rate dialog follows.
    if (auto* handler = RateHandler::Instance()) handler->ShowRateDialog();
}

void EarlyRatingRequestTrigger::OnThumbsDownButtonPressed() {
    Log().LogError("user is not having fun :(");
    if (ratingRequestDialogAnimator) ratingRequestDialogAnimator->SetTrigger(kThumbsDownTrigger);
}

void EarlyRatingRequestTrigger::OnCloseButtonPressed() {
    if (ratingRequestDialogAnimator) ratingRequestDialogAnimator->SetTrigger(kCloseTrigger);
}

} // namespace VantorSDK::Scripts::Game
