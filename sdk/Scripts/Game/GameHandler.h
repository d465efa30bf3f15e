#pragma once
// The SDK's side of the game scene: it reacts to the game lifecycle, advances the displayed level
// after a win, counts the games of a play session, decides whether the player may keep playing and
// leads back to the dashboard through the loading scene (once per scene).
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "platform/navigation/SceneLoader.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

namespace VantorSDK::Scripts::Dashboard {
class PlayHandler;
}
namespace VantorSDK::Scripts::Data {
class UserDataManager;
}

namespace VantorSDK::Scripts::Game {

class GameHandler : public General::SingleInstance<GameHandler> {
public:
    // Editor references.
    engine::Ref<engine::GameObject> AndroidAgainButton;
    engine::Ref<engine::GameObject> IOSAgainButton;
    engine::Ref<engine::GameObject> AndroidNextButton;
    engine::Ref<engine::GameObject> IOSNextButton;
    engine::Ref<engine::GameObject> ForfeitButtonAd;
    engine::Ref<engine::GameObject> ForfeitButtonFree;
    engine::Ref<engine::GameObject> BottomBanner;
    engine::Ref<platform::navigation::SceneLoader> LoadingScreen;
    engine::Ref<Dashboard::PlayHandler> playHandler;

    bool isAndroid = false;
    bool isIOS = false;
    bool isInitialized = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void LevelComplete();
    void GameWin();
    void GamePlayed();
    void KeepPlaying();
    void CheckForPopups();
    void PrePlay();
    void BackToDashboard();
    bool CanPlayAgain();
    bool HasPlays() { return CanPlayAgain(); }
    void ReplayLevel();
    void RestartGame();
    void SetupUI();
    void SetupIOSNotSignedIn();
    engine::Routine Close();
    void GetPlatform();

    bool IsReturningToDashboard() const { return _returningToDashboard; }

private:
    static engine::Routine WaitForInitialization(engine::Ref<GameHandler> self);
    void StopWaitingForPopups();

    engine::Ref<Data::UserDataManager> _userDataManager;
    bool _returningToDashboard = false;
    bool _waitingForPopups = false;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::GameHandler, "VantorSDK.Scripts.Game.GameHandler")
