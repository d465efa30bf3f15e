#pragma once
// A small icon for screens outside the dashboard that reminds the player a quest can be claimed: shown
// while nagging in an allowed game state, it makes the receptacle play its "Nagging" animation and opens
// the streak window when pressed. Quiet in the dashboard, while the streak window is open and while a
// level is played when nagging starts. Inert until Setup (nothing in the system calls it yet). Main
// thread only.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include <memory>
#include <vector>

namespace VantorSDK::Streak::Scripts::UI {

class NagDisplay : public engine::Component {
public:
    using PlatformGameState = VantorSDK::Scripts::Game::PlatformGameState;

    static constexpr const char* kVisible = "Visible";
    static constexpr const char* kNagging = "Nagging";

    // --- editor fields ---
    engine::Ref<engine::Animator> ownAnimator;
    engine::Ref<engine::Animator> receptacleAnimator;
    std::vector<PlatformGameState> allowedStatesToNag;

    // Listens to the streak window, the reward configuration, scene loads and the game state, keeps the
    // command (a null one is refused: "openStreakWindow") and applies the current configuration.
    void Setup(std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> openStreakWindow);
    // Bound to the icon's button: outside the dashboard, opens the streak window.
    void OnPressed();
    void StopNagging() { EnableNagging(false); }
    void EnableNagging(bool tf);
    void SetIconVisible(bool show);

    bool ShouldNag() const { return _shouldNag; }

    void OnDestroy() override;

private:
    static bool CanOpenInThisScene();
    static bool AnyQuestClaimable(const VantorSDK::Scripts::Data::UserDataManager::UserRewardConfigPtr& config);
    void OnStreakWindowVisibilityChanged(bool visible);
    void OnUserRewardConfigUpdated(VantorSDK::Scripts::Data::UserDataManager::UserRewardConfigPtr config);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void OnGameStateChanged(PlatformGameState newState, PlatformGameState oldState);
    static engine::Routine NagWhenReceptacleShows(engine::Ref<NagDisplay> self);

    std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> _openStreakWindow;
    bool _streakWindowVisible = false;
    bool _shouldNag = false;
    rt::Subscription _windowVisibility, _configUpdated, _sceneLoaded, _gameState;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::NagDisplay, "VantorSDK.Streak.Scripts.UI.NagDisplay")
