#pragma once
// The end-of-level points display. When the backend's answer to a finished level arrives it shows the
// old balance and the points the level earned before and after the multiplier, lets the party-power
// panel play first, slides its counter in, plays the celebration of the level's tier, fires a coin
// effect at the points counter, counts the balance up to the new value while the coins land, and slides
// the counter out once nothing moves any more. The end of its panel animation raises
// OnPointAnimationDone (the level reward quote shows the next reward then). Between levels it keeps the
// displayed balance current. One result is shown at a time: a later one waits until the display rests.
//
// Animation events of its panel: PlayTickSound, PlayApplyMultiplierSound, TogglePointsShow (int
// parameter, 0 or 1), PlayExplosionAnimation, OnPanelAnimationDone.
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/Scene.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/UI/SoundEffectsChannel.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/Singleton.h"
#include "sdk/Scripts/General/UserEventArgs.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Data {
class UserDataManager;
}

namespace VantorSDK::Scripts::Game {

class PointsAnimation : public General::Singleton<PointsAnimation> {
public:
    using PointsAnimationEvent = rt::Delegate<>;
    using LevelCompletedResultPtr = std::shared_ptr<const Data::Model::LevelCompletedResult>;
    using UserRewardConfigPtr = std::shared_ptr<const Data::Model::UserRewardConfig>;

    static constexpr const char* kNumPointsTag = "Ref_NumPoints";
    static constexpr float kMAX_CACHED_URC_AGE_SECONDS = 5;
    static constexpr const char* kGameCanvasName = "Vantor SDK - Game Canvas";
    // Animator parameters.
    static constexpr const char* kPointsPanelAppear = "PointsPanelAppear";
    static constexpr const char* kAppearDefault = "Points Animation - Appear [Default]";
    static constexpr const char* kAppearMultiplier = "Points Animation - Appear [Multiplier]";
    static constexpr const char* kSlide = "Slide";
    static constexpr const char* kShine = "Shine";
    static constexpr float kSlideInSeconds = 2;
    static constexpr float kHideAfterCountSeconds = 3;
    // The panel has vanished once both of its x and y scales are at most this.
    static constexpr float kVanishedScale = 0.05f;

    // Each starts every run with one empty handler.
    static inline engine::RunStatic<rt::Event<>> OnPointAnimationDone{engine::kPrepared,
                                                                      &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnPointsDeducted{engine::kPrepared,
                                                                  &General::WithEmptyHandler};

    // Editor-set.
    engine::Ref<engine::GameObject> Canvas;
    engine::Ref<engine::Animator> ownAnimator;
    engine::Ref<Channels::SoundEffectsChannel> soundFxChannel;
    engine::Ref<engine::GameObject> TotalPointsUI;
    engine::Ref<engine::Transform> TextUI;
    engine::Ref<engine::GameObject> MultiplierUI;
    engine::Ref<engine::TextLabel> MultiplierText;
    engine::Ref<engine::TextLabel> NumPoints;
    engine::Ref<engine::TextLabel> PointsEarned;
    engine::Ref<engine::Animator> TotalPointsAnim;
    engine::Ref<engine::Animator> PointEffectsAnim;
    engine::Ref<engine::Transform> ParticleSpawnPoint;
    engine::Ref<engine::GameObject> PointsDisplay;
    engine::Ref<engine::Transform> PopupPanel;
    std::string NumPoints_HintPath;
    engine::Ref<engine::GameObject> PointsEarned_Slots;
    engine::Ref<engine::TextLabel> PreMultiplierPointsEarned;
    engine::Ref<engine::TextLabel> PostMultiplierPointsEarned;
    engine::Prefab RewardTier1Explosion;
    engine::Prefab RewardTier2Explosion;
    engine::Prefab RewardTier3Explosion;
    engine::Prefab RewardTier3Confetti;
    engine::Prefab RewardTier1Text;
    engine::Prefab RewardTier2Text;
    engine::Prefab RewardTier3Text;
    float AnimationTime = 0.6f; // seconds of the count-up
    bool OffScreen = true;      // the counter lives off screen and slides in and out

    // Kept for other components.
    LevelCompletedResultPtr CurrentLevelCompletedResult;
    UserRewardConfigPtr CurrentUserRewardConfig;
    UserRewardConfigPtr PreviousUserRewardConfig;

    // While the application plays: a result is being shown, the panel has not vanished, or the balance
    // is counting.
    bool IsBusyPlayingAnimation() const;
    bool PanelVanished() const;
    // Slides the counter out once everything rests (when it lives off screen and is shown).
    void HidePoints();
    // The listener of the user data manager's level results; fire and forget.
    void OnLevelComplete(LevelCompletedResultPtr result);
    // Refreshes the displayed balance; fire and forget.
    void SetUpUIForUser();
    void GetCurrentPoints();

    bool PointsChanging() const { return _pointsChanging; }
    // Setting it also stamps the start of the change with the current unscaled time.
    void SetPointsChanging(bool value);
    float CurrentNumber() const { return _currentNumber; }
    float DesiredNumber() const { return _desiredNumber; }
    bool WaitingForAnimations() const { return _waitingForAnimations; }
    // The tier the last result chose (1 to 3; 0 before any).
    int Tier() const { return _tier; }

    // Animation events.
    void PlayTickSound();
    void PlayApplyMultiplierSound();
    void TogglePointsShow(bool show);
    void PlayExplosionAnimation();
    void OnPanelAnimationDone();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static rt::BoundTask<void> LevelComplete(engine::Ref<PointsAnimation> self, LevelCompletedResultPtr result);
    static rt::BoundTask<void> SetUpUI(engine::Ref<PointsAnimation> self);
    static engine::Routine ShowPoints(engine::Ref<PointsAnimation> self);
    static engine::Routine ExplosionAnimation(engine::Ref<PointsAnimation> self);
    static engine::Routine Shrink(engine::Ref<PointsAnimation> self);
    static engine::Routine ScheduledHide(engine::Ref<PointsAnimation> self);

    void FindSceneReferences();
    void Subscribe();
    void Unsubscribe();
    void OnUserRewardConfigUpdated(UserRewardConfigPtr config);
    void OnSignInChanged(std::shared_ptr<const ::UserEventArgs> args);
    void OnAnimationFinished();
    void OnPartyPowerAnimationDone();
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void SetUpAnimation(const LevelCompletedResultPtr& result);
    void PlayPanelAnimation();
    void SetDesiredNumber();
    void StartScheduledHide();
    bool SignedIn() const;
    void PlayOnChannel(engine::AudioClip* clip, bool limited);
    void ShowNumber(float number);

    Data::UserDataManager* _userDataManager = nullptr;
    UserRewardConfigPtr _userRewardConfig;
    float _desiredNumber = 0;
    float _initialNumber = 0;
    float _currentNumber = 0;
    bool _deduct = false;
    bool _deductComplete = false;
    bool _canShrink = false;
    bool _pointsChanging = false;
    float _pointsChangeStart = 0;
    bool _hasMultiplier = false;
    int32_t _newBalance = 0;
    int32_t _pointsPerGame = 0;
    float _multiplier = 1;
    bool _waitingForAnimations = false;
    bool _subscribed = false;
    engine::Prefab _explosion;
    engine::Prefab _tierText;
    engine::Prefab _confetti;
    int _tier = 0;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::PointsAnimation, "VantorSDK.Scripts.Game.PointsAnimation")
