#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace engine {

// --- the engine's side -------------------------------------------------------------------------------

detail::SceneData* Engine::NewScene(const std::string& name, const std::string& path, int buildIndex) {
    auto* scene = new detail::SceneData;
    scene->handle = _nextSceneHandle++;
    scene->name = name;
    scene->path = path;
    scene->buildIndex = buildIndex;
    return scene;
}

detail::SceneData* Engine::FindScene(int handle) const {
    if (handle == 0) return nullptr;
    for (auto& s : _scenes)
        if (s->handle == handle) return s.get();
    if (_persistent && _persistent->handle == handle) return _persistent.get();
    for (auto& s : _unloadedScenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

detail::SceneData* Engine::FindSceneByName(const std::string& name) const {
    for (auto& s : _scenes)
        if (s->name == name) return s.get();
    return nullptr;
}

detail::SceneData* Engine::PersistentScene() {
    if (!_persistent) {
        _persistent.reset(NewScene(SceneManager::kPersistentSceneName, SceneManager::kPersistentSceneName, -1));
        _persistent->isLoaded = true;
    }
    return _persistent.get();
}

std::vector<GameObject*> Engine::LoadedRootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& s : _scenes) roots.insert(roots.end(), s->roots.begin(), s->roots.end());
    if (_persistent) roots.insert(roots.end(), _persistent->roots.begin(), _persistent->roots.end());
    return roots;
}

void Engine::RegisterScene(const std::string& name, SceneManager::Builder builder) {
    if (name.empty()) throw rt::ArgumentException("A scene needs a name.", "name");
    if (!_sceneBuildIndex.count(name)) {
        int index = static_cast<int>(_sceneBuildIndex.size());
        _sceneBuildIndex[name] = index;
    }
    _sceneBuilders[name] = std::move(builder);
}

std::string Engine::SceneNameByBuildIndex(int buildIndex) const {
    for (const auto& [name, index] : _sceneBuildIndex)
        if (index == buildIndex && _sceneBuilders.count(name)) return name;
    return {};
}

void Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    detail::AssertMainThread("LoadScene");
    auto it = _sceneBuilders.find(name);
    if (it == _sceneBuilders.end()) {
        Console::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return;
    }
    auto builder = it->second;
    if (mode == LoadSceneMode::Single) {
        while (!_scenes.empty()) UnloadSceneNow(_scenes.front().get());
    }
    _scenes.push_back(std::unique_ptr<detail::SceneData>(NewScene(name, "Scenes/" + name, _sceneBuildIndex[name])));
    auto* scene = _scenes.back().get();
    Scene previousActive = _activeScene ? Scene(_activeScene->handle) : Scene();
    if (mode == LoadSceneMode::Single || !_activeScene) _activeScene = scene;

    auto* previousTarget = _buildTarget;
    _buildTarget = scene;
    BeginDeferredWake();
    try {
        if (builder) builder(Scene(scene->handle));
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "builder of scene " + name);
    }
    _buildTarget = previousTarget;
    scene->isLoaded = true;
    int handle = scene->handle;
    EndDeferredWake();
    if (!FindScene(handle) || !FindScene(handle)->isLoaded) return; // unloaded by its own wakes

    try {
        if (_activeScene == scene && !(previousActive == Scene(handle)))
            activeSceneChanged.Raise(previousActive, Scene(handle));
        sceneLoaded.Raise(Scene(handle), mode);
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "SceneManager.sceneLoaded");
    }
}

void Engine::RequestSceneLoad(const std::string& name, LoadSceneMode mode) {
    if (_inFrame)
        _pendingLoads.push_back({name, mode});
    else
        LoadSceneNow(name, mode);
}

void Engine::UnloadSceneNow(detail::SceneData* scene) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (it == _scenes.end()) return;
    auto roots = scene->roots;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) DestroyImmediate(*r);
    // The wakes and destroys above may have changed the list.
    it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (it == _scenes.end()) return;
    scene->isLoaded = false;
    _unloadedScenes.push_back(std::move(*it));
    _scenes.erase(it);
    Scene unloaded(scene->handle);
    if (_activeScene == scene) {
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

bool Engine::SetActiveScene(detail::SceneData* scene) {
    if (!scene || !scene->isLoaded || scene == _persistent.get()) return false;
    if (scene == _activeScene) return true;
    Scene previous = _activeScene ? Scene(_activeScene->handle) : Scene();
    _activeScene = scene;
    try {
        activeSceneChanged.Raise(previous, Scene(scene->handle));
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "SceneManager.activeSceneChanged");
    }
    return true;
}

// --- asynchronous loads and unloads ------------------------------------------------------------------

namespace {
class SceneLoadOperation final : public AsyncOperation {
public:
    SceneLoadOperation(std::string name, LoadSceneMode mode) : _name(std::move(name)), _mode(mode) {}
    bool Advance() override {
        SetProgress(0.9f);
        if (!allowSceneActivation()) return false;
        Engine::Current().LoadSceneNow(_name, _mode);
        return true;
    }

private:
    std::string _name;
    LoadSceneMode _mode;
};

class SceneUnloadOperation final : public AsyncOperation {
public:
    explicit SceneUnloadOperation(int handle) : _handle(handle) {}
    bool Advance() override {
        auto& engine = Engine::Current();
        if (auto* scene = engine.FindScene(_handle); scene && scene->isLoaded) engine.UnloadSceneNow(scene);
        return true;
    }

private:
    int _handle;
};
} // namespace

// --- facade ------------------------------------------------------------------------------------------

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    Engine::Current().RegisterScene(name, std::move(builder));
}

bool SceneManager::IsSceneRegistered(const std::string& name) { return Engine::Current().IsSceneRegistered(name); }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine::Current().RequestSceneLoad(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto& engine = Engine::Current();
    if (!engine.IsSceneRegistered(name)) {
        Console::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>(name, mode);
    engine.StartOperation(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto name = GetSceneNameByBuildIndex(buildIndex);
    if (name.empty()) {
        Console::LogError("Scene with build index " + std::to_string(buildIndex) +
                          " couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    return LoadSceneAsync(name, mode);
}

std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
    return Engine::Current().SceneNameByBuildIndex(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto* scene = Engine::Current().FindSceneByName(name);
    if (!scene) {
        Console::LogError("Scene '" + name + "' cannot be unloaded because it is not loaded.");
        return nullptr;
    }
    return UnloadSceneAsync(Scene(scene->handle));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto& engine = Engine::Current();
    auto* data = engine.FindScene(scene.handle());
    if (!data || !data->isLoaded || data == engine.PersistentScene()) {
        Console::LogError("Scene '" + (data ? data->name : std::string()) + "' cannot be unloaded because it is not a loaded scene.");
        return nullptr;
    }
    if (engine.LoadedScenes().size() <= 1) {
        Console::LogError("Unloading the last loaded scene '" + data->name + "' is not supported.");
        return nullptr;
    }
    auto op = std::make_shared<SceneUnloadOperation>(data->handle);
    engine.StartOperation(op);
    return op;
}

Scene SceneManager::GetActiveScene() {
    auto* scene = Engine::Current().ActiveScene();
    return scene ? Scene(scene->handle) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto& engine = Engine::Current();
    return engine.SetActiveScene(engine.FindScene(scene.handle()));
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    auto* scene = Engine::Current().FindSceneByName(name);
    return scene ? Scene(scene->handle) : Scene();
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().LoadedScenes().size()); }

Scene SceneManager::GetSceneAt(int index) {
    auto& scenes = Engine::Current().LoadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) throw rt::ArgumentOutOfRangeException("index");
    return Scene(scenes[static_cast<size_t>(index)]->handle);
}

Scene SceneManager::PersistentScene() { return Scene(Engine::Current().PersistentScene()->handle); }

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene scene) {
    auto& engine = Engine::Current();
    auto* data = engine.FindScene(scene.handle());
    if (!object || !data || !data->isLoaded) {
        Console::LogError("MoveGameObjectToScene needs an object and a loaded scene.");
        return;
    }
    engine.MoveToScene(object, data);
}

rt::Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Engine::Current().sceneLoaded; }
rt::Event<Scene>& SceneManager::sceneUnloaded() { return Engine::Current().sceneUnloaded; }
rt::Event<Scene, Scene>& SceneManager::activeSceneChanged() { return Engine::Current().activeSceneChanged; }

// --- Scene -------------------------------------------------------------------------------------------

namespace {
detail::SceneData* DataOf(int handle) {
    auto* engine = Engine::TryCurrent();
    return engine ? engine->FindScene(handle) : nullptr;
}
} // namespace

bool Scene::IsValid() const {
    auto* data = DataOf(_handle);
    return data && data->isLoaded;
}
std::string Scene::name() const {
    auto* data = DataOf(_handle);
    return data ? data->name : std::string();
}
std::string Scene::path() const {
    auto* data = DataOf(_handle);
    return data ? data->path : std::string();
}
int Scene::buildIndex() const {
    auto* data = DataOf(_handle);
    return data ? data->buildIndex : -1;
}
bool Scene::isLoaded() const { return IsValid(); }
int Scene::rootCount() const {
    auto* data = DataOf(_handle);
    return data && data->isLoaded ? static_cast<int>(data->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* data = DataOf(_handle);
    return data && data->isLoaded ? data->roots : std::vector<GameObject*>{};
}

} // namespace engine
