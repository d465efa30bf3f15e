#include "sdk/Scripts/Dashboard/PlayHandler.h"

#include "engine/SceneManager.h"
#include "platform/navigation/SceneLoader.h"
#include "sdk/Scripts/Game/PlatformGameManager.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Dashboard {

using Integrations::Ad::AdMediator;
using Logging::ULog;

void PlayHandler::Awake() {
    SingleInstance<PlayHandler>::Awake();
    // Taken at creation, as the advert step needs it.
    AdMediator::EnsureCreated();
}

void PlayHandler::OnDestroy() {
    Unsubscribe();
    SingleInstance<PlayHandler>::OnDestroy();
}

void PlayHandler::Unsubscribe() {
    AdMediator::AdWatchComplete -= rt::Delegate<>::Member<&PlayHandler::OnAdWatchComplete>(this);
    AdMediator::AdWatchDismissed -= rt::Delegate<>::Member<&PlayHandler::OnAdNotWatched>(this);
}

void PlayHandler::ShowAd() {
    ULog::Log("PlayHandler: Call AdMediator to show ad.");
    AdMediator::AdWatchComplete += rt::Delegate<>::Member<&PlayHandler::OnAdWatchComplete>(this);
    AdMediator::AdWatchDismissed += rt::Delegate<>::Member<&PlayHandler::OnAdNotWatched>(this);
    auto* mediator = AdMediator::IsShuttingDown() ? nullptr : AdMediator::Instance();
    if (!mediator) {
        ULog::LogError("PlayHandler: AdMediator is null!");
        return;
    }
    bool shown = false;
    try {
        shown = mediator->ShowAd();
        _waitingForAdCallback = shown;
        ULog::Log(shown ? "Ad show success." : "ad was not shown");
    } catch (...) {
        ULog::LogError("PlayHandler: Exception while showing ad!");
        ULog::Log(std::current_exception(), "PlayHandler:ShowAd", false, true);
    }
    if (!shown) {
        Unsubscribe();
        PostAd();
    }
}

void PlayHandler::OnAdWatchComplete() {
    ULog::Log("PlayHandler: OnAdWatchComplete()");
    Unsubscribe();
    PostAd();
}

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
    const std::string active = engine::SceneManager::GetActiveScene().name();
    if (active == "loading" || active.find("game") != std::string::npos || PostAdWatchFromDashboard)
        PostAdWatch->Raise();
}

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

} // namespace VantorSDK::Scripts::Dashboard
