#pragma once
// The engine of one run: it owns every object, the scenes, the frame loop, time, the application state,
// the preference store and the resources. One Engine exists at a time (tests boot a fresh one per
// test); the static facades (Time, Application, SceneManager, ...) reach it through Engine::Current().
// Everything here is for the main thread (asserted in debug builds).
//
//   engine::Engine engine(options);          // records the main thread, resets the runtime's queues
//   engine::SceneManager::RegisterScene("splash", BuildSplash);
//   engine.Boot("splash");                   // start-up hooks and the first scene
//   engine.RunFrames(100);
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/PlayerLoop.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/RunStatic.h"
#include "engine/Startup.h"
#include "runtime/Cancellation.h"
#include "runtime/Event.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Animator;
class AsyncOperation;
class Component;
class CoroutineScheduler;
class PlayerPrefsStore;
class ResourceStore;
class WebRequestQueue;

enum class ClockMode {
    Real,      // the steady clock
    // Every frame advances the clock by a fixed delta (or the delta the frame is run with). The clock
    // does not advance past a frame while work the system started on a worker or the backend is still
    // running (rt::InFlightWork): the frame waits for it, up to workWaitLimitSeconds of wall-clock time.
    FixedStep,
    Paced, // the steady clock, with frames paced at frameDelta of wall-clock time each
};

struct EngineOptions {
    std::string identifier = "com.tessary.game";
    std::string version = "0.1.0";
    std::string productName = "tessary";
    std::string companyName = "tessary";
    RuntimePlatform platform = RuntimePlatform::Android;
    SystemLanguage language = SystemLanguage::English;
    // Empty: preferences stay in memory.
    std::filesystem::path persistentDataPath;
    std::filesystem::path temporaryCachePath;
    // Empty: "assets/Resources" beside the executable or in the source tree, when found.
    std::filesystem::path resourcesRoot;
    bool isEditor = false;
    bool isDebugBuild = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string absoluteURL;
    ClockMode clock = ClockMode::FixedStep;
    double frameDelta = 1.0 / 60.0;
    // Fixed step: the longest wall-clock wait before a frame for work in flight; past it the run ends
    // with an error (exit code 1). Negative: no limit.
    double workWaitLimitSeconds = 120;
    float fixedDeltaTime = 0.02f;
    // Lists the start-up hooks of the run: the program's (or a test's) registration function, called
    // when the engine is made, after its run statics exist.
    std::function<void(Startup&)> registration;
};

namespace detail {
// Components that take one per-frame callback, grouped by execution order; each group in the order the
// components entered it. Removal empties a slot; the list closes gaps after its walk.
class BehaviourList {
public:
    explicit BehaviourList(int Component::*slot) : _slot(slot) {}
    void Add(Component* component, int order, int& slot);
    void Remove(int order, int& slot);
    template <class F>
    void ForEach(F&& call) {
        ++_walking;
        for (auto& [order, group] : _groups)
            for (size_t i = 0; i < group.size(); ++i)
                if (Component* c = group[i]) call(c);
        --_walking;
        if (_walking == 0 && _holes) Compact();
    }
    size_t Count() const;

private:
    void Compact();
    int Component::*_slot;
    std::map<int, std::vector<Component*>> _groups;
    int _walking = 0;
    bool _holes = false;
};

struct TimeState {
    double clockNow = 0;         // the engine clock, seconds since start-up
    double lastFrameClock = 0;
    double pendingAdvance = 0;   // clock time added between frames (time away in the background)
    double realOffset = 0;       // time added to the real clock by AdvanceClock
    double unscaledDelta = 0, delta = 0;
    double unscaledTime = 0, time = 0;
    double timeScale = 1;
    double fixedDelta = 0.02;
    double fixedTime = 0, fixedUnscaledTime = 0, fixedUnscaledDelta = 0.02;
    double maximumDelta = 1e12;
    bool inFixedStep = false;
    long long frameCount = 0;
    long long fixedPasses = 0, endOfFramePasses = 0;
    std::chrono::steady_clock::time_point realStart;
    std::chrono::steady_clock::time_point nextPacedFrame; // paced clock: when the next frame may start
    // The wall clock: system time, or a set instant that runs on with the engine clock.
    std::optional<std::chrono::system_clock::time_point> utcBase;
    double utcBaseClock = 0;
    std::optional<std::chrono::seconds> localOffset;
};

struct ApplicationState {
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
    bool quitting = false; // the quit sequence ran
    int exitCode = 0;
    int targetFrameRate = -1;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedURLs;
    std::string persistentDataPath, temporaryCachePath;
    rt::CancellationTokenSource exitSource;
    rt::Event<> quittingEvent;
    rt::Event<bool> focusChanged;
    rt::Event<std::string> deepLinkActivated;
};

struct PendingSceneLoad {
    std::string name;
    LoadSceneMode mode;
};
} // namespace detail

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; raises InvalidOperationException when there is none.
    static Engine& Current();
    static Engine* TryCurrent();

    // Runs the start-up hooks around the first scene: earliest, before-scene-load, the load of the first
    // scene (when named), after-scene-load.
    void Boot(const std::string& firstScene);
    // The start-up hooks of this run, as the registration listed them.
    const Startup& startup() const { return _startup; }
    bool IsBooted() const { return _booted; }

    // One frame; delta (seconds) overrides the fixed step's delta for this frame. False (and nothing
    // run) once the application has quit.
    bool RunFrame(std::optional<double> delta = std::nullopt);
    // Up to n frames; stops early at quit. The number of frames run.
    int RunFrames(int n, std::optional<double> delta = std::nullopt);
    bool InFrame() const { return _inFrame; }

    // Adds time to the clock between frames: the next frame's delta includes it (fixed-step clock).
    void AdvanceClock(double seconds);
    // Application notifications, as the platform sends them.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyDeepLink(const std::string& url);
    // Runs the quit sequence now (idempotent).
    void PerformQuit();
    // Cancels a token source through the pass that never throws: each listener failure is logged with
    // what names the token, and the remaining listeners still run.
    static void CancelLogged(rt::CancellationTokenSource& source, const std::string& what);
    bool HasQuit() const { return _app.quitting; }
    int ExitCode() const { return _app.exitCode; }

    // The step that drains the runtime's main-thread queue once per frame (in the frame loop's
    // Update.MainThreadQueue system). Replaceable: a dispatcher that drains the same queue itself
    // installs an empty step. The default drains rt::MainQueue() and logs failures.
    void SetMainThreadQueuePump(std::function<void()> pump) { _mainQueuePump = std::move(pump); }
    static void DefaultMainThreadQueuePump();

    const EngineOptions& options() const { return _options; }

    // --- engine internals, used by the engine's own classes ------------------------------------------

    template <class T, class... Args>
    T* CreateObject(Args&&... args) {
        auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* object = owned.get();
        Adopt(std::move(owned));
        return object;
    }
    Object* Adopt(std::unique_ptr<Object> object);

    GameObject* NewGameObject(std::string name, Transform* parent, bool rect);
    void AttachComponent(GameObject* object, std::unique_ptr<Component> component,
                         const detail::ComponentTraits& traits);
    void SetActive(GameObject* object, bool active);
    void SetEnabled(Component* component, bool enabled);
    void SetParent(Transform* transform, Transform* parent, bool worldPositionStays);
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent);
    void RegisterPrefab(const std::string& name, Prefab::Builder builder);
    bool IsPrefabRegistered(const std::string& name) const { return _prefabs.count(name) != 0; }
    // The registered template names, in name order (templates by resource path live under their paths).
    std::vector<std::string> PrefabNames() const {
        std::vector<std::string> names;
        for (const auto& [name, builder] : _prefabs) names.push_back(name);
        return names;
    }

    // Wakes held back while scenes and templates are built.
    void BeginDeferredWake() { ++_deferWake; }
    void EndDeferredWake();

    // Scenes.
    detail::SceneData* FindScene(int handle) const;
    detail::SceneData* FindSceneByName(const std::string& name) const;
    detail::SceneData* ActiveScene() const { return _activeScene; }
    detail::SceneData* PersistentScene();
    const std::vector<std::unique_ptr<detail::SceneData>>& LoadedScenes() const { return _scenes; }
    std::vector<GameObject*> LoadedRootObjects() const;
    void RegisterScene(const std::string& name, SceneManager::Builder builder);
    bool IsSceneRegistered(const std::string& name) const { return _sceneBuilders.count(name) != 0; }
    // The registered scene with that build index; empty when none.
    std::string SceneNameByBuildIndex(int buildIndex) const;
    void LoadSceneNow(const std::string& name, LoadSceneMode mode);
    void RequestSceneLoad(const std::string& name, LoadSceneMode mode);
    void UnloadSceneNow(detail::SceneData* scene);
    bool SetActiveScene(detail::SceneData* scene);
    void MoveToScene(GameObject* root, detail::SceneData* scene);
    void StartOperation(std::shared_ptr<AsyncOperation> operation);
    rt::Event<Scene, LoadSceneMode> sceneLoaded;
    rt::Event<Scene> sceneUnloaded;
    rt::Event<Scene, Scene> activeSceneChanged;

    detail::TimeState& time() { return _time; }
    detail::ApplicationState& app() { return _app; }
    CoroutineScheduler& scheduler() { return *_scheduler; }
    PlayerPrefsStore& prefs() { return *_prefs; }
    ResourceStore& resources() { return *_resources; }
    // The web-request worker, started with the first request of the run (refused once shut down).
    WebRequestQueue& webRequests();
    bool HasWebRequests() const { return _webRequests != nullptr; }
    // Animators advanced by the frame loop's animator pass (enabled ones register themselves).
    void RegisterAnimator(Animator* animator);
    void UnregisterAnimator(Animator* animator);
    std::shared_ptr<const PlayerLoopSystem> CurrentLoop() const { return _loop; }
    void SetLoop(PlayerLoopSystem loop);

    // Runs one lifecycle callback of a component, logging what escapes it.
    template <class F>
    void Invoke(Component* component, const char* callback, F&& call);

    // The systems of the default frame loop.
    void StepTime();
    void StepStart();
    bool FixedStepDue();
    void StepFixedUpdate();
    void StepFixedRoutines();
    void StepUpdate();
    void StepRoutines();
    void StepMainQueue();
    void StepAnimators();
    void StepWebRequests();
    void StepAsyncOperations();
    void StepLateUpdate();
    void StepEndOfFrame();
    void StepDeferredDestroys();
    void StepSceneLoads();

private:
    static void ReportCallbackFailure(const std::exception_ptr& error, const std::type_info& type, const char* callback);
    void WakeComponent(Component* component);
    void EnableComponent(Component* component);
    void DisableComponent(Component* component);
    void QueueStart(Component* component);
    void Enlist(Component* component);
    void Delist(Component* component);
    void ActivateTree(GameObject* object);
    void DeactivateTree(GameObject* object);
    void ApplyActiveChange(GameObject* go, Transform* parent);
    void RefreshActive(GameObject* object, std::vector<Ref<GameObject>>& becameActive,
                       std::vector<Ref<GameObject>>& becameInactive, bool parentActive);
    void DestroyGameObject(GameObject* object);
    void DestroyComponent(Component* component);
    void FreeObject(Object* object);
    void SetSceneOf(GameObject* object, detail::SceneData* scene);
    void RemoveRoot(GameObject* object);
    void NotifyParentChanged(GameObject* object);
    void WalkLoop(const PlayerLoopSystem& system);
    bool WaitForWorkInFlight();
    void Shutdown();
    detail::SceneData* NewScene(const std::string& name, const std::string& path, int buildIndex);
    void ForEachWokenActive(const std::function<void(Component*)>& call);

    EngineOptions _options;
    // First made and last gone: everything else of the run may read run statics.
    std::shared_ptr<detail::RunStorage> _runStorage;
    Startup _startup;
    bool _booted = false;
    bool _inFrame = false;
    bool _shutDown = false;
    int _nextInstanceId = 1;
    std::unordered_map<Object*, std::unique_ptr<Object>> _objects;

    detail::TimeState _time;
    detail::ApplicationState _app;

    int _nextSceneHandle = 1;
    std::vector<std::unique_ptr<detail::SceneData>> _scenes;
    std::unique_ptr<detail::SceneData> _persistent;
    detail::SceneData* _activeScene = nullptr;
    std::map<std::string, SceneManager::Builder> _sceneBuilders;
    std::map<std::string, int> _sceneBuildIndex;
    std::vector<detail::PendingSceneLoad> _pendingLoads;
    std::vector<std::shared_ptr<AsyncOperation>> _operations;

    std::map<std::string, Prefab::Builder> _prefabs;

    detail::SceneData* _buildTarget = nullptr; // the scene whose builder is running
    std::vector<std::unique_ptr<detail::SceneData>> _unloadedScenes;
    detail::BehaviourList _updateList{&Component::_updateSlot};
    detail::BehaviourList _lateList{&Component::_lateSlot};
    detail::BehaviourList _fixedList{&Component::_fixedSlot};
    std::vector<Ref<Component>> _pendingStart;
    int _deferWake = 0;
    std::vector<Ref<Component>> _deferredWakes;

    std::vector<Ref<Object>> _destroyQueue;
    std::vector<std::pair<double, Ref<Object>>> _delayedDestroys;

    std::unique_ptr<CoroutineScheduler> _scheduler;
    std::unique_ptr<PlayerPrefsStore> _prefs;
    std::unique_ptr<ResourceStore> _resources;
    std::unique_ptr<WebRequestQueue> _webRequests;
    std::vector<Ref<Animator>> _animators;
    std::shared_ptr<const PlayerLoopSystem> _loop;
    std::function<void()> _mainQueuePump;
};

template <class F>
void Engine::Invoke(Component* component, const char* callback, F&& call) {
    // The type is taken first: the callback may destroy its own component.
    const std::type_info& type = typeid(*component);
    try {
        call();
    } catch (...) {
        ReportCallbackFailure(std::current_exception(), type, callback);
    }
}

} // namespace engine
