#pragma once
// The scenes of one engine: the registered builders with their build indices, the loaded scenes, the
// persistent scene, the active scene, loads and unloads, and the frame system that runs the synchronous
// loads asked for during a frame. Engine-internal; code uses SceneManager.
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "runtime/Event.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class SceneRegistry {
public:
    explicit SceneRegistry(Engine& engine) : _engine(engine) {}
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    // Loaded, persistent or unloaded (handles of unloaded scenes stay known, as invalid scenes).
    detail::SceneData* FindScene(int handle) const;
    // A loaded scene by name.
    detail::SceneData* FindSceneByName(const std::string& name) const;
    detail::SceneData* ActiveScene() const { return _activeScene; }
    // Made on first use.
    detail::SceneData* PersistentScene();
    const std::vector<std::unique_ptr<detail::SceneData>>& LoadedScenes() const { return _scenes; }
    // The roots of the loaded scenes, then of the persistent scene.
    std::vector<GameObject*> LoadedRootObjects() const;
    // Where a new root object goes: the scene whose builder runs, else the active scene, else a new
    // "Untitled" scene that becomes active.
    detail::SceneData* SceneForNewRoot();

    void RegisterScene(const std::string& name, SceneManager::Builder builder);
    bool IsSceneRegistered(const std::string& name) const { return _sceneBuilders.count(name) != 0; }
    // The registered scene with that build index; empty when none.
    std::string SceneNameByBuildIndex(int buildIndex) const;
    void LoadSceneNow(const std::string& name, LoadSceneMode mode);
    // At the end of the frame when asked for during one, else at once.
    void RequestSceneLoad(const std::string& name, LoadSceneMode mode);
    void UnloadSceneNow(detail::SceneData* scene);
    bool SetActiveScene(detail::SceneData* scene);
    // The end of the run: every scene's objects are destroyed with their callbacks, the persistent
    // scene's last.
    void DestroyAllObjects();

    // The frame system.
    void StepSceneLoads();

    rt::Event<Scene, LoadSceneMode> sceneLoaded;
    rt::Event<Scene> sceneUnloaded;
    rt::Event<Scene, Scene> activeSceneChanged;

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
    };
    detail::SceneData* NewScene(const std::string& name, const std::string& path, int buildIndex);

    Engine& _engine;
    int _nextSceneHandle = 1;
    std::vector<std::unique_ptr<detail::SceneData>> _scenes;
    std::unique_ptr<detail::SceneData> _persistent;
    detail::SceneData* _activeScene = nullptr;
    detail::SceneData* _buildTarget = nullptr; // the scene whose builder is running
    std::vector<std::unique_ptr<detail::SceneData>> _unloadedScenes;
    std::map<std::string, SceneManager::Builder> _sceneBuilders;
    std::map<std::string, int> _sceneBuildIndex;
    std::vector<PendingLoad> _pendingLoads;
};

} // namespace engine
