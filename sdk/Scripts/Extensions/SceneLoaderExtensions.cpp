/*
 * Finds the loader's scene by name and either starts the load at once or unloads the loaded scene
 * first and starts the load from the unload's completion handler.
 */
#include "sdk/Scripts/Extensions/SceneLoaderExtensions.h"

#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Extensions {

using Logging::ULog;
using platform::navigation::SceneLoader;

namespace {
engine::Scene FindScene(const SceneLoader& loader) {
    switch (loader.loadBy) {
    case SceneLoader::LoadBy::SceneName: return engine::SceneManager::GetSceneByName(loader.sceneName);
    case SceneLoader::LoadBy::BuildIndex:
        // Both cases end in a lookup by name.
        return engine::SceneManager::GetSceneByName(engine::SceneManager::GetSceneNameByBuildIndex(loader.buildIndex));
    }
    throw rt::ArgumentOutOfRangeException("loadBy");
}
} // namespace

void SceneLoaderExtensions::LoadSceneAsyncUnique(SceneLoader& loader, bool& mustUnloadFirst) {
    const engine::Scene scene = FindScene(loader);
    mustUnloadFirst = scene.IsValid() && scene.isLoaded();
    if (!mustUnloadFirst) {
        loader.LoadSceneAsync();
        return;
    }
    const std::string name = scene.name();
    ULog::Log("unload " + name + " and schedule reload");
    auto unload = engine::SceneManager::UnloadSceneAsync(scene);
    // With no operation there is no completion to wait for, so the load starts now;
    // mustUnloadFirst stays true.
    if (!unload) {
        loader.LoadSceneAsync();
        return;
    }
    // The handler can run after this method returns, so it owns a copy of the name and tests its
    // Ref.
    unload->completed += engine::AsyncOperation::Handler([self = engine::Ref<SceneLoader>(&loader), name](engine::AsyncOperation&) {
        ULog::Log("finished unload of " + name + ", triggering loader");
        if (self) self->LoadSceneAsync();
    });
}

} // namespace VantorSDK::Scripts::Extensions
