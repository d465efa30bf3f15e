/*
 * Puts together the objects of the loading scene in code and gives the scene manager a callback
 * that builds them. The parts are created first and the handler last, because the handler is given
 * plain pointers to the play entry, background, clouds and view. Those pointers are assigned after
 * AddComponent has returned, so nothing that runs during that call can rely on them.
 */
#include "sdk/Scripts/Loading/LoadingScene.h"

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "platform/navigation/AnimationPresets.h"
#include "platform/navigation/MessageGraph.h"
#include "platform/navigation/SceneLoader.h"
#include "platform/navigation/View.h"
#include "sdk/Scripts/Constants/Events.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Loading/LoadingHandler.h"

namespace VantorSDK::Scripts::Loading {

namespace {

using ::Constants::Events;
using ::Constants::Scenes;
using platform::navigation::SceneLoader;

// The loading screen's loaders make the scene they load the active one; those that open "loading"
// over a scene leave that scene active (its name tells the loading screen where the player comes from).
SceneLoader* Loader(const char* name, const char* scene, bool makeActive) {
    // The loader sits on a game object of its own; name labels that object, while scene decides
    // what is loaded.
    auto* loader = engine::GameObject::Create(name)->AddComponent<SceneLoader>();
    loader->sceneName = scene;
    loader->setLoadedSceneActive = makeActive;
    return loader;
}

} // namespace

LoadingHandler* BuildLoadingScene() {
    // SetHidePreset below refers to this preset by the same two strings, so a change to either one
    // has to be made in both places.
    platform::navigation::AnimationPresets::Register({"Vantor", "Fade Out", 0.5f});
    auto* graph = engine::GameObject::Create("Navigation Graph")->AddComponent<platform::navigation::MessageGraph>();
    // Each entry ties an unload request to its scenes and to the message that reports the end. The
    // game entry lists two scenes, so one request covers both.
    graph->OnMessageUnload(Events::ON_UNLOAD_DASHBOARD, {Scenes::DASHBOARD_SCENE}, Events::ON_DASHBOARD_UNLOADED)
        .OnMessageUnload(Events::ON_UNLOAD_GAME, {Scenes::GAME_SCENE, Scenes::GAME_SCENE_1}, Events::ON_GAME_UNLOADED)
        .OnMessageUnload(Events::ON_UNLOAD_WIN_SCREEN, {Scenes::WIN_SCENE}, Events::ON_WIN_SCREEN_UNLOADED);
    auto* background = engine::GameObject::Create("Splash Background");
    auto* clouds = engine::GameObject::Create("Clouds")->AddComponent<engine::Animation>();
    // The second argument comes from LoadingHandler's own constants, so the scene and the handler
    // cannot drift apart in how they name a clip.
    clouds->AddClip(engine::AnimationClip::Create("Cloud In", 1.0f), LoadingHandler::kCloudIn);
    clouds->AddClip(engine::AnimationClip::Create("Cloud Out", 1.0f), LoadingHandler::kCloudOut);
    auto* view = engine::GameObject::Create("Loading View")->AddComponent<platform::navigation::View>();
    view->category = "Loading";
    view->viewName = "Loading";
    view->SetHidePreset("Vantor", "Fade Out");
    view->deactivateGameObjectWhenHidden = true;
    auto* play = engine::GameObject::Create("Play Entry")->AddComponent<Dashboard::PlayHandler>();
    auto* handler = engine::GameObject::Create("Loading Handler")->AddComponent<LoadingHandler>();
    // The game loader starts out with GAME_SCENE, although the graph above can unload GAME_SCENE_1
    // as well.
    handler->GameLoader = Loader("Game Loader", Scenes::GAME_SCENE, true);
    handler->DashboardLoader = Loader("Dashboard Loader", Scenes::DASHBOARD_SCENE, true);
    handler->playHandler = play;
    handler->Background = background;
    handler->CloudAnimation = clouds;
    handler->view = view;
    return handler;
}

void RegisterLoadingScene() {
    // Registering builds nothing yet: the objects are created when the callback runs. The returned
    // handler is dropped here.
    engine::SceneManager::RegisterScene(::Constants::Scenes::LOADING_SCENE, [](engine::Scene) { BuildLoadingScene(); });
}

} // namespace VantorSDK::Scripts::Loading
