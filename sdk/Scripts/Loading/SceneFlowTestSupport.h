#pragma once
// The scenes of the flow between the dashboard and the game, as small test stand-ins of what the
// program's scene set-up places in them: "loading" with its handler, clouds, background, view, loaders,
// play entry and the navigation graph; "dashboard" with a marker object; "game" and "game1" with the
// lifecycle contract; "splash" and "win-screen" empty.
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "platform/navigation/AnimationPresets.h"
#include "platform/navigation/MessageGraph.h"
#include "platform/navigation/SceneLoader.h"
#include "platform/navigation/View.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Game/PlatformGameManager.h"
#include "sdk/Scripts/Loading/LoadingHandler.h"


namespace VantorSDK::Scripts::Loading::testing {

struct SceneFlowOptions {
    bool delayIsAfterTransitionIn = false;
};

// The loading screen's loaders make the scene they load the active one; those that open "loading"
// over a scene leave that scene active.
inline platform::navigation::SceneLoader* AddLoader(const char* name, const char* scene, bool makeActive) {
    auto* loader = engine::GameObject::Create(name)->AddComponent<platform::navigation::SceneLoader>();
    loader->sceneName = scene;
    loader->setLoadedSceneActive = makeActive;
    return loader;
}

inline void RegisterSceneFlow(SceneFlowOptions options = {}) {
    engine::SceneManager::RegisterScene("splash", [](engine::Scene) {});
    engine::SceneManager::RegisterScene("loading", [options](engine::Scene) {
        auto* graph = engine::GameObject::Create("Navigation Graph")->AddComponent<platform::navigation::MessageGraph>();
        graph->OnMessageUnload("OnUnloadDashboard", {"dashboard"}, "OnDashboardUnloaded")
            .OnMessageUnload("OnUnloadGame", {"game", "game1"}, "OnGameUnloaded")
            .OnMessageUnload("OnUnloadWinScreen", {"win-screen"}, "OnWinScreenUnloaded");
        auto* background = engine::GameObject::Create("Splash Background");
        auto* clouds = engine::GameObject::Create("Clouds")->AddComponent<engine::Animation>();
        clouds->AddClip(engine::AnimationClip::Create("cloud in", 1.0f), LoadingHandler::kCloudIn);
        clouds->AddClip(engine::AnimationClip::Create("cloud out", 1.0f), LoadingHandler::kCloudOut);
        platform::navigation::AnimationPresets::Register({"Loading", "Fade Out", 0.5f});
        auto* view = engine::GameObject::Create("Loading View")->AddComponent<platform::navigation::View>();
        view->category = "Loading";
        view->viewName = "Loading";
        view->SetHidePreset("Loading", "Fade Out");
        auto* play = engine::GameObject::Create("Play Entry")->AddComponent<Dashboard::PlayHandler>();
        auto* handler = engine::GameObject::Create("Loading Handler")->AddComponent<LoadingHandler>();
        handler->GameLoader = AddLoader("Game Loader", "game", true);
        handler->DashboardLoader = AddLoader("Dashboard Loader", "dashboard", true);
        handler->playHandler = play;
        handler->Background = background;
        handler->CloudAnimation = clouds;
        handler->view = view;
        handler->_delayIsAfterTransitionIn = options.delayIsAfterTransitionIn;
    });
    engine::SceneManager::RegisterScene("dashboard", [](engine::Scene) { engine::GameObject::Create("Dashboard Hub"); });
    for (const char* game : {"game", "game1"}) {
        engine::SceneManager::RegisterScene(game, [](engine::Scene) {
            engine::GameObject::Create("Lifecycle")->AddComponent<Game::PlatformGameManager>();
        });
    }
    engine::SceneManager::RegisterScene("win-screen", [](engine::Scene) {});
}

} // namespace VantorSDK::Scripts::Loading::testing
