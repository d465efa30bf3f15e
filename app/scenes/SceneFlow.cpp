#include "app/scenes/SceneFlow.h"

#include "app/GameScene.h"
#include "app/scenes/DashboardScene.h"
#include "app/scenes/SplashScene.h"
#include "game/Registration.h"
#include "sdk/Registration.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "platform/navigation/SceneLoader.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Integrations/Ad/AdSkipHandler.h"
#include "sdk/Scripts/Game/ButtonManager.h"
#include "sdk/Scripts/Game/GameHandler.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Loading/LoadingScene.h"
#include "sdk/Streak/Scripts/Loader/StreakPointAnimationLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimation.h"

namespace app::scenes {

using Constants::Scenes;
using platform::navigation::SceneLoader;
using VantorSDK::Scripts::Dashboard::PlayHandler;
using VantorSDK::Scripts::Game::ButtonManager;
using VantorSDK::Scripts::Game::GameHandler;
using VantorSDK::Scripts::Game::PlatformGameManager;

namespace {

// The game's loader opens "loading" over the game and leaves the game active (its name tells the loading
// screen where the player comes from).
SceneLoader* Loader(const char* name, const char* scene) {
    auto* loader = engine::GameObject::Create(name)->AddComponent<SceneLoader>();
    loader->sceneName = scene;
    return loader;
}

void BuildGame(engine::Scene scene) {
    engine::GameObject::Create("Platform Game Manager")->AddComponent<PlatformGameManager>();
    auto* play = engine::GameObject::Create("Play Entry")->AddComponent<PlayHandler>();
    auto* handler = engine::GameObject::Create("Game Handler")->AddComponent<GameHandler>();
    handler->LoadingScreen = Loader("Loading Loader", Scenes::LOADING_SCENE);
    handler->playHandler = play;
    auto* home = engine::GameObject::CreateUI("Home Button")->AddComponent<engine::Button>();
    home->onClick += rt::Delegate<>([game = engine::Ref<GameHandler>(handler)] {
        if (game) game->BackToDashboard();
    });
    auto* buttons = engine::GameObject::Create("Button Manager")->AddComponent<ButtonManager>();
    buttons->list[0] = home;
    // The Home button, which leaving the game's flow holds off for a while, comes back at once when the
    // player leaves an advert unfinished; the loading screen decides where play goes from there.
    auto* skip = engine::GameObject::Create("Ad Skip Handler")->AddComponent<VantorSDK::Scripts::Integrations::Ad::AdSkipHandler>();
    skip->_buttonsToEnable = {engine::Ref<engine::Button>(home)};
    // The streak points and quest progress of a won level, spawned for a signed-in player.
    namespace StreakLoader = VantorSDK::Streak::Scripts::Loader;
    auto* streak = engine::GameObject::Create("Streak Point Animation Loader");
    streak->SetActive(false);
    auto* animations = streak->AddComponent<StreakLoader::StreakPointAnimationLoader>();
    animations->streakPointAnimationRef = std::make_shared<platform::addressables::AssetReference>("streak-point-animation");
    animations->questProgressAnimationRef =
        std::make_shared<VantorSDK::Scripts::AssetLoading::ComponentReference<VantorSDK::Streak::Scripts::UI::QuestProgressAnimation>>(
            "quest-progress-animation");
    auto* overlay = engine::GameObject::CreateUI("Streak Overlay");
    overlay->AddComponent<engine::Canvas>()->SetSortingOrder(700);
    animations->streakPointAnimationContainer = overlay->transform();
    animations->questProgressAnimationContainer = overlay->transform();
    animations->spawnOnSignedIn = true;
    // The window a completed quest's panel opens, so the player can claim the quest's reward.
    auto* windowLoader = streak->AddComponent<StreakLoader::StreakWindowLoader>();
    windowLoader->streakWindow =
        std::make_shared<VantorSDK::Scripts::AssetLoading::ComponentReference<VantorSDK::Streak::Scripts::UI::StreakWindow>>("streak-window");
    animations->streakWindowLoader = windowLoader;
    streak->SetActive(true);
    // The puzzle: the level manager starts the displayed level with the scene.
    GameScene::Build(scene);
}

} // namespace

void RegisterSceneFlow(std::function<void()> extraSplash) {
    engine::SceneManager::RegisterScene(Scenes::SPLASH_SCENE, [extraSplash](engine::Scene) {
        BuildSplash();
        if (extraSplash) extraSplash();
    });
    VantorSDK::Scripts::Loading::RegisterLoadingScene();
    engine::SceneManager::RegisterScene(Scenes::DASHBOARD_SCENE, [](engine::Scene) { BuildDashboard(); });
    Tessary::RegisterTemplates();
    VantorSDK::RegisterTemplates();
    engine::SceneManager::RegisterScene(Scenes::GAME_SCENE, [](engine::Scene scene) { BuildGame(scene); });
}

} // namespace app::scenes
