#pragma once
// The small panel that tells the signed-in player what the next finished level pays (the reward
// configuration's NextReward). It comes up when a game scene opens and again at the end of a finished
// level's points animation, when the number changed, and goes away when play starts or 3 seconds after
// its appear animation while the player is playing. The integer animator parameter "Appear" shows (1)
// and hides (0) it; its appear animation calls OnAppearAnimationDone at its end.
#include "engine/Animator.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/TextLabel.h"
#include "platform/navigation/GameEventMessage.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/General/Singleton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
enum class LoadSceneMode;
}

namespace VantorSDK::Scripts::Game {

class LevelRewardQuote : public General::Singleton<LevelRewardQuote> {
public:
    using UserRewardConfigPtr = std::shared_ptr<const Data::Model::UserRewardConfig>;
    using LevelCompletedResultPtr = std::shared_ptr<const Data::Model::LevelCompletedResult>;

    static constexpr const char* kAppearParameter = "Appear";
    static constexpr const char* kEmptyQuote = "0 000";
    static constexpr float kHideAfterSeconds = 3;
    // Shown while the container's local x scale is above this.
    static constexpr float kVisibleScale = 0.05f;

    // Editor-set.
    engine::Ref<engine::Animator> _Animator;
    engine::Ref<engine::TextLabel> _QuoteAmount;
    engine::Ref<engine::Transform> _container;
    bool ShowOnSceneLoad = true;
    std::vector<std::string> restrictToScenes; // when set, shown only while one of them is loaded
    bool ShowOnPointsEarned = false;
    bool IgnoreLevelComplete = false;

    bool IsAllowed() const;
    bool IsVisible() const;
    bool IsPlaying() const;
    bool LevelCompleted() const { return _levelCompleted; }
    bool WaitingToReset() const { return _waitingToReset; }

    void ShowPanel();
    void HidePanel();
    void OnAppearAnimationDone();
    // Refresh on enable: with a signed-in player, fetches and shows the quote and subscribes.
    void ResetState();
    void OnUserRewardConfigUpdated(UserRewardConfigPtr config);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static rt::BoundTask<void> SetupUI(engine::Ref<LevelRewardQuote> self);
    static rt::BoundTask<void> PointAnimationDone(engine::Ref<LevelRewardQuote> self);
    static engine::Routine CheckToHide(engine::Ref<LevelRewardQuote> self);
    static engine::Routine DelayedReset(engine::Ref<LevelRewardQuote> self);

    void Subscribe();
    void Unsubscribe();
    void OnGameEventMessage(platform::navigation::GameEventMessage message);
    void OnGameLoaded() { _levelCompleted = false; }
    void OnLevelFetchReward(LevelCompletedResultPtr) { _levelCompleted = true; }
    void OnPointAnimationDone();
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    bool UserSignedIn() const;

    bool _subscribedEvents = false;
    bool _levelCompleted = false;
    bool _waitingToReset = false;
    bool _sceneLoadedSubscribed = false;
    engine::Coroutine _checkToHideCor;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::LevelRewardQuote, "VantorSDK.Scripts.Game.LevelRewardQuote")
