/*
 * Forwards static scene calls to the SceneRegistry of the current engine and wraps the SceneData
 * it returns in Scene handles. Synchronous requests go straight to the registry. Asynchronous ones
 * check their input first, then start an AsyncOperation that does its work when the engine
 * advances it. The Scene getters at the end look their number up in the registry again on each
 * call, so a handle holds no pointer that could dangle.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/Hierarchy.h"
#include "engine/SceneRegistry.h"
#include "engine/Transform.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace engine {

// --- asynchronous loads and unloads ------------------------------------------------------------------

namespace {
// Stays at progress 0.9 until activation is allowed, then does the whole load inside a single
// Advance. While Advance returns false the scene does not exist yet, so GetSceneByName cannot find
// it.
class SceneLoadOperation final : public AsyncOperation {
public:
    SceneLoadOperation(std::string name, LoadSceneMode mode) : _name(std::move(name)), _mode(mode) {}
    bool Advance() override {
        SetProgress(0.9f);
        if (!allowSceneActivation()) return false;
        Engine::Current().scenes(detail::Key()).LoadSceneNow(_name, _mode);
        return true;
    }

private:
    std::string _name;
    LoadSceneMode _mode;
};

// Keeps the handle rather than a SceneData pointer, because the scene may already be gone when the
// operation is advanced.
class SceneUnloadOperation final : public AsyncOperation {
public:
    explicit SceneUnloadOperation(int handle) : _handle(handle) {}
    bool Advance() override {
        auto& scenes = Engine::Current().scenes(detail::Key());
        // FindScene also returns unloaded scenes, so isLoaded decides. A scene unloaded in the
        // meantime just completes the operation.
        if (auto* scene = scenes.FindScene(_handle); scene && scene->isLoaded) scenes.UnloadSceneNow(scene);
        return true;
    }

private:
    int _handle;
};
} // namespace

// --- facade ------------------------------------------------------------------------------------------

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    Engine::Current().scenes(detail::Key()).RegisterScene(name, std::move(builder));
}

bool SceneManager::IsSceneRegistered(const std::string& name) { return Engine::Current().scenes(detail::Key()).IsSceneRegistered(name); }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine::Current().scenes(detail::Key()).RequestSceneLoad(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto& engine = Engine::Current();
    // Checked before the operation is made, so the caller gets null at once instead of an
    // operation that would load nothing.
    if (!engine.scenes(detail::Key()).IsSceneRegistered(name)) {
        Console::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>(name, mode);
    engine.StartOperation(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto name = GetSceneNameByBuildIndex(buildIndex);
    // An empty name can only mean "not found", because RegisterScene refuses empty names. With
    // three scenes registered, index 3 ends here.
    if (name.empty()) {
        Console::LogError("Scene with build index " + std::to_string(buildIndex) +
                          " couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    return LoadSceneAsync(name, mode);
}

std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
    return Engine::Current().scenes(detail::Key()).SceneNameByBuildIndex(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    // Searches the loaded scenes in load order, so if one name is loaded twice the earlier one is
    // unloaded. The persistent scene is not found this way.
    auto* scene = Engine::Current().scenes(detail::Key()).FindSceneByName(name);
    if (!scene) {
        Console::LogError("Scene '" + name + "' cannot be unloaded because it is not loaded.");
        return nullptr;
    }
    return UnloadSceneAsync(Scene(scene->handle));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto& engine = Engine::Current();
    auto& scenes = engine.scenes(detail::Key());
    auto* data = scenes.FindScene(scene.handle());
    // FindScene can return null, an unloaded scene or the persistent scene, and each is refused.
    // The persistent scene counts as loaded, so it needs its own comparison.
    if (!data || !data->isLoaded || data == scenes.PersistentScene()) {
        Console::LogError("Scene '" + (data ? data->name : std::string()) + "' cannot be unloaded because it is not a loaded scene.");
        return nullptr;
    }
    // The persistent scene is not in this list. With "splash" and "overlay" loaded the size is 2
    // and either may go; with "splash" alone it is 1 and the request is refused.
    if (scenes.LoadedScenes().size() <= 1) {
        Console::LogError("Unloading the last loaded scene '" + data->name + "' is not supported.");
        return nullptr;
    }
    auto op = std::make_shared<SceneUnloadOperation>(data->handle);
    engine.StartOperation(op);
    return op;
}

Scene SceneManager::GetActiveScene() {
    auto* scene = Engine::Current().scenes(detail::Key()).ActiveScene();
    // A default Scene has handle 0, which no scene is ever given, so it reads as invalid.
    return scene ? Scene(scene->handle) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto& scenes = Engine::Current().scenes(detail::Key());
    // An unknown handle becomes null here, which the registry answers with false.
    return scenes.SetActiveScene(scenes.FindScene(scene.handle()));
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    auto* scene = Engine::Current().scenes(detail::Key()).FindSceneByName(name);
    return scene ? Scene(scene->handle) : Scene();
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().scenes(detail::Key()).LoadedScenes().size()); }

Scene SceneManager::GetSceneAt(int index) {
    auto& scenes = Engine::Current().scenes(detail::Key()).LoadedScenes();
    // Valid indices run from 0 to sceneCount() - 1, in load order.
    if (index < 0 || index >= static_cast<int>(scenes.size())) throw rt::ArgumentOutOfRangeException("index");
    return Scene(scenes[static_cast<size_t>(index)]->handle);
}

Scene SceneManager::PersistentScene() { return Scene(Engine::Current().scenes(detail::Key()).PersistentScene()->handle); }

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene scene) {
    auto& engine = Engine::Current();
    auto* data = engine.scenes(detail::Key()).FindScene(scene.handle());
    // The persistent scene passes this test as a target. A scene whose builder is still running
    // does not, as isLoaded is set only afterwards.
    if (!object || !data || !data->isLoaded) {
        Console::LogError("MoveGameObjectToScene needs an object and a loaded scene.");
        return;
    }
    engine.hierarchy(detail::Key()).MoveToScene(object, data);
}

// These references point into the current engine's registry, so a handler added here belongs to
// that engine.
rt::Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Engine::Current().scenes(detail::Key()).sceneLoaded; }
rt::Event<Scene>& SceneManager::sceneUnloaded() { return Engine::Current().scenes(detail::Key()).sceneUnloaded; }
rt::Event<Scene, Scene>& SceneManager::activeSceneChanged() { return Engine::Current().scenes(detail::Key()).activeSceneChanged; }

// --- Scene -------------------------------------------------------------------------------------------

namespace {
// Uses TryCurrent so that a Scene can still be queried when there is no engine; it then reads as
// an unknown handle.
detail::SceneData* DataOf(int handle) {
    auto* engine = Engine::TryCurrent();
    return engine ? engine->scenes(detail::Key()).FindScene(handle) : nullptr;
}
} // namespace

bool Scene::IsValid() const {
    auto* data = DataOf(_handle);
    return data && data->isLoaded;
}
// Tests only for data, not isLoaded, so an unloaded scene still gives its name. Handlers of
// sceneUnloaded depend on this.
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
// Returns a copy of the list, so the caller may create or destroy roots while walking it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* data = DataOf(_handle);
    return data && data->isLoaded ? data->roots : std::vector<GameObject*>{};
}

} // namespace engine
