#include "app/scenes/SceneFlow.h"

#include "app/GameScene.h"
#include "app/scenes/DashboardScene.h"
#include "app/scenes/SplashScene.h"
#include "game/Registration.h"
#include "sdk/Registration.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "platform/navigation/AnimationPresets.h"
#include "platform/navigation/MessageGraph.h"
#include "platform/navigation/SceneLoader.h"
#include "platform/navigation/View.h"
#include "sdk/Scripts/Constants/Events.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Integrations/Ad/AdSkipHandler.h"
#include "sdk/Scripts/Game/ButtonManager.h"
#include "sdk/Scripts/Game/GameHandler.h"
#include "sdk/Scripts/Game/PlatformGameManager.h"
#include "sdk/Scripts/Loading/LoadingHandler.h"
#include "sdk/Streak/Scripts/Loader/StreakPointAnimationLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimation.h"

namespace app::scenes {

using Constants::Events;
using Constants::Scenes;
using platform::navigation::SceneLoader;
using VantorSDK::Scripts::Dashboard::PlayHandler;
using VantorSDK::Scripts::Game::ButtonManager;
using VantorSDK::Scripts::Game::GameHandler;
using VantorSDK::Scripts::Game::PlatformGameManager;
using VantorSDK::Scripts::Loading::LoadingHandler;

namespace {

// The loading screen's loaders make the scene they load the active one; those that open "loading"
// over a scene leave that scene active (its name tells the loading screen where the player comes from).
SceneLoader* Loader(const char* name, const char* scene, bool makeActive = false) {
    auto* loader = engine::GameObject::Create(name)->AddComponent<SceneLoader>();
    loader->sceneName = scene;
    loader->setLoadedSceneActive = makeActive;
    return loader;
}

void BuildLoading() {
    platform::navigation::AnimationPresets::Register({"Vantor", "Fade Out", 0.5f});
    auto* graph = engine::GameObject::Create("Navigation Graph")->AddComponent<platform::navigation::MessageGraph>();
    graph->OnMessageUnload(Events::ON_UNLOAD_DASHBOARD, {Scenes::DASHBOARD_SCENE}, Events::ON_DASHBOARD_UNLOADED)
        .OnMessageUnload(Events::ON_UNLOAD_GAME, {Scenes::GAME_SCENE, Scenes::GAME_SCENE_1}, Events::ON_GAME_UNLOADED)
        .OnMessageUnload(Events::ON_UNLOAD_WIN_SCREEN, {Scenes::WIN_SCENE}, Events::ON_WIN_SCREEN_UNLOADED);
    auto* background = engine::GameObject::Create("Splash Background");
    auto* clouds = engine::GameObject::Create("Clouds")->AddComponent<engine::Animation>();
    clouds->AddClip(engine::AnimationClip::Create("Cloud In", 1.0f), LoadingHandler::kCloudIn);
    clouds->AddClip(engine::AnimationClip::Create("Cloud Out", 1.0f), LoadingHandler::kCloudOut);
    auto* view = engine::GameObject::Create("Loading View")->AddComponent<platform::navigation::View>();
    view->category = "Loading";
    view->viewName = "Loading";
    view->SetHidePreset("Vantor", "Fade Out");
    view->deactivateGameObjectWhenHidden = true;
    auto* play = engine::GameObject::Create("Play Entry")->AddComponent<PlayHandler>();
    auto* handler = engine::GameObject::Create("Loading Handler")->AddComponent<LoadingHandler>();
    handler->GameLoader = Loader("Game Loader", Scenes::GAME_SCENE, true);
    handler->DashboardLoader = Loader("Dashboard Loader", Scenes::DASHBOARD_SCENE, true);
    handler->playHandler = play;
    handler->Background = background;
    handler->CloudAnimation = clouds;
    handler->view = view;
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
    engine::SceneManager::RegisterScene(Scenes::LOADING_SCENE, [](engine::Scene) { BuildLoading(); });
    engine::SceneManager::RegisterScene(Scenes::DASHBOARD_SCENE, [](engine::Scene) { BuildDashboard(); });
    Tessary::RegisterTemplates();
    VantorSDK::RegisterTemplates();
    engine::SceneManager::RegisterScene(Scenes::GAME_SCENE, [](engine::Scene scene) { BuildGame(scene); });
}

} // namespace app::scenes
