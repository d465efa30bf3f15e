/*
 * Feeds four events (streak window visibility, reward configuration, scene loads, game state) into
 * one flag, _shouldNag, and the two animator bools that show it. EnableNagging decides the flag,
 * SetIconVisible drives the icon and clears the receptacle's bool, and a coroutine raises that
 * bool later. Setup subscribes and applies the configuration already present, so a quest that was
 * claimable beforehand is not missed.
 */
#include "sdk/Streak/Scripts/UI/NagDisplay.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/YieldInstruction.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include <algorithm>

namespace VantorSDK::Streak::Scripts::UI {

namespace {
using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Game::PlatformGameManager;
using VantorSDK::Scripts::Loading::SceneChecker;
using VantorSDK::Scripts::Logging::ULog;

bool InDashboard() { return SceneChecker::SceneLoaded(Constants::Scenes::DASHBOARD_SCENE); }
} // namespace

void NagDisplay::Setup(std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> openStreakWindow) {
    _windowVisibility =
        StreakWindow::VisibilityChanged->Subscribe(rt::Delegate<bool>::Member<&NagDisplay::OnStreakWindowVisibilityChanged>(this));
    _configUpdated = UserDataManager::UserRewardConfigUpdated->Subscribe(
        rt::Delegate<UserDataManager::UserRewardConfigPtr>::Member<&NagDisplay::OnUserRewardConfigUpdated>(this));
    _sceneLoaded = engine::SceneManager::sceneLoaded().Subscribe(
        rt::Delegate<engine::Scene, engine::LoadSceneMode>::Member<&NagDisplay::OnSceneLoaded>(this));
    _gameState = PlatformGameManager::OnGameStateChanged->Subscribe(
        rt::Delegate<PlatformGameState, PlatformGameState>::Member<&NagDisplay::OnGameStateChanged>(this));
    if (!openStreakWindow) throw rt::ArgumentNullException("openStreakWindow");
    _openStreakWindow = std::move(openStreakWindow);
    if (gameObject()->activeInHierarchy() && ownAnimator) ownAnimator->Advance(0);
    // Instance() is asked for only when the manager exists. Without a manager, a configuration or
    // a signed-in player nagging starts off, and a later configuration event can turn it on.
    auto* users = UserDataManager::IsCreated() ? UserDataManager::Instance() : nullptr;
    if (users && users->UserRewardConfig && users->UserRewardConfig->IsSignedIn)
        EnableNagging(AnyQuestClaimable(users->UserRewardConfig));
    else
        EnableNagging(false);
}

// The subscribed delegates are bound to this object, so they must end with it.
void NagDisplay::OnDestroy() {
    _windowVisibility.Reset();
    _configUpdated.Reset();
    _sceneLoaded.Reset();
    _gameState.Reset();
}

bool NagDisplay::CanOpenInThisScene() { return !InDashboard(); }

void NagDisplay::OnPressed() {
    if (!CanOpenInThisScene() || !_openStreakWindow) return;
    _openStreakWindow->Execute();
}

// A missing configuration or quest list, an empty list and null entries all count as nothing to
// claim.
bool NagDisplay::AnyQuestClaimable(const UserDataManager::UserRewardConfigPtr& config) {
    if (!config || !config->QuestConfig) return false;
    const auto& quests = config->QuestConfig->Quests;
    return std::any_of(quests.begin(), quests.end(), [](const auto& quest) { return quest && quest->CanBeClaimed(); });
}

// A call that does not change the flag returns early, so repeated configuration updates neither
// log again nor start another coroutine. Switching off is accepted in the dashboard too, which
// OnSceneLoaded relies on.
void NagDisplay::EnableNagging(bool tf) {
    // Switching nagging on is ignored in the dashboard.
    if ((tf && InDashboard()) || tf == _shouldNag) return;
    _shouldNag = tf;
    ULog::Log(std::string("NagDisplay: nagging ") + (tf ? "enabled" : "disabled"));
    // The flag stays true while the icon is hidden, so OnGameStateChanged can show it once an
    // allowed state follows the game.
    if (_shouldNag && PlatformGameManager::CurrentGameStatus() == PlatformGameState::Playing) {
        ULog::Log("NagDisplay:Nag: game is playing, not nagging even though it was just enabled");
        SetIconVisible(false);
        return;
    }
    SetIconVisible(tf);
}

// A request to show while the streak window is visible falls through to the hiding half. Hiding
// clears the bools but leaves the object active.
void NagDisplay::SetIconVisible(bool show) {
    if (show && !_streakWindowVisible) {
        gameObject()->SetActive(true);
        if (ownAnimator) ownAnimator->SetBool(kVisible, true);
        StartCoroutine(NagWhenReceptacleShows(engine::Ref<NagDisplay>(this)));
        return;
    }
    if (!gameObject()->activeInHierarchy()) return;
    if (ownAnimator) ownAnimator->SetBool(kVisible, false);
    if (receptacleAnimator) receptacleAnimator->SetBool(kNagging, false);
}

// The receptacle may still be inactive when the icon appears, so its bool waits until the object
// is active in the hierarchy.
engine::Routine NagDisplay::NagWhenReceptacleShows(engine::Ref<NagDisplay> self) {
    co_yield engine::WaitForEndOfFrame();
    auto shown = std::make_shared<engine::WaitUntil>([self] {
        return self->receptacleAnimator && self->receptacleAnimator->gameObject()->activeInHierarchy();
    });
    co_yield shown;
    // The flag is read again because nagging may have been switched off during the wait.
    if (self->_shouldNag && self->receptacleAnimator) self->receptacleAnimator->SetBool(kNagging, true);
}

void NagDisplay::OnUserRewardConfigUpdated(UserDataManager::UserRewardConfigPtr config) {
    EnableNagging(config && config->IsSignedIn && AnyQuestClaimable(config));
}

// The state alone never starts nagging: with Win and Lose allowed, Pause hides the icon and Win
// shows it only if _shouldNag is set.
void NagDisplay::OnGameStateChanged(PlatformGameState newState, PlatformGameState) {
    const bool allowed = std::find(allowedStatesToNag.begin(), allowedStatesToNag.end(), newState) != allowedStatesToNag.end();
    SetIconVisible(allowed && _shouldNag);
}

void NagDisplay::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    if (scene.name() == Constants::Scenes::DASHBOARD_SCENE) EnableNagging(false);
}

// Closing the window shows nothing by itself; a later event has to bring the icon back.
void NagDisplay::OnStreakWindowVisibilityChanged(bool visible) {
    _streakWindowVisible = visible;
    if (visible) EnableNagging(false);
}

} // namespace VantorSDK::Streak::Scripts::UI
