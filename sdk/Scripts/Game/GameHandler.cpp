/*
 * Turns game lifecycle events into stored progress and into the player's next step. While enabled,
 * the handler listens for four events: a completion raises the level or the win count, a win or a
 * loss adds one to the play session in PlayerPrefs, and a win then asks for a rating. A continue
 * runs KeepPlaying, which leads through the popups to the advert in PrePlay, or to BackToDashboard
 * when the player has reached the period maximum. BackToDashboard reports the play session, sets
 * it back to zero and loads the loading scene.
 */
#include "sdk/Scripts/Game/GameHandler.h"

#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Dashboard/RateHandler.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::Game {

using Dashboard::NotificationCenter::NotificationCenterPopups;
using Dashboard::RateHandler;
using Data::GameConfig;
using Data::UserDataManager;
using engine::PlayerPrefs;
using Helper::DisplayLevelManager;
using Logging::ULog;

namespace {
// The all-popups-closed subscription of one handler: keyed, so that it can be taken out again.
constexpr std::uintptr_t kPrePlayKey = 1;
// Adding and removing each build a new delegate with a new lambda, so the two match by handler and
// key, not by the lambda. The captured Ref is tested before the call, so a destroyed handler is
// not entered.
rt::Delegate<> PrePlayDelegate(GameHandler* handler) {
    return rt::Delegate<>::WithKey(
        handler, kPrePlayKey,
        [self = engine::Ref<GameHandler>(handler)] {
            if (self) self->PrePlay();
        },
        "PrePlay", "GameHandler");
}
} // namespace

void GameHandler::Awake() {
    SingleInstance<GameHandler>::Awake();
    _userDataManager = UserDataManager::Instance();
}

void GameHandler::OnEnable() {
    PlatformGameManager::OnGameContinue += rt::Delegate<>::Member<&GameHandler::KeepPlaying>(this);
    PlatformGameManager::OnGameComplete += rt::Delegate<>::Member<&GameHandler::LevelComplete>(this);
    PlatformGameManager::OnGameWin += rt::Delegate<>::Member<&GameHandler::GameWin>(this);
    PlatformGameManager::OnGameLose += rt::Delegate<>::Member<&GameHandler::GamePlayed>(this);
}

void GameHandler::OnDisable() {
    PlatformGameManager::OnGameContinue -= rt::Delegate<>::Member<&GameHandler::KeepPlaying>(this);
    PlatformGameManager::OnGameComplete -= rt::Delegate<>::Member<&GameHandler::LevelComplete>(this);
    PlatformGameManager::OnGameWin -= rt::Delegate<>::Member<&GameHandler::GameWin>(this);
    PlatformGameManager::OnGameLose -= rt::Delegate<>::Member<&GameHandler::GamePlayed>(this);
    // A scene left while the popups are open must not call into this handler later.
    StopWaitingForPopups();
}

void GameHandler::OnDestroy() {
    StopWaitingForPopups();
    SingleInstance<GameHandler>::OnDestroy();
}

// Can be called at any time and repeatedly: the flag tells whether a subscription exists, and
// PrePlay, OnDisable and OnDestroy all come through here.
void GameHandler::StopWaitingForPopups() {
    if (!_waitingForPopups) return;
    _waitingForPopups = false;
    if (NotificationCenterPopups::IsCreated() && !NotificationCenterPopups::IsShuttingDown())
        NotificationCenterPopups::Instance()->AllPopUpsClosed -= PrePlayDelegate(this);
}

void GameHandler::Start() { StartCoroutine(WaitForInitialization(engine::Ref<GameHandler>(this))); }

// Static, with the Ref passed by value, so the coroutine keeps its own handle to the handler
// across frames. It looks at isInitialized once per frame.
engine::Routine GameHandler::WaitForInitialization(engine::Ref<GameHandler> self) {
    while (!self->isInitialized) co_yield nullptr;
    self->GetPlatform();
}

void GameHandler::GetPlatform() {
    ULog::Log("GameHandler: GetPlatform()");
    isAndroid = true;
    isIOS = false;
}

// With levels, level 5 becomes 6 and the win count stays; without levels, the level stays and 0
// wins become 1.
void GameHandler::LevelComplete() {
    ULog::Log("GameHandler: LevelComplete()");
    if (GameConfig::HasLevels()) {
        ULog::Log("GameHandler: LevelComplete() => Has Levels");
        DisplayLevelManager::SetCurrentLevel(DisplayLevelManager::currentLevel() + 1);
    } else {
        ULog::Log("GameHandler: LevelComplete() => Doesn't Have Levels");
        PlayerPrefs::SetInt(Constants::Prefs::GAME_NUM_WINS, PlayerPrefs::GetInt(Constants::Prefs::GAME_NUM_WINS, 0) + 1);
    }
    PlayerPrefs::Save();
    ULog::Log("GameHandler: currentLevel = " + std::to_string(DisplayLevelManager::realLevel()));
}

void GameHandler::GameWin() {
    ULog::Log("<color=cyan>GameHandler</color> GameWin!");
    // The game is counted and saved before the rating rules run, so a rule that throws cannot cost
    // the player's session a game.
    GamePlayed();
    RateHandler::PossiblyPromptForRating(RateHandler::RateContext::GameWin);
}

void GameHandler::GamePlayed() {
    // A missing entry reads as 0, so the first game gives 1.
    const int session = PlayerPrefs::GetInt(Constants::Prefs::PLAY_SESSION, 0) + 1;
    PlayerPrefs::SetInt(Constants::Prefs::PLAY_SESSION, session);
    PlayerPrefs::Save();
    ULog::Log("GameHandler: Play session is " + std::to_string(session) + " games.");
}

// An unknown state counts as yes: without a user data manager or a last level result the player
// may go on. A last result with HasEarnedPeriodMax set is what stops play.
bool GameHandler::CanPlayAgain() {
    ULog::Log("GameHandler: CanPlayAgain()");
    if (!_userDataManager) return true;
    auto last = _userDataManager->GetLastLevelCompletedResult();
    return !last || !last->HasEarnedPeriodMax;
}

void GameHandler::KeepPlaying() {
    ULog::Log("GameHandler: KeepPlaying - OnLeaveGame()");
    // Raised before the check, so it goes out on both branches. A player at the maximum causes a
    // second one when BackToDashboard gets past its guards.
    PlatformGameManager::Raise<&PlatformGameManager::GameLeave>();
    if (CanPlayAgain()) {
        ULog::Log("GameHandler: User can keep playing!");
        PlatformGameManager::Raise<&PlatformGameManager::GameStopMusic>();
        CheckForPopups();
    } else {
        ULog::Log("GameHandler: User has maxed out... Can't keep playing.");
        ULog::LogEvent("max_loyalty_points", "generic_string_param", std::int64_t{1});
        BackToDashboard();
    }
    if (auto* sounds = UI::SoundEffects::Instance()) sounds->PlaySound(sounds->playButton.Get());
}

void GameHandler::CheckForPopups() {
    if (UserDataManager::IsCreated() && !NotificationCenterPopups::IsShuttingDown()) {
        auto* popups = NotificationCenterPopups::Instance();
        popups->CheckForMessages(true);
        if (popups->PopUpDisplayed()) {
            // A repeated call while the popups are still open keeps the first subscription, so
            // their closing starts one advert and not two.
            if (!_waitingForPopups) popups->AllPopUpsClosed += PrePlayDelegate(this);
            _waitingForPopups = true;
            return;
        }
    }
    PrePlay();
}

// Reached directly when no popup is displayed, or from the popups' closing event. The subscription
// is dropped first, so a later closing does not start another advert.
void GameHandler::PrePlay() {
    ULog::Log("GameHandler: PrePlay()");
    StopWaitingForPopups();
    if (playHandler)
        playHandler->ShowAd();
    else
        ULog::LogError("GameHandler: PrePlay() has no play entry to show the advert");
}

void GameHandler::BackToDashboard() {
    if (_returningToDashboard) {
        ULog::LogWarning("GameHandler: BackToDashboard() - Already returning to dashboard");
        return;
    }
    ULog::Log("GameHandler: BackToDashboard() - OnLeaveGame()");
    // Checked before the leave event and the report, so this return keeps the session count and
    // leaves _returningToDashboard false; a later call can still go through.
    if (Loading::SceneChecker::SceneLoaded(Constants::Scenes::LOADING_SCENE)) return;
    PlatformGameManager::Raise<&PlatformGameManager::GameLeave>();
    const int session = PlayerPrefs::GetInt(Constants::Prefs::PLAY_SESSION, 0);
    ULog::Log("GameHandler: Play session was " + std::to_string(session) + " games.");
    // A session of 0 games sends no event, but the loading scene is still opened.
    if (session > 0) {
        const bool signedIn = _userDataManager && _userDataManager->IsSignedIn();
        ULog::Log(signedIn ? "Reporting to Firebase: Play session signed in" : "Reporting to Firebase: Play session signed out");
        ULog::LogEvent("leave_game", signedIn ? "play_session_signedin" : "play_session_signedout", std::int64_t{session});
    }
    // Reset after the report has used the value, so the next session counts from 0.
    PlayerPrefs::SetInt(Constants::Prefs::PLAY_SESSION, 0);
    PlayerPrefs::Save();
    ULog::Log("Loading scene: " + (LoadingScreen ? LoadingScreen->SceneName() : std::string()));
    _returningToDashboard = true;
    if (LoadingScreen)
        LoadingScreen->LoadSceneAsync();
    else
        ULog::LogError("GameHandler: BackToDashboard() has no loader for the loading scene");
}

// Does nothing for a player at the period maximum, whereas RestartGame loads the same scene
// without asking CanPlayAgain.
void GameHandler::ReplayLevel() {
    ULog::Log("GameHandler.ReplayLevel()");
    if (CanPlayAgain()) engine::SceneManager::LoadScene(Constants::Scenes::GAME_SCENE);
}

void GameHandler::RestartGame() { engine::SceneManager::LoadScene(Constants::Scenes::GAME_SCENE); }

// Reads the flags set by GetPlatform. Before that both are false, and both buttons would be
// switched off.
void GameHandler::SetupUI() {
    ULog::Log("GameHandler: SetupUI()");
    if (ForfeitButtonAd) ForfeitButtonAd->SetActive(isAndroid);
    if (ForfeitButtonFree) ForfeitButtonFree->SetActive(isIOS);
}

void GameHandler::SetupIOSNotSignedIn() {
    throw rt::InvalidOperationException("SetupIOSNotSignedIn valid only on iOS");
}

engine::Routine GameHandler::Close() { co_yield engine::WaitForSeconds(0.5f); }

} // namespace VantorSDK::Scripts::Game
