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
#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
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
class TimelinePlayer;
class AsyncOperation;
class Component;
class CoroutineScheduler;
class Destruction;
class Hierarchy;
class Lifecycle;
class PlayerPrefsStore;
class ResourceStore;
class SceneRegistry;
class TemplateRegistry;
class WebRequestQueue;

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

} // namespace detail

namespace detail {
struct EngineAccess;
}

// Opens the parts of a run to the engine's own code, which alone makes one (engine/EngineAccess.h).
class EngineKey {
    EngineKey() = default;
    friend struct detail::EngineAccess;
};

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
    // The longest wait for work in flight from the next frame on (a run with an overall deadline
    // shortens it as the deadline nears).
    void SetWorkWaitLimitSeconds(double seconds) { _options.workWaitLimitSeconds = seconds; }

    // Asynchronous operations (loads, package operations) advance in the frame loop's
    // asynchronous-operation pass, from the next frame on.
    void StartOperation(std::shared_ptr<AsyncOperation> operation);

    // --- the parts of the run, for the engine's own code (it holds the key) ------------------------

    // Each part holds its data and runs its frame systems.
    ObjectRegistry& objects(EngineKey) { return _objects; }
    Lifecycle& lifecycle(EngineKey) { return *_lifecycle; }
    Hierarchy& hierarchy(EngineKey) { return *_hierarchy; }
    SceneRegistry& scenes(EngineKey) { return *_scenes; }
    Destruction& destruction(EngineKey) { return *_destruction; }
    TemplateRegistry& templates(EngineKey) { return *_templates; }
    Clock& clock(EngineKey) { return _clock; }

    detail::TimeState& time(EngineKey) { return _clock.state(); }
    detail::ApplicationState& app(EngineKey) { return _app; }
    CoroutineScheduler& scheduler(EngineKey) { return *_scheduler; }
    PlayerPrefsStore& prefs(EngineKey) { return *_prefs; }
    ResourceStore& resources(EngineKey) { return *_resources; }
    // The web-request worker, started with the first request of the run (refused once shut down).
    WebRequestQueue& webRequests(EngineKey);
    bool HasWebRequests(EngineKey) const { return _webRequests != nullptr; }
    // Animators advanced by the frame loop's animator pass (enabled ones register themselves).
    void RegisterAnimator(EngineKey, Animator* animator);
    void UnregisterAnimator(EngineKey, Animator* animator);
    // Timeline players, advanced in the same pass after the animators (enabled ones register themselves).
    void RegisterTimeline(EngineKey, TimelinePlayer* timeline);
    void UnregisterTimeline(EngineKey, TimelinePlayer* timeline);
    std::shared_ptr<const PlayerLoopSystem> CurrentLoop(EngineKey) const { return _loop; }
    void SetLoop(EngineKey, PlayerLoopSystem loop);

    // The systems of the default frame loop that the engine runs itself.
    void StepFixedRoutines(EngineKey);
    void StepRoutines(EngineKey);
    void StepMainQueue(EngineKey);
    void StepAnimators(EngineKey);
    void StepWebRequests(EngineKey);
    void StepAsyncOperations(EngineKey);
    void StepEndOfFrame(EngineKey);

private:
    void WalkLoop(const PlayerLoopSystem& system);
    bool WaitForWorkInFlight();
    void Shutdown();

    EngineOptions _options;
    // First made and last gone: everything else of the run may read run statics.
    std::shared_ptr<detail::RunStorage> _runStorage;
    Startup _startup;
    bool _booted = false;
    bool _inFrame = false;
    bool _shutDown = false;
    ObjectRegistry _objects;

    Clock _clock;
    detail::ApplicationState _app;

    std::unique_ptr<SceneRegistry> _scenes;
    std::unique_ptr<Lifecycle> _lifecycle;
    std::unique_ptr<Hierarchy> _hierarchy;
    std::unique_ptr<Destruction> _destruction;
    std::unique_ptr<TemplateRegistry> _templates;
    std::vector<std::shared_ptr<AsyncOperation>> _operations;

    std::unique_ptr<CoroutineScheduler> _scheduler;
    std::unique_ptr<PlayerPrefsStore> _prefs;
    std::unique_ptr<ResourceStore> _resources;
    std::unique_ptr<WebRequestQueue> _webRequests;
    std::vector<Ref<Animator>> _animators;
    std::vector<Ref<TimelinePlayer>> _timelines;
    std::shared_ptr<const PlayerLoopSystem> _loop;
    std::function<void()> _mainQueuePump;
};

} // namespace engine
