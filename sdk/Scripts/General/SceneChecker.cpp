/*
 * Tells which of the known scenes are open by walking the open scenes and comparing names, then
 * asking the match whether it has loaded.
 */
#include "sdk/Scripts/General/SceneChecker.h"

#include "engine/SceneManager.h"
#include "sdk/Scripts/Constants/Scenes.h"

namespace VantorSDK::Scripts::Loading {

using Constants::Scenes;

bool SceneChecker::GetScene(const std::string& name, engine::Scene& scene) {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        auto candidate = engine::SceneManager::GetSceneAt(i);
        if (candidate.name() == name) {
            scene = candidate;
            return true;
        }
    }
    scene = engine::Scene();
    return false;
}

bool SceneChecker::SceneLoaded(const std::string& name) {
    engine::Scene scene;
    // A scene can be in the list without being loaded, so finding it is not enough.
    return GetScene(name, scene) && scene.isLoaded();
}

bool SceneChecker::IsInGameScene() { return SceneLoaded(Scenes::GAME_SCENE) || SceneLoaded(Scenes::GAME_SCENE_1); }
bool SceneChecker::IsInDashboard() { return SceneLoaded(Scenes::DASHBOARD_SCENE); }
bool SceneChecker::IsLoading() { return SceneLoaded(Scenes::LOADING_SCENE); }

bool SceneChecker::IsSplash() {
    auto active = engine::SceneManager::GetActiveScene();
    // IsValid comes first, so a missing active scene is not taken for an unnamed one.
    return (active.IsValid() && active.name().empty()) || SceneLoaded(Scenes::SPLASH_SCENE);
}

} // namespace VantorSDK::Scripts::Loading
