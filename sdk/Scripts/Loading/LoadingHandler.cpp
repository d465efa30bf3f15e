/*
 * Carries a scene change through coroutines and navigation messages. Start runs StartRoutine,
 * which loads the dashboard directly on the first pass and otherwise has StartLoading ask the
 * active scene to unload. OnMessage hears the reply and loads the next scene, and
 * HideLoadingScreen, begun by a message or by the end of the advert step, uncovers it and unloads
 * the loading scene. The handler goes away with that scene, so what must last from pass to pass,
 * _firstLoad and _destinationScene, is static.
 */
#include "sdk/Scripts/Loading/LoadingHandler.h"

#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "sdk/Scripts/Constants/Events.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Loading {

using Constants::Events;
using Constants::Scenes;
using Dashboard::PlayHandler;
using Game::PlatformGameManager;
using Logging::ULog;
using platform::navigation::GameEventMessage;
using platform::navigation::GameEventMessages;

namespace {
// Matches part of a name, so "game1" counts as the game scene "game". SceneLoaded compares whole
// names, and the two can therefore disagree about the same scene.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
} // namespace

void LoadingHandler::Awake() {
    // Numbers are formatted and parsed the same way on every device.
    engine::Culture::SetCurrentThreadCulture("en-US");
    // Later passes leave here, so _firebaseManager stays unset for them and StartRoutine does not
    // wait.
    if (!_firstLoad) {
        ULog::Log("LoadingHandler: Show clouds in");
        if (Background) Background->SetActive(false);
        CloudsIn(false);
        return;
    }
    ULog::Log("LoadingHandler: Show game splash");
    if (Background) Background->SetActive(true);
    _firebaseManager = FirebaseScripts::FirebaseManager::Instance();
    Data::UserDataManager::EnsureCreated();
    Integrations::Ad::AdMediator::EnsureCreated();
}

// The events outlive this handler, and the member delegates are bound to it. Each one added here
// needs its counterpart in OnDisable, or the event would still point at the handler after the
// loading scene is gone.
void LoadingHandler::OnEnable() {
    PlayHandler::PostAdWatch += rt::Delegate<>::Member<&LoadingHandler::AllowGameToStart>(this);
    PlayHandler::OnAdDismissed += rt::Delegate<>::Member<&LoadingHandler::AdWasDismissed>(this);
    PlatformGameManager::OnGameLoaded += rt::Delegate<>::Member<&LoadingHandler::StartPlay>(this);
    GameEventMessages::Received() += rt::Delegate<GameEventMessage>::Member<&LoadingHandler::OnMessage>(this);
    engine::Application::lowMemory() += rt::Delegate<>::Static<&LoadingHandler::OnLowMemory>();
    engine::GarbageCollector::GCModeChanged() +=
        rt::Delegate<engine::GarbageCollector::Mode>::Static<&LoadingHandler::OnGCModeChanged>();
}

// Removal is given newly built delegates, so it relies on the same target and method comparing
// equal. A lambda added in OnEnable could not be taken off this way.
void LoadingHandler::OnDisable() {
    PlayHandler::PostAdWatch -= rt::Delegate<>::Member<&LoadingHandler::AllowGameToStart>(this);
    PlayHandler::OnAdDismissed -= rt::Delegate<>::Member<&LoadingHandler::AdWasDismissed>(this);
    PlatformGameManager::OnGameLoaded -= rt::Delegate<>::Member<&LoadingHandler::StartPlay>(this);
    GameEventMessages::Received() -= rt::Delegate<GameEventMessage>::Member<&LoadingHandler::OnMessage>(this);
    engine::Application::lowMemory() -= rt::Delegate<>::Static<&LoadingHandler::OnLowMemory>();
    engine::GarbageCollector::GCModeChanged() -=
        rt::Delegate<engine::GarbageCollector::Mode>::Static<&LoadingHandler::OnGCModeChanged>();
}

void LoadingHandler::Start() { StartCoroutine(StartRoutine(engine::Ref<LoadingHandler>(this))); }

// The Ref is a by-value parameter, so the coroutine keeps its own copy across the waits.
engine::Routine LoadingHandler::StartRoutine(engine::Ref<LoadingHandler> self) {
    ULog::Log("LoadingHandler: Wait for FirebaseManager...");
    while (self->_firebaseManager && !self->_firebaseManager->IsReady()) co_yield nullptr;
    ULog::Log("LoadingHandler: FirebaseManager is ready!");
    if (_firstLoad) {
        // Nothing has to be unloaded on the first pass, so the loader is called directly, without
        // StartLoading, its messages or a destination scene.
        if (self->DashboardLoader) self->DashboardLoader->LoadSceneAsync();
    } else {
        // The loading scene is opened on top of the others, so the active scene is still the one
        // being left. Leaving "game1" or the win screen leads to the dashboard, leaving anything
        // else leads to the game.
        const std::string active = engine::SceneManager::GetActiveScene().name();
        const bool fromGame = Contains(active, Scenes::GAME_SCENE) || Contains(active, Scenes::WIN_SCENE);
        self->StartCoroutine(StartLoading(self, fromGame ? Scenes::DASHBOARD_SCENE : Scenes::GAME_SCENE));
    }
    // Reached once the load has been started, not once it has finished, in spite of the wording of
    // the log lines.
    const auto mode = engine::GarbageCollector::GCMode();
    ULog::Log(std::string("LoadingHandler: OnLoadComplete, GarbageCollector.GCMode is ") + engine::ToString(mode));
    if (mode == engine::GarbageCollector::Mode::Disabled) {
        ULog::Log("LoadingHandler: OnLoadComplete, setting GarbageCollector.GCMode to Enabled");
        engine::GarbageCollector::SetGCMode(engine::GarbageCollector::Mode::Enabled);
    }
}

engine::Routine LoadingHandler::StartLoading(engine::Ref<LoadingHandler> self, std::string scene) {
    ULog::Log("LoadingHandler: StartLoading() " + scene);
    // Returns before the destination is set and before any message is sent. The loading screen
    // then stays until HideLoadingScreen is started from elsewhere.
    if (SceneChecker::SceneLoaded(scene)) co_return;
    _destinationScene = scene;
    co_yield engine::WaitForSeconds(1.5f);
    if (scene == Scenes::GAME_SCENE) {
        // This is only the request. The game is loaded by OnMessage when ON_DASHBOARD_UNLOADED
        // comes back.
        GameEventMessages::Send(Events::ON_UNLOAD_DASHBOARD);
    } else if (scene == Scenes::DASHBOARD_SCENE) {
        // The active scene is read again after the wait, and AdWasDismissed gets here without the
        // check in StartRoutine. If neither name matches, no message is sent.
        const std::string active = engine::SceneManager::GetActiveScene().name();
        if (Contains(active, Scenes::GAME_SCENE))
            GameEventMessages::Send(Events::ON_UNLOAD_GAME);
        else if (Contains(active, Scenes::WIN_SCENE))
            GameEventMessages::Send(Events::ON_UNLOAD_WIN_SCREEN);
    }
}

// The flag _delayIsAfterTransitionIn moves the one-second wait but does not change the total: the
// first pass takes 1 + 2 + 2 = 5 s or 2 + 1 + 2 = 5 s, a later pass 1 + 2 = 3 s either way.
engine::Routine LoadingHandler::HideLoadingScreen(engine::Ref<LoadingHandler> self) {
    ULog::Log("LoadingHandler: HideLoadingScreen()");
    if (!self->_delayIsAfterTransitionIn) co_yield engine::WaitForSeconds(1.0f);
    bool firstLoad = false;
    if (_firstLoad) {
        // The static flag is cleared before the clouds move in, so listeners that ask FirstLoad()
        // during the transition already get false. The local copy keeps the answer for CloudsOut.
        firstLoad = true;
        _firstLoad = false;
        self->CloudsIn(true);
        co_yield engine::WaitForSeconds(2.0f);
    }
    // On the first pass the clouds have had 2 s to cover the splash by now, so its removal is
    // hidden behind them.
    if (self->Background) self->Background->SetActive(false);
    if (self->_delayIsAfterTransitionIn) {
        co_yield engine::WaitForSeconds(1.0f);
    }
    self->CloudsOut(firstLoad);
    co_yield engine::WaitForSeconds(2.0f);
    if (self->view && self->view->gameObject()->activeSelf()) self->view->Hide();
    if (SceneChecker::SceneLoaded(Scenes::LOADING_SCENE)) {
        ULog::Log("LoadingHandler: To Game => Unload loading screen");
        // The unload takes this handler with it, so what follows touches static state only.
        engine::SceneManager::UnloadSceneAsync(Scenes::LOADING_SCENE);
        _destinationScene->clear();
    }
}

// ShowAd answers through the play entry's events: PostAdWatch leads to AllowGameToStart and
// uncovers the game, OnAdDismissed leads to AdWasDismissed and back to the dashboard.
void LoadingHandler::StartPlay() {
    ULog::Log("LoadingHandler: StartPlay()");
    if (playHandler)
        playHandler->ShowAd();
    else
        ULog::LogError("LoadingHandler: StartPlay() has no play entry to show the advert");
}

void LoadingHandler::AllowGameToStart() {
    ULog::Log("LoadingHandler: AllowGameToStart()");
    StartCoroutine(HideLoadingScreen(engine::Ref<LoadingHandler>(this)));
}

void LoadingHandler::AdWasDismissed() {
    // A dismissal counts only while the loading scene is open. With the game scene active,
    // StartLoading then waits 1.5 s and sends ON_UNLOAD_GAME.
    if (SceneChecker::SceneLoaded(Scenes::LOADING_SCENE))
        StartCoroutine(StartLoading(engine::Ref<LoadingHandler>(this), Scenes::DASHBOARD_SCENE));
}

void LoadingHandler::OnMessage(GameEventMessage message) {
    const std::string name = message.Name();
    ULog::Log("LoadingHandler: OnMessage(" + name + ")");
    if (name == Events::ON_DASHBOARD_UNLOADED) {
        // Runs before the loader, so that memory of the scene just left can be released before the
        // next one needs its own.
        FreeResources();
        if (GameLoader) GameLoader->LoadSceneAsync();
    } else if (name == Events::ON_UNLOAD_WIN_SCREEN || name == Events::ON_GAME_UNLOADED) {
        FreeResources();
        if (DashboardLoader) DashboardLoader->LoadSceneAsync();
    } else if (name == Events::ON_HIDE_LOADING_SCREEN) {
        FreeResources();
        StartCoroutine(HideLoadingScreen(engine::Ref<LoadingHandler>(this)));
    }
}

void LoadingHandler::FreeResources() {
    ULog::Log("LoadingHandler: FreeResources()");
    engine::Memory::UnloadUnusedAssets();
    engine::GarbageCollector::Collect();
}

void LoadingHandler::CloudsIn(bool firstLoad) {
    // Without an active animation only the movement is skipped; the event is still raised, so
    // listeners can rely on it. CloudsOut does the same.
    if (CloudAnimation && CloudAnimation->gameObject()->activeInHierarchy()) CloudAnimation->Play(kCloudIn);
    LoadingScreenTransition.Raise(true, firstLoad);
}

void LoadingHandler::CloudsOut(bool firstLoad) {
    if (CloudAnimation && CloudAnimation->gameObject()->activeInHierarchy()) CloudAnimation->Play(kCloudOut);
    LoadingScreenTransition.Raise(false, firstLoad);
    // Tells the listeners that subscribed through the static event and so need no handler
    // instance; they hear it after those of LoadingScreenTransition.
    OnLoadingScreenTransitionOut->Raise(firstLoad);
}

void LoadingHandler::DashboardSceneLoaded() { ULog::Log("Dashboard scene was loaded at 90%"); }

void LoadingHandler::OnLowMemory() {
    ULog::LogWarning(std::string("LoadingHandler: OnApplicationLowMemory, GarbageCollector.GCMode is ") +
                     engine::ToString(engine::GarbageCollector::GCMode()));
}

void LoadingHandler::OnGCModeChanged(engine::GarbageCollector::Mode mode) {
    ULog::LogVerbose(std::string("LoadingHandler: OnGCModeChanged, GarbageCollector.GCMode is ") + engine::ToString(mode));
}

} // namespace VantorSDK::Scripts::Loading
