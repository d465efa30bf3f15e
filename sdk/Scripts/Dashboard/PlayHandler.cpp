/*
 * Runs the step between a press on the play button and the level: it shows an advert in a game
 * scene or loads the game from the dashboard. ShowAd subscribes to the mediator's two outcomes and
 * may start a time-out. A completed, timed-out or unshown advert ends in PostAd, which reports
 * that play may go on; a dismissed one pauses the level and raises OnAdDismissed instead. The flag
 * _waitingForAdCallback links the outcomes with the time-out, which ends early once the flag is
 * cleared.
 */
#include "sdk/Scripts/Dashboard/PlayHandler.h"

#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "sdk/Scripts/Android/AppStatusPlugin.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Extensions/YieldInstructions/WaitUntilWithTimeout.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/RootSingleton.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <fmt/format.h>

#include <memory>

namespace VantorSDK::Scripts::Dashboard {

using Extensions::YieldInstructions::WaitUntilWithTimeout;
using FirebaseScripts::FirebaseManager;
using Integrations::Ad::AdMediator;
using Logging::ULog;

void PlayHandler::Awake() {
    SingleInstance<PlayHandler>::Awake();
    // The services are not asked for during shutdown; the code that uses them checks for null.
    _adMediator = AdMediator::IsShuttingDown() ? nullptr : AdMediator::Instance();
    _firebaseManager = FirebaseManager::IsShuttingDown() ? nullptr : FirebaseManager::Instance();
    General::RootSingleton::LocateService<IPlayHandlerConfiguration>(_handlerConfig);
    // ShowAd uses the configuration without a check, so it must be set by the end of Awake.
    if (!_handlerConfig) _handlerConfig = &_defaultConfig;
}

// Brings back the buttons that OnWatchAdButtonPressed turned off. With gameSceneIsReused set, each
// OnGameStart does this as well for interactiveButtons.
void PlayHandler::OnEnable() {
    ToggleButtons(true);
    if (gameSceneIsReused)
        Game::PlatformGameManager::OnGameStart += rt::Delegate<>::Member<&PlayHandler::RestoreInteractiveButtons>(this);
}

// Tests the same flag as OnEnable, so the flag must not change while the component is enabled, or
// the subscription stays.
void PlayHandler::OnDisable() {
    if (gameSceneIsReused)
        Game::PlatformGameManager::OnGameStart -= rt::Delegate<>::Member<&PlayHandler::RestoreInteractiveButtons>(this);
}

void PlayHandler::Start() { StartCoroutine(StartRoutine(engine::Ref<PlayHandler>(this))); }

// Waits frame by frame until Firebase is ready, then logs one start event with the current level,
// or with the number of wins when the game has no levels. Without a manager it ends and logs no
// event.
engine::Routine PlayHandler::StartRoutine(engine::Ref<PlayHandler> self) {
    ULog::Log("PlayHandler: Start");
    while (self->_firebaseManager && !self->_firebaseManager->IsReady()) co_yield nullptr;
    if (!self->_firebaseManager) co_return;
    if (Data::GameConfig::HasLevels())
        ULog::LogEvent("game_scene_start", "current_level", std::int64_t{Helper::DisplayLevelManager::currentLevel()});
    else
        ULog::LogEvent("game_scene_start", "num_wins", std::int64_t{engine::PlayerPrefs::GetInt("NumWins", 0)});
}

void PlayHandler::OnDestroy() {
    // The mediator's events are static and outlast this component.
    Unsubscribe();
    SingleInstance<PlayHandler>::OnDestroy();
}

// Also runs when nothing is subscribed, for example from OnDestroy when no advert was requested.
void PlayHandler::Unsubscribe() {
    AdMediator::AdWatchComplete -= rt::Delegate<>::Member<&PlayHandler::OnAdWatchComplete>(this);
    AdMediator::AdWatchDismissed -= rt::Delegate<>::Member<&PlayHandler::OnAdNotWatched>(this);
}

void PlayHandler::ToggleButtons(bool active) {
    ULog::Log(std::string("PlayHandler: ToggleButtons(") + (active ? "True" : "False") + ")");
    for (const auto& button : buttons)
        if (button) button->SetInteractable(active);
}

// Works on its own list, not on buttons, and only turns buttons on.
void PlayHandler::RestoreInteractiveButtons() {
    for (const auto& button : interactiveButtons)
        if (button) button->SetInteractable(true);
}

void PlayHandler::ShowAd() {
    ULog::Log("PlayHandler: Call AdMediator to show ad.");
    AdMediator::AdWatchComplete += rt::Delegate<>::Member<&PlayHandler::OnAdWatchComplete>(this);
    AdMediator::AdWatchDismissed += rt::Delegate<>::Member<&PlayHandler::OnAdNotWatched>(this);
    bool shown = false;
    if (!_adMediator) {
        // No advert service: the step ends as an advert not shown, so that whoever waits goes on.
        ULog::LogError("PlayHandler: AdMediator is null!");
    } else {
        try {
            shown = _adMediator->ShowAd();
            // Must be set before the time-out starts, since the timer's wait ends as soon as it
            // finds the flag false.
            _waitingForAdCallback = shown;
            ULog::Log(shown ? "Ad show success." : "ad was not shown");
            if (shown && _handlerConfig->UseAdTimeout()) {
                // Keeps a single time-out per handler when an advert follows another.
                if (_adTimeoutCor) StopCoroutine(_adTimeoutCor);
                _adTimeoutCor = StartCoroutine(AdNotWatchedTimer(engine::Ref<PlayHandler>(this)));
            }
        } catch (...) {
            // When the mediator's ShowAd throws, shown is still false, so the step goes on below
            // as an advert not shown.
            ULog::LogError("PlayHandler: Exception while showing ad!");
            ULog::Log(std::current_exception(), "PlayHandler:ShowAd", false, true);
        }
    }
    if (!shown) {
        Unsubscribe();
        PostAd();
    }
}

// Waits until the flag is cleared or kAdTimeoutDuration has passed. The elapsed time sits behind a
// shared pointer because the wait's callback writes it and the routine reads it later.
engine::Routine PlayHandler::AdNotWatchedTimer(engine::Ref<PlayHandler> self) {
    auto elapsedAtTimeout = std::make_shared<float>(0.0f);
    auto wait = std::make_shared<WaitUntilWithTimeout>([] { return !*_waitingForAdCallback; }, kAdTimeoutDuration,
                                                       [elapsedAtTimeout](float elapsed) { *elapsedAtTimeout = elapsed; });
    co_yield wait;
    // Forgotten before the outcome runs: PostAd stops a running time-out, and this is the one running.
    self->_adTimeoutCor = {};
    // OnAdNotWatched leads here, as it clears the flag but lets the timer run; PostAd stops the
    // timer itself.
    if (!wait->TimedOut()) {
        ULog::LogTaggedVerbose(fmt::format("ad watch timer finished in {:.2f} s without timing out", wait->Elapsed()),
                               "AdNotWatchedTimer");
        co_return;
    }
    ULog::LogError(fmt::format("AdNotWatchedTimer: Timed out waiting for ad dismiss event in {:.2f} s!", *elapsedAtTimeout));
    if (auto* plugin = Android::AppStatusPlugin::Instance()) plugin->Listen(false);
    OnAdCallbacksTimedOut->Raise();
    // Checked again because a listener of the event just raised may have destroyed the handler.
    if (self) self->OnAdWatchTimedOut();
}

// Takes the path of a completed advert, so a missing callback does not keep the player waiting.
void PlayHandler::OnAdWatchTimedOut() {
    _waitingForAdCallback = false;
    OnAdWatchComplete();
}

void PlayHandler::OnAdWatchComplete() {
    ULog::Log("PlayHandler: OnAdWatchComplete()");
    Unsubscribe();
    PostAd();
}

// Does not call PostAd, so PostAdWatch is not raised and the level stays paused until something
// else moves it on.
void PlayHandler::OnAdNotWatched() {
    ULog::Log("PlayHandler: OnAdNotWatched()");
    _waitingForAdCallback = false;
    Unsubscribe();
    if (auto* game = Game::PlatformGameManager::Instance()) game->SetGameStatus(Game::PlatformGameState::Pause);
    OnAdDismissed->Raise();
}

void PlayHandler::PostAd() {
    ULog::Log("PlayHandler: PostAd()");
    _waitingForAdCallback = false;
    if (_adTimeoutCor) {
        StopCoroutine(_adTimeoutCor);
        _adTimeoutCor = {};
    }
    const std::string active = engine::SceneManager::GetActiveScene().name();
    // The comparison is case-sensitive: "game_1" passes, "Game" does not. On "dashboard" the event
    // is raised only if PostAdWatchFromDashboard is set.
    if (active == "loading" || active.find("game") != std::string::npos || PostAdWatchFromDashboard)
        PostAdWatch->Raise();
}

// A scene name containing "game" shows the advert and exactly "dashboard" loads the game; in other
// scenes nothing happens.
void PlayHandler::PrePlay() {
    ULog::Log("PlayHandler: PrePlay()");
    const std::string active = engine::SceneManager::GetActiveScene().name();
    if (active.find("game") != std::string::npos) {
        ShowAd();
    } else if (active == "dashboard") {
        if (Loader)
            Loader->LoadSceneAsync();
        else
            ULog::LogError("PlayHandler: PrePlay() has no Loader attached!");
    }
}

void PlayHandler::OnWatchAdButtonPressed() {
    ULog::Log("PlayHandler: OnWatchAdButtonPressed()");
    ULog::LogEvent("ios_playagain", "ios_play_choice", std::int64_t{0});
    // Comes before PrePlay, which can reach PostAd within the same call when no advert is shown;
    // turned off afterwards, the buttons would undo what a listener restored.
    ToggleButtons(false);
    PrePlay();
}

void PlayHandler::OnClosePopupButtonPressed() {
    ULog::Log("PlayHandler: OnClosePopupButtonPressed()");
    // Listeners hear of the dismissal while the popup is still active.
    OnDismissPopup->Raise();
    if (PlayPopup) PlayPopup->SetActive(false);
}

} // namespace VantorSDK::Scripts::Dashboard
