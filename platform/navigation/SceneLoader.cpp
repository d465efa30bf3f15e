/*
 * Resolves the scene's name, refuses an unregistered one and starts the engine's load. The rest
 * happens in the operation's completion handler, which first activates the scene if asked and then
 * raises the event.
 */
#include "platform/navigation/SceneLoader.h"

#include "engine/Console.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace platform::navigation {

std::string SceneLoader::SceneName() const {
    return loadBy == LoadBy::SceneName ? sceneName : engine::SceneManager::GetSceneNameByBuildIndex(buildIndex);
}

bool SceneLoader::LoadSceneAsync() {
    const std::string name = SceneName();
    if (name.empty() || !engine::SceneManager::IsSceneRegistered(name)) {
        engine::Console::LogError(loadBy == LoadBy::SceneName
                                      ? "SceneLoader: no scene named '" + name + "' to load"
                                      : "SceneLoader: no scene with build index " + std::to_string(buildIndex) + " to load",
                                  this);
        return false;
    }
    auto operation = engine::SceneManager::LoadSceneAsync(name, loadMode);
    if (!operation) return false;
    ++_loads;
    // A further call during a load replaces this, so IsLoading and Progress follow the latest
    // load; the earlier one still completes through its own handler.
    _operation = operation;
    // Copied now, so changing the field during the load does not affect it, and the handler can
    // activate the scene without the loader.
    const bool makeActive = setLoadedSceneActive;
    operation->completed += engine::AsyncOperation::Handler(
        [self = engine::Ref<SceneLoader>(this), name, makeActive](engine::AsyncOperation&) {
            if (makeActive) {
                // The newest scene of that name: the one this load made.
                engine::Scene loaded;
                // Runs to the end without stopping at a match: with the name at indices 1 and 3,
                // the scene at 3 is taken.
                for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
                    if (auto scene = engine::SceneManager::GetSceneAt(i); scene.name() == name) loaded = scene;
                if (loaded.IsValid()) engine::SceneManager::SetActiveScene(loaded);
            }
            if (self) self->sceneLoaded.Raise(name);
        });
    return true;
}

} // namespace platform::navigation
