#include "engine/Engine.h"

#include "engine/Animator.h"
#include "engine/TimelinePlayer.h"
#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/CoroutineScheduler.h"
#include "engine/Destruction.h"
#include "engine/EngineAccess.h"
#include "engine/Hierarchy.h"
#include "engine/Lifecycle.h"
#include "engine/PlayerPrefsStore.h"
#include "engine/RectTransform.h"
#include "engine/ResourceStore.h"
#include "engine/SceneRegistry.h"
#include "engine/TemplateRegistry.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/WebRequestQueue.h"
#include "runtime/Exceptions.h"
#include "runtime/InFlight.h"
#include "runtime/Text.h"
#include "runtime/Threading.h"
#include "runtime/TypeName.h"

#include <algorithm>
#include <cassert>
#include <unistd.h>

namespace engine {

namespace {
Engine* g_current = nullptr;

// The main thread runs the engine's own work (a frame, the boot, the shutdown): workers in step with the
// frames wait for its end.
class MainThreadBusy {
public:
    MainThreadBusy() { rt::Pool().SetMainThreadInFrame(true); }
    ~MainThreadBusy() { rt::Pool().SetMainThreadInFrame(false); }
    MainThreadBusy(const MainThreadBusy&) = delete;
    MainThreadBusy& operator=(const MainThreadBusy&) = delete;
};
} // namespace

namespace {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// assets/Resources beside the executable (or a few levels up, for build folders), else in the source tree.
std::filesystem::path FindResourcesRoot() {
    std::error_code ec;
    auto dir = ExecutableDir();
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        auto candidate = dir / "assets" / "Resources";
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
        if (dir == dir.parent_path()) break;
    }
#ifdef TESSARY_SOURCE_DIR
    auto source = std::filesystem::path(TESSARY_SOURCE_DIR) / "assets" / "Resources";
    if (std::filesystem::is_directory(source, ec)) return source;
#endif
    return "assets/Resources";
}
} // namespace

namespace detail {

void AssertMainThread(const char* operation) {
    (void)operation;
    assert(rt::IsMainThread() && "engine objects are for the main thread only");
}

void AdoptComponent(GameObject* object, std::unique_ptr<Component> component, const ComponentTraits& traits) {
    Engine::Current().lifecycle(detail::Key()).Attach(object, std::move(component), traits);
}

std::vector<GameObject*> LoadedRootObjects() {
    auto* engine = Engine::TryCurrent();
    return engine ? engine->scenes(detail::Key()).LoadedRootObjects() : std::vector<GameObject*>{};
}

Object* AdoptAsset(std::unique_ptr<Object> asset, const std::string& name) {
    Object* object = Engine::Current().objects(detail::Key()).Adopt(std::move(asset));
    if (!name.empty()) object->SetName(name);
    return object;
}

} // namespace detail

// --- construction ------------------------------------------------------------------------------------

Engine::Engine(EngineOptions options)
    : _options(std::move(options)),
      _clock(_options.clock, _options.frameDelta, _options.fixedDeltaTime),
      _scenes(std::make_unique<SceneRegistry>(*this)),
      _lifecycle(std::make_unique<Lifecycle>(*this)),
      _hierarchy(std::make_unique<Hierarchy>(*this)),
      _destruction(std::make_unique<Destruction>(*this)),
      _templates(std::make_unique<TemplateRegistry>(*this)) {
    if (g_current) throw rt::InvalidOperationException("An engine is already running; destroy it before creating another.");
    g_current = this;
    _runStorage = detail::BeginRunStorage();
    // What an earlier engine's workers still post is dropped from here on. The run's pool jobs keep its
    // statics alive while they run.
    rt::BeginRun(_runStorage);
    rt::SetMainThread();
    rt::MainQueue().Clear();
    // On the fixed step workers keep in step with the frames: what they post lands at frame boundaries
    // only, and their jobs run one at a time, between frames.
    rt::MainQueue().HoldArrivals(_options.clock == ClockMode::FixedStep);
    rt::Pool().SetInStep(_options.clock == ClockMode::FixedStep);
    rt::Timers().Reset();
    rt::ClearFrameCallbacks();
    rt::SetUnhandledFailureHandler([](std::exception_ptr error, const char* origin) {
        Console::LogException(error, nullptr, origin ? origin : "");
    });
    rt::SetDiagnosticHandler([](const std::string& line) { Console::Log(line); });
    // Every run starts with the logger on; the splash decides for its run.
    Console::SetLogEnabled(true);
    _app.reachability = _options.reachability;
    _app.persistentDataPath = _options.persistentDataPath.string();
    _app.temporaryCachePath = _options.temporaryCachePath.string();
    _scheduler = std::make_unique<CoroutineScheduler>();
    _prefs = std::make_unique<PlayerPrefsStore>(_options.persistentDataPath);
    _resources = std::make_unique<ResourceStore>();
    _resources->root = _options.resourcesRoot.empty() ? FindResourcesRoot() : _options.resourcesRoot;
    _loop = std::make_shared<PlayerLoopSystem>(PlayerLoop::GetDefaultPlayerLoop());
    _mainQueuePump = &Engine::DefaultMainThreadQueuePump;
    if (auto* library = _options.registration.target<Startup::Registration>())
        _startup.Register(*library);
    else if (_options.registration)
        _options.registration(_startup);
}

Engine::~Engine() {
    // A failure of the shutdown must not end the process from a destructor.
    try {
        Shutdown();
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "engine shutdown");
    }
    rt::Pool().SetInStep(false);
    rt::MainQueue().HoldArrivals(false);
    // The run's statics go last; whatever they still do at their end reads the storage outside any run.
    detail::EndRunStorage(_runStorage);
    _runStorage.reset();
    // Pool jobs and main-thread posts of this run that are still to come are dropped, never run in the next;
    // then the statics go, here, or with the last job of this run still running on a worker.
    rt::EndRun();
    g_current = nullptr;
}

void Engine::CancelLogged(rt::CancellationTokenSource& source, const std::string& what) {
    source.Cancel([&what](std::exception_ptr failure) { Console::LogException(failure, nullptr, what); });
}

Engine& Engine::Current() {
    if (!g_current) throw rt::InvalidOperationException("No engine is running.");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::DefaultMainThreadQueuePump() {
    rt::MainQueue().DrainAll([](std::exception_ptr error) { Console::LogException(error, nullptr, "main-thread queue"); });
}

namespace {
void RunHooks(const Startup& startup, StartupPhase phase) {
    for (auto& hook : startup.HooksOf(phase)) {
        try {
            hook.run();
        } catch (...) {
            Console::LogException(std::current_exception(), nullptr, "start-up hook " + hook.name);
        }
    }
}
} // namespace

void Engine::Boot(const std::string& firstScene) {
    detail::AssertMainThread("Boot");
    if (_booted) throw rt::InvalidOperationException("The engine has booted already.");
    _booted = true;
    MainThreadBusy busy;
    RunHooks(_startup, StartupPhase::SubsystemRegistration);
    RunHooks(_startup, StartupPhase::BeforeSceneLoad);
    if (!firstScene.empty()) _scenes->LoadSceneNow(firstScene, LoadSceneMode::Single);
    RunHooks(_startup, StartupPhase::AfterSceneLoad);
}

// On the fixed step, once frames have run, the work they started ends before the run is taken down, as it
// would before a next frame: otherwise a worker would go on with it while objects, queues and the run's
// statics go, and what it left behind would depend on how far it got. Past the limit the shutdown goes on
// with an error line. Work of an engine that ran no frame is late work: the end of the run drops it.
namespace {
void WaitForWorkAtShutdown(const EngineOptions& options, bool framesRan, const char* startedBy) {
    if (options.clock != ClockMode::FixedStep || !framesRan) return;
    if (rt::InFlightWork::WaitUntilIdle(options.workWaitLimitSeconds)) return;
    Console::LogError(rt::Format(
        "The shutdown goes on with work that {0} started still running after {1} s of wall-clock time ({2} in "
        "flight).",
        startedBy, rt::FormatDouble(options.workWaitLimitSeconds), rt::InFlightWork::Count()));
}
} // namespace

void Engine::Shutdown() {
    if (_shutDown) return;
    // Transfers still running are aborted before anything waits: no frame delivers their answers any more,
    // so waiting for them would only hold the shutdown up for as long as the network takes. What the quit
    // and destroy callbacks send is aborted below.
    _webRequests.reset();
    WaitForWorkAtShutdown(_options, _clock.state().frameCount > 0, "the last frame");
    {
        // No pool job starts while the run is taken down.
        MainThreadBusy busy;
        if (_booted) PerformQuit();
        _shutDown = true;
        // Scene objects go with their callbacks, as at the end of a run.
        _scenes->DestroyAllObjects();
        _scheduler->StopEverything();
        _prefs->Save();
        _webRequests.reset(); // running transfers are aborted and the worker joined; their requests never complete
        _animators.clear();
        _timelines.clear();
        _operations.clear();
        _objects.Clear();
    }
    // What the shutdown itself started (quit and destroy callbacks) ends too; its answers are dropped below.
    WaitForWorkAtShutdown(_options, _clock.state().frameCount > 0, "the shutdown");
    rt::MainQueue().Clear();
    rt::Timers().Reset();
    rt::ClearFrameCallbacks();
    rt::SetUnhandledFailureHandler({});
}

// --- application -------------------------------------------------------------------------------------

void Engine::NotifyPause(bool paused) {
    detail::AssertMainThread("NotifyPause");
    _app.paused = paused;
    _lifecycle->ForEachWokenActive([paused](Component* c) {
        detail::InvokeCallback(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    });
}

void Engine::NotifyFocus(bool focused) {
    detail::AssertMainThread("NotifyFocus");
    _app.focused = focused;
    _lifecycle->ForEachWokenActive([focused](Component* c) {
        detail::InvokeCallback(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    });
    try {
        _app.focusChanged.Raise(focused);
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "Application.focusChanged");
    }
}

void Engine::NotifyDeepLink(const std::string& url) {
    try {
        _app.deepLinkActivated.Raise(url);
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "Application.deepLinkActivated");
    }
}

void Engine::PerformQuit() {
    if (_app.quitting) return;
    _app.quitting = true;
    _app.quitRequested = false;
    _lifecycle->ForEachWokenActive(
        [](Component* c) { detail::InvokeCallback(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); }); });
    try {
        _app.quittingEvent.Raise();
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "Application.quitting");
    }
    _prefs->Save();
    CancelLogged(_app.exitSource, "Application.exitCancellationToken");
}

// --- frames ------------------------------------------------------------------------------------------

void Engine::AdvanceClock(double seconds) {
    _clock.Advance(seconds);
}

bool Engine::RunFrame(std::optional<double> delta) {
    detail::AssertMainThread("RunFrame");
    if (_app.quitting || _shutDown) return false;
    if (_inFrame) throw rt::InvalidOperationException("A frame is already running.");
    if (!_booted) throw rt::InvalidOperationException("Boot the engine before running frames.");
    if (_options.clock == ClockMode::FixedStep) {
        if (!WaitForWorkInFlight()) return false;
        // What the finished work handed to the main thread is the new frame's, all of it.
        rt::MainQueue().BeginFrame();
    }
    _clock.BeginFrame(delta);
    _inFrame = true;
    MainThreadBusy busy;
    auto loop = _loop;
    try {
        WalkLoop(*loop);
    } catch (...) {
        _inFrame = false;
        throw;
    }
    _inFrame = false;
    if (_app.quitRequested) PerformQuit();
    return true;
}

// The fixed-step clock waits for work in flight; a wait past the limit ends the run with an error.
bool Engine::WaitForWorkInFlight() {
    if (rt::InFlightWork::WaitUntilIdle(_options.workWaitLimitSeconds)) return true;
    Console::LogError(rt::Format(
        "The run ends: work started on a worker or the backend was still running after {0} s of wall-clock "
        "time ({1} in flight), so frame {2} could not start.",
        rt::FormatDouble(_options.workWaitLimitSeconds), rt::InFlightWork::Count(), _clock.state().frameCount + 1));
    _app.exitCode = 1;
    PerformQuit();
    return false;
}

int Engine::RunFrames(int n, std::optional<double> delta) {
    int ran = 0;
    for (int i = 0; i < n; ++i) {
        if (!RunFrame(delta)) break;
        ++ran;
    }
    return ran;
}

void Engine::SetLoop(EngineKey, PlayerLoopSystem loop) { _loop = std::make_shared<const PlayerLoopSystem>(std::move(loop)); }

void Engine::WalkLoop(const PlayerLoopSystem& system) {
    if (system.updateFunction || system.updateDelegate) {
        try {
            if (system.updateFunction) system.updateFunction();
            if (system.updateDelegate) system.updateDelegate();
        } catch (...) {
            Console::LogException(std::current_exception(), nullptr, "frame loop system " + system.TypeName());
        }
    }
    if (!system.subSystemList) return;
    if (system.loopConditionFunction) {
        // A bound on the passes keeps a condition that never turns false from hanging the frame.
        for (int pass = 0; pass < 10000 && system.loopConditionFunction(); ++pass)
            for (const auto& child : *system.subSystemList) WalkLoop(child);
        _clock.EndFixedSteps();
    } else {
        for (const auto& child : *system.subSystemList) WalkLoop(child);
    }
}

void Engine::StepFixedRoutines(EngineKey) {
    ++_clock.state().fixedPasses;
    _scheduler->ResumeFixed();
}

void Engine::StepRoutines(EngineKey) {
    _scheduler->ResumeFrame();
    detail::RunDueDelayedCalls();
}

void Engine::StepMainQueue(EngineKey) {
    if (_mainQueuePump) _mainQueuePump();
}

void Engine::StartOperation(std::shared_ptr<AsyncOperation> operation) {
    operation->startFrame = _clock.state().frameCount;
    _operations.push_back(std::move(operation));
}

WebRequestQueue& Engine::webRequests(EngineKey) {
    if (!_webRequests) {
        if (_shutDown) throw rt::InvalidOperationException("The engine has shut down; no request can be sent.");
        _webRequests = std::make_unique<WebRequestQueue>();
    }
    return *_webRequests;
}

void Engine::StepWebRequests(EngineKey) {
    if (_webRequests) _webRequests->Step();
}

void Engine::RegisterAnimator(EngineKey, Animator* animator) {
    for (auto& ref : _animators)
        if (ref.Get() == animator) return;
    _animators.emplace_back(animator);
}

void Engine::UnregisterAnimator(EngineKey, Animator* animator) {
    std::erase_if(_animators, [animator](const Ref<Animator>& ref) { return !ref || ref.Get() == animator; });
}

void Engine::RegisterTimeline(EngineKey, TimelinePlayer* timeline) {
    for (auto& ref : _timelines)
        if (ref.Get() == timeline) return;
    _timelines.emplace_back(timeline);
}

void Engine::UnregisterTimeline(EngineKey, TimelinePlayer* timeline) {
    std::erase_if(_timelines, [timeline](const Ref<TimelinePlayer>& ref) { return !ref || ref.Get() == timeline; });
}

void Engine::StepAnimators(EngineKey) {
    if (_animators.empty() && _timelines.empty()) return;
    float scaled = static_cast<float>(_clock.state().delta), unscaled = static_cast<float>(_clock.state().unscaledDelta);
    if (!_animators.empty()) {
        auto animators = _animators; // an animation event may enable or disable animators
        for (auto& ref : animators) {
            Animator* animator = ref.Get();
            if (!animator || !animator->isActiveAndEnabled()) continue;
            try {
                animator->Advance(animator->updateMode() == Animator::UpdateMode::UnscaledTime ? unscaled : scaled);
            } catch (...) {
                Console::LogException(std::current_exception(), animator, "Animator");
            }
        }
        std::erase_if(_animators, [](const Ref<Animator>& ref) { return !ref; });
    }
    if (!_timelines.empty()) {
        auto timelines = _timelines; // a marker's reaction may spawn or remove timelines
        for (auto& ref : timelines) {
            TimelinePlayer* timeline = ref.Get();
            if (!timeline || !timeline->isActiveAndEnabled()) continue;
            try {
                timeline->Advance(scaled);
            } catch (...) {
                Console::LogException(std::current_exception(), timeline, "TimelinePlayer");
            }
        }
        std::erase_if(_timelines, [](const Ref<TimelinePlayer>& ref) { return !ref; });
    }
}

void Engine::StepAsyncOperations(EngineKey) {
    if (_operations.empty()) return;
    auto pending = _operations; // an operation may start others
    std::vector<AsyncOperation*> finished;
    for (auto& op : pending) {
        if (op->startFrame >= _clock.state().frameCount) continue;
        bool done = false;
        try {
            done = op->Advance();
        } catch (...) {
            Console::LogException(std::current_exception(), nullptr, "asynchronous operation");
            done = true;
        }
        if (done) {
            finished.push_back(op.get());
            op->Complete();
        }
    }
    std::erase_if(_operations, [&](const std::shared_ptr<AsyncOperation>& op) {
        return std::find(finished.begin(), finished.end(), op.get()) != finished.end();
    });
}

void Engine::StepEndOfFrame(EngineKey) {
    ++_clock.state().endOfFramePasses;
    _scheduler->ResumeEndOfFrame();
}

} // namespace engine
