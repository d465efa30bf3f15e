#include "game/Scripts/SdkConfig/KorvelAdMediatorConfiguration.h"

#include "engine/Ref.h"
#include "sdk/Scripts/Game/PlatformGameManager.h"
#include "sdk/Scripts/General/RootSingleton.h"

namespace Tessary::Scripts::SdkConfig {

using VantorSDK::Scripts::Game::PlatformGameManager;
using VantorSDK::Scripts::Integrations::Ad::AdMediator;

namespace {
// One banner operation of the mediator, held through a Ref: once the mediator is gone it calls nothing
// (and the event drops it, its target being gone).
template <void (AdMediator::*Operation)()>
rt::Delegate<> Bind(engine::Ref<AdMediator> mediator, std::uintptr_t key, const char* name) {
    return rt::Delegate<>::WithKey(
        mediator.Get(), key,
        [mediator] {
            if (mediator) (mediator.Get()->*Operation)();
        },
        name, "AdMediator");
}

rt::Delegate<> ShowBanner(engine::Ref<AdMediator> mediator) {
    return Bind<&AdMediator::ShowBanner>(std::move(mediator), 1, "ShowBanner");
}

rt::Delegate<> DismissBanner(engine::Ref<AdMediator> mediator) {
    return Bind<&AdMediator::DismissBanner>(std::move(mediator), 2, "DismissBanner");
}
} // namespace

void KorvelAdMediatorConfiguration::OnAdMediatorCreated(AdMediator* mediator) {
    engine::Ref<AdMediator> ref(mediator);
    PlatformGameManager::OnGameWin += ShowBanner(ref);
    PlatformGameManager::OnGameLose += ShowBanner(ref);
    PlatformGameManager::OnGameForfeit += ShowBanner(ref);
    PlatformGameManager::OnGameLeave += DismissBanner(ref);
    PlatformGameManager::OnGamePause += ShowBanner(ref);
    PlatformGameManager::OnGamePlaying += DismissBanner(ref);
    PlatformGameManager::OnGameStart += DismissBanner(ref);
}

} // namespace Tessary::Scripts::SdkConfig
