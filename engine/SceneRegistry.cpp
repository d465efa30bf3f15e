/*
 * Owns the scene data and carries out loads and unloads, raising the scene events as it goes. A
 * load adds the scene to _scenes, makes it the build target while its builder runs, then lets its
 * objects wake. An unload destroys the roots and moves the data to _unloadedScenes, so old handles
 * still resolve. Loads requested during a frame wait in _pendingLoads until StepSceneLoads runs
 * them.
 */
#include "engine/SceneRegistry.h"

#include "engine/Console.h"
#include "engine/Destruction.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/Lifecycle.h"

#include <algorithm>

namespace engine {

// The caller must take ownership of the returned pointer. Handles count up from 1 and are not
// reused, which leaves 0 to mean "no scene".
detail::SceneData* SceneRegistry::NewScene(const std::string& name, const std::string& path, int buildIndex) {
    auto* scene = new detail::SceneData;
    scene->handle = _nextSceneHandle++;
    scene->name = name;
    scene->path = path;
    scene->buildIndex = buildIndex;
    return scene;
}

detail::SceneData* SceneRegistry::FindScene(int handle) const {
    if (handle == 0) return nullptr;
    for (auto& s : _scenes)
        if (s->handle == handle) return s.get();
    if (_persistent && _persistent->handle == handle) return _persistent.get();
    for (auto& s : _unloadedScenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

detail::SceneData* SceneRegistry::FindSceneByName(const std::string& name) const {
    for (auto& s : _scenes)
        if (s->name == name) return s.get();
    return nullptr;
}

detail::SceneData* SceneRegistry::PersistentScene() {
    if (!_persistent) {
        _persistent.reset(NewScene(SceneManager::kPersistentSceneName, SceneManager::kPersistentSceneName, -1));
        _persistent->isLoaded = true;
    }
    return _persistent.get();
}

std::vector<GameObject*> SceneRegistry::LoadedRootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& s : _scenes) roots.insert(roots.end(), s->roots.begin(), s->roots.end());
    if (_persistent) roots.insert(roots.end(), _persistent->roots.begin(), _persistent->roots.end());
    return roots;
}

void SceneRegistry::RegisterScene(const std::string& name, SceneManager::Builder builder) {
    if (name.empty()) throw rt::ArgumentException("A scene needs a name.", "name");
    // Registering a name again replaces the builder but keeps the index. The size before the
    // insert is the new index, so the first scene gets 0.
    if (!_sceneBuildIndex.count(name)) {
        int index = static_cast<int>(_sceneBuildIndex.size());
        _sceneBuildIndex[name] = index;
    }
    _sceneBuilders[name] = std::move(builder);
}

std::string SceneRegistry::SceneNameByBuildIndex(int buildIndex) const {
    // The map is sorted by name, not by index, so the index has to be searched for.
    for (const auto& [name, index] : _sceneBuildIndex)
        if (index == buildIndex && _sceneBuilders.count(name)) return name;
    return {};
}

void SceneRegistry::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    detail::AssertMainThread("LoadScene");
    auto it = _sceneBuilders.find(name);
    if (it == _sceneBuilders.end()) {
        Console::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return;
    }
    // A copy, so that callbacks which register this name again cannot replace the function while
    // it is in use.
    auto builder = it->second;
    // Unloads from the front. With A and B loaded and A active, removing A makes B active for a
    // moment and raises activeSceneChanged; removing B leaves no active scene.
    if (mode == LoadSceneMode::Single) {
        while (!_scenes.empty()) UnloadSceneNow(_scenes.front().get());
    }
    // Added before the builder runs, so the handle passed to the builder can already be found.
    _scenes.push_back(std::unique_ptr<detail::SceneData>(NewScene(name, "Scenes/" + name, _sceneBuildIndex[name])));
    auto* scene = _scenes.back().get();
    Scene previousActive = _activeScene ? Scene(_activeScene->handle) : Scene();
    if (mode == LoadSceneMode::Single || !_activeScene) _activeScene = scene;

    // Saved and restored so that a load nested inside a builder hands new roots back to the outer
    // scene afterwards.
    auto* previousTarget = _buildTarget;
    _buildTarget = scene;
    _engine.lifecycle(detail::Key()).BeginDeferredWake();
    // A failing builder is logged and the load goes on with what was built. An escaping exception
    // would leave the build target set and the deferred wakes never ended.
    try {
        if (builder) builder(Scene(scene->handle));
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "builder of scene " + name);
    }
    _buildTarget = previousTarget;
    // Set before the wakes run, so an Awake sees its own scene as loaded.
    scene->isLoaded = true;
    int handle = scene->handle;
    _engine.lifecycle(detail::Key()).EndDeferredWake();
    if (!FindScene(handle) || !FindScene(handle)->isLoaded) return; // unloaded by its own wakes

    try {
        // An additive load normally leaves the active scene alone and skips this event.
        if (_activeScene == scene && !(previousActive == Scene(handle)))
            activeSceneChanged.Raise(previousActive, Scene(handle));
        sceneLoaded.Raise(Scene(handle), mode);
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "SceneManager.sceneLoaded");
    }
}

void SceneRegistry::RequestSceneLoad(const std::string& name, LoadSceneMode mode) {
    if (_engine.InFrame())
        _pendingLoads.push_back({name, mode});
    else
        LoadSceneNow(name, mode);
}

void SceneRegistry::UnloadSceneNow(detail::SceneData* scene) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (it == _scenes.end()) return;
    // Destroying a root changes the scene's own list, so a copy is walked, last root first.
    auto roots = scene->roots;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) _engine.destruction(detail::Key()).DestroyImmediate(*r);
    // The wakes and destroys above may have changed the list.
    it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
    // A callback may have unloaded this scene already; stopping here avoids raising its events
    // twice.
    if (it == _scenes.end()) return;
    scene->isLoaded = false;
    // Moving the unique_ptr keeps the SceneData at the same address, so scene stays usable below.
    _unloadedScenes.push_back(std::move(*it));
    _scenes.erase(it);
    Scene unloaded(scene->handle);
    if (_activeScene == scene) {
        // The earliest loaded scene left takes over. If none is left, activeSceneChanged is not
        // raised.
        _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
        if (_activeScene) {
            try {
                activeSceneChanged.Raise(unloaded, Scene(_activeScene->handle));
            } catch (...) {
                Console::LogException(std::current_exception(), nullptr, "SceneManager.activeSceneChanged");
            }
        }
    }
    try {
        sceneUnloaded.Raise(unloaded);
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "SceneManager.sceneUnloaded");
    }
}

bool SceneRegistry::SetActiveScene(detail::SceneData* scene) {
    // The persistent scene is loaded but can never be made active.
    if (!scene || !scene->isLoaded || scene == _persistent.get()) return false;
    if (scene == _activeScene) return true;
    Scene previous = _activeScene ? Scene(_activeScene->handle) : Scene();
    // Changed before the event, so handlers already see the new active scene.
    _activeScene = scene;
    try {
        activeSceneChanged.Raise(previous, Scene(scene->handle));
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "SceneManager.activeSceneChanged");
    }
    return true;
}

detail::SceneData* SceneRegistry::SceneForNewRoot() {
    if (_buildTarget) return _buildTarget;
    if (!_activeScene) {
        // This scene has no builder and does not pass through LoadSceneNow, so it is marked loaded
        // by hand and raises no sceneLoaded.
        _scenes.push_back(std::unique_ptr<detail::SceneData>(NewScene("Untitled", "", -1)));
        _activeScene = _scenes.back().get();
        _activeScene->isLoaded = true;
    }
    return _activeScene;
}

void SceneRegistry::DestroyAllObjects() {
    while (!_scenes.empty()) {
        auto* scene = _scenes.back().get();
        auto roots = scene->roots;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) _engine.destruction(detail::Key()).DestroyImmediate(*it);
        _scenes.pop_back();
    }
    // Comes last, so persistent objects are still there while the other scenes' OnDestroy
    // callbacks run.
    if (_persistent) {
        auto roots = _persistent->roots;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) _engine.destruction(detail::Key()).DestroyImmediate(*it);
    }
}

void SceneRegistry::StepSceneLoads() {
    while (!_pendingLoads.empty()) {
        // The batch is moved out because a load may queue further loads while it runs. Those land
        // in the emptied list, and the outer loop picks them up in the same step.
        auto loads = std::move(_pendingLoads);
        _pendingLoads.clear();
        for (auto& load : loads) LoadSceneNow(load.name, load.mode);
    }
}

} // namespace engine
