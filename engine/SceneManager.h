#pragma once
// Scenes by name: a registry of scene builders (what an editor would have placed in each scene), loads
// in single and additive mode, synchronous and asynchronous, unloads, the active scene and the
// persistent scene "DontDestroyOnLoad".
//
// A load builds the scene with wakes held back, then wakes and enables its objects in creation order,
// then raises sceneLoaded; Start follows before their first update. A synchronous load asked for during a
// frame happens at the end of that frame (never under the feet of the running callbacks); asked for
// between frames it happens at once. An asynchronous load advances in the asynchronous-operation pass
// of the following frames.
#include "engine/AsyncOperation.h"
#include "engine/Scene.h"
#include "runtime/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
public:
    using Builder = std::function<void(Scene scene)>;
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    // Registers (or replaces) the builder of a scene; build indices follow registration order.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsSceneRegistered(const std::string& name);

    // Unknown names log an error and load nothing.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // By build index (registration order); an unknown index logs an error and gives null.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // The registered scene with that build index; empty when none.
    static std::string GetSceneNameByBuildIndex(int buildIndex);
    // Null (with an error line) for a scene that is not loaded or the last loaded scene.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    static Scene GetActiveScene();
    // False when the scene is not loaded.
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const std::string& name);
    // The loaded scenes, without the persistent scene.
    static int sceneCount();
    static Scene GetSceneAt(int index);
    // The persistent scene (created on first use).
    static Scene PersistentScene();
    // Moves a root object into another loaded scene.
    static void MoveGameObjectToScene(GameObject* object, Scene scene);

    static rt::Event<Scene, LoadSceneMode>& sceneLoaded();
    static rt::Event<Scene>& sceneUnloaded();
    static rt::Event<Scene, Scene>& activeSceneChanged();
};

} // namespace engine
