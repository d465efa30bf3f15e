/*
 * Sets the scene loader on the same object to load by name and gives it the name for the chosen
 * scene. Without a loader it only logs its creation.
 */
#include "sdk/Scripts/Helper/Components/SceneLoadingHelper.h"

#include "platform/navigation/SceneLoader.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Helper::Components {

void SceneLoadingHelper::Awake() {
    Logging::ULog::Log("SceneLoadingHelper: created on " + gameObject()->name());
    auto* loader = GetComponent<platform::navigation::SceneLoader>();
    if (!loader) return;
    loader->loadBy = platform::navigation::SceneLoader::LoadBy::SceneName;
    switch (scene) {
    case Scene::Dashboard: loader->sceneName = "dashboard"; break;
    case Scene::Game: loader->sceneName = "game"; break;
    // A stored value outside the enum leaves the name empty.
    default: loader->sceneName.clear(); break;
    }
}

} // namespace VantorSDK::Scripts::Helper::Components
