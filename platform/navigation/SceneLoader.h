#pragma once
// The package's scene loader: loads one scene, chosen by name or by build index, asynchronously;
// additive by default; the loaded scene becomes the active one only when asked (setLoadedSceneActive). Its load is tracked on
// the engine's operation, so a loader whose own scene goes away meanwhile loses nothing but its event.
#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "runtime/Event.h"

#include <memory>
#include <string>

namespace platform::navigation {

class SceneLoader : public engine::Component {
public:
    enum class LoadBy { SceneName, BuildIndex };

    // Set by scene builders.
    LoadBy loadBy = LoadBy::SceneName;
    std::string sceneName;
    int buildIndex = 0;
    engine::LoadSceneMode loadMode = engine::LoadSceneMode::Additive;
    bool setLoadedSceneActive = false;

    // Raised with the scene's name once it has loaded (and been made active when asked).
    rt::Event<std::string> sceneLoaded;

    // Starts the load; false with an error line for a scene that is not registered.
    bool LoadSceneAsync();
    // The scene this loader loads: its name, or the name registered under its build index.
    std::string SceneName() const;
    bool IsLoading() const { return _operation && !_operation->isDone(); }
    float Progress() const { return _operation ? _operation->progress() : 0.0f; }
    // How many loads this loader started.
    int LoadCount() const { return _loads; }

private:
    std::shared_ptr<engine::AsyncOperation> _operation;
    int _loads = 0;
};

} // namespace platform::navigation
