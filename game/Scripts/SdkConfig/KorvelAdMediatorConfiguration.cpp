/*
 * Subscribes the advert mediator's show and dismiss calls to the static game events, so that the
 * banner follows play without this class being called again.
 */
#include "game/Scripts/SdkConfig/KorvelAdMediatorConfiguration.h"

#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/General/RootSingleton.h"

namespace Tessary::Scripts::SdkConfig {

using VantorSDK::Scripts::Game::PlatformGameManager;
using VantorSDK::Scripts::Integrations::Ad::AdMediator;

void KorvelAdMediatorConfiguration::OnAdMediatorCreated(AdMediator* mediator) {
    // Member delegates keep the mediator's liveness: once it is gone the events skip and drop them.
    const auto show = rt::Delegate<>::Member<&AdMediator::ShowBanner>(mediator);
    const auto dismiss = rt::Delegate<>::Member<&AdMediator::DismissBanner>(mediator);
    // Each call adds one more set of bindings to events shared by the whole program, so it belongs
    // to a mediator's start-up and must run once per mediator.
    PlatformGameManager::OnGameWin += show;
    PlatformGameManager::OnGameLose += show;
    PlatformGameManager::OnGameForfeit += show;
    PlatformGameManager::OnGameLeave += dismiss;
    PlatformGameManager::OnGamePause += show;
    PlatformGameManager::OnGamePlaying += dismiss;
    PlatformGameManager::OnGameStart += dismiss;
}

} // namespace Tessary::Scripts::SdkConfig
