#include "engine/Engine.h"

#include "engine/Animator.h"
#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/CoroutineScheduler.h"
#include "engine/PlayerPrefsStore.h"
#include "engine/RectTransform.h"
#include "engine/ResourceStore.h"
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
#include <thread>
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

void Engine::ReportCallbackFailure(const std::exception_ptr& error, const std::type_info& type, const char* callback) {
    Console::LogException(error, nullptr, std::string(callback) + " of " + rt::TypeNameOf(type).Name);
}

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
    Engine::Current().AttachComponent(object, std::move(component), traits);
}

std::vector<GameObject*> LoadedRootObjects() {
    auto* engine = Engine::TryCurrent();
    return engine ? engine->LoadedRootObjects() : std::vector<GameObject*>{};
}

Object* AdoptAsset(std::unique_ptr<Object> asset, const std::string& name) {
    Object* object = Engine::Current().Adopt(std::move(asset));
    if (!name.empty()) object->SetName(name);
    return object;
}

// --- BehaviourList -----------------------------------------------------------------------------------

void BehaviourList::Add(Component* component, int order, int& slot) {
    auto& group = _groups[order];
    slot = static_cast<int>(group.size());
    group.push_back(component);
}

void BehaviourList::Remove(int order, int& slot) {
    auto it = _groups.find(order);
    if (it != _groups.end() && slot >= 0 && slot < static_cast<int>(it->second.size())) {
        it->second[static_cast<size_t>(slot)] = nullptr;
        _holes = true;
    }
    slot = -1;
}

void BehaviourList::Compact() {
    for (auto& [order, group] : _groups) {
        size_t kept = 0;
        for (Component* c : group) {
            if (!c) continue;
            c->*_slot = static_cast<int>(kept);
            group[kept++] = c;
        }
        group.resize(kept);
    }
    _holes = false;
}

size_t BehaviourList::Count() const {
    size_t n = 0;
    for (const auto& [order, group] : _groups)
        for (auto* c : group) n += c != nullptr;
    return n;
}

} // namespace detail

// --- construction ------------------------------------------------------------------------------------

Engine::Engine(EngineOptions options) : _options(std::move(options)) {
    if (g_current) throw rt::InvalidOperationException("An engine is already running; destroy it before creating another.");
    g_current = this;
    _runStorage = detail::BeginRunStorage();
    // What an earlier engine's workers still post is dropped from here on.
    rt::BeginRun();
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
    _time.fixedDelta = _options.fixedDeltaTime;
    _time.fixedUnscaledDelta = _options.fixedDeltaTime;
    _time.maximumDelta = 1.0 / 3.0;
    _time.realStart = std::chrono::steady_clock::now();
    _time.nextPacedFrame = _time.realStart;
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
        MainThreadBusy busy;
        Shutdown();
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "engine shutdown");
    }
    rt::Pool().SetInStep(false);
    rt::MainQueue().HoldArrivals(false);
    // The run's statics go last; whatever they still do at their end reads the storage outside any run.
    detail::EndRunStorage(_runStorage);
    _runStorage.reset();
    // Pool jobs and main-thread posts of this run that are still to come are dropped, never run in the next.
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
    if (!firstScene.empty()) LoadSceneNow(firstScene, LoadSceneMode::Single);
    RunHooks(_startup, StartupPhase::AfterSceneLoad);
}

void Engine::Shutdown() {
    if (_shutDown) return;
    if (_booted) PerformQuit();
    _shutDown = true;
    // Scene objects go with their callbacks, as at the end of a run; the persistent scene last.
    while (!_scenes.empty()) {
        auto* scene = _scenes.back().get();
        auto roots = scene->roots;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyImmediate(*it);
        _scenes.pop_back();
    }
    if (_persistent) {
        auto roots = _persistent->roots;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyImmediate(*it);
    }
    _scheduler->StopEverything();
    _prefs->Save();
    _webRequests.reset(); // running transfers are aborted and the worker joined; their requests never complete
    _animators.clear();
    _operations.clear();
    _objects.clear();
    rt::MainQueue().Clear();
    rt::Timers().Reset();
    rt::ClearFrameCallbacks();
    rt::SetUnhandledFailureHandler({});
}

// --- objects -----------------------------------------------------------------------------------------

Object* Engine::Adopt(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    raw->_instanceId = _nextInstanceId++;
    _objects.emplace(raw, std::move(object));
    return raw;
}

void Engine::FreeObject(Object* object) {
    auto it = _objects.find(object);
    if (it != _objects.end()) _objects.erase(it); // the destructor clears the object's Refs
}

GameObject* Engine::NewGameObject(std::string name, Transform* parent, bool rect) {
    detail::AssertMainThread("GameObject::Create");
    auto* go = CreateObject<GameObject>();
    go->SetName(std::move(name));
    Transform* t = rect ? static_cast<Transform*>(CreateObject<RectTransform>()) : CreateObject<Transform>();
    t->_gameObject = go;
    t->_awoken = true;
    go->_transform = t;
    go->_components.push_back(t);
    if (parent) {
        t->_parent = parent;
        parent->_children.push_back(t);
        go->_scene = parent->gameObject()->_scene;
        go->_activeInHierarchy = parent->gameObject()->_activeInHierarchy && !parent->gameObject()->_destroying;
    } else {
        auto* scene = _buildTarget ? _buildTarget : _activeScene;
        if (!scene) {
            _scenes.push_back(std::unique_ptr<detail::SceneData>(NewScene("Untitled", "", -1)));
            scene = _scenes.back().get();
            scene->isLoaded = true;
            _activeScene = scene;
        }
        go->_scene = scene;
        scene->roots.push_back(go);
        go->_activeInHierarchy = true;
    }
    return go;
}

void Engine::AttachComponent(GameObject* go, std::unique_ptr<Component> component, const detail::ComponentTraits& traits) {
    detail::AssertMainThread("AddComponent");
    if (!go) throw rt::ArgumentNullException("gameObject");
    Component* c = component.get();
    Adopt(std::move(component));
    c->_gameObject = go;
    c->_traits = traits;
    go->_components.push_back(c);
    if (!go->_activeInHierarchy) return;
    if (_deferWake > 0) {
        _deferredWakes.emplace_back(c);
        return;
    }
    Ref<Component> ref(c);
    WakeComponent(c);
    if (ref && c->_enabled && !c->_enableDelivered && go->_activeInHierarchy) EnableComponent(c);
}

void Engine::WakeComponent(Component* c) {
    c->_awoken = true;
    Invoke(c, "Awake", [c] { c->Awake(); });
}

void Engine::EnableComponent(Component* c) {
    Ref<Component> ref(c);
    c->_enableDelivered = true;
    Invoke(c, "OnEnable", [c] { c->OnEnable(); });
    if (!ref || !c->_enableDelivered) return;
    if (!c->_started)
        QueueStart(c);
    else
        Enlist(c);
}

void Engine::DisableComponent(Component* c) {
    c->_enableDelivered = false;
    Delist(c);
    Invoke(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::QueueStart(Component* c) {
    if (c->_startQueued) return;
    c->_startQueued = true;
    _pendingStart.emplace_back(c);
}

void Engine::Enlist(Component* c) {
    int order = c->_traits.executionOrder;
    if (c->_traits.update && c->_updateSlot < 0) _updateList.Add(c, order, c->_updateSlot);
    if (c->_traits.lateUpdate && c->_lateSlot < 0) _lateList.Add(c, order, c->_lateSlot);
    if (c->_traits.fixedUpdate && c->_fixedSlot < 0) _fixedList.Add(c, order, c->_fixedSlot);
}

void Engine::Delist(Component* c) {
    int order = c->_traits.executionOrder;
    if (c->_updateSlot >= 0) _updateList.Remove(order, c->_updateSlot);
    if (c->_lateSlot >= 0) _lateList.Remove(order, c->_lateSlot);
    if (c->_fixedSlot >= 0) _fixedList.Remove(order, c->_fixedSlot);
}

void Engine::SetEnabled(Component* c, bool enabled) {
    detail::AssertMainThread("SetEnabled");
    if (dynamic_cast<Transform*>(c) || c->_enabled == enabled) return;
    c->_enabled = enabled;
    GameObject* go = c->_gameObject;
    if (!go->_activeInHierarchy || c->_destroying) return;
    if (enabled) {
        if (!c->_awoken) {
            if (_deferWake > 0) {
                _deferredWakes.emplace_back(c);
                return;
            }
            Ref<Component> ref(c);
            WakeComponent(c);
            if (!ref) return;
        }
        if (!c->_enableDelivered && c->_enabled && go->_activeInHierarchy) EnableComponent(c);
    } else if (c->_enableDelivered) {
        DisableComponent(c);
    }
}

void Engine::RefreshActive(GameObject* go, std::vector<Ref<GameObject>>& on, std::vector<Ref<GameObject>>& off,
                           bool parentActive) {
    bool now = parentActive && go->_activeSelf && !go->_destroying;
    if (now == go->_activeInHierarchy) return;
    go->_activeInHierarchy = now;
    (now ? on : off).emplace_back(go);
    for (Transform* child : go->_transform->_children) RefreshActive(child->gameObject(), on, off, now);
}

void Engine::ActivateTree(GameObject* go) {
    std::vector<Ref<Component>> components(go->_components.begin(), go->_components.end());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c == go->_transform) continue;
        if (!go->_activeInHierarchy) return;
        if (!c->_awoken) {
            if (_deferWake > 0) {
                _deferredWakes.push_back(ref);
                continue;
            }
            WakeComponent(c);
            if (!ref) continue;
        }
        if (c->_enabled && !c->_enableDelivered && !c->_destroying && go->_activeInHierarchy) EnableComponent(c);
    }
}

void Engine::DeactivateTree(GameObject* go) {
    std::vector<Ref<Component>> components(go->_components.begin(), go->_components.end());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c) continue;
        if (go->_activeInHierarchy) return; // woken again by one of the callbacks
        if (c->_enableDelivered) DisableComponent(c);
        if (ref) _scheduler->StopAll(c);
    }
}

void Engine::SetActive(GameObject* go, bool active) {
    detail::AssertMainThread("SetActive");
    if (go->_activeSelf == active) return;
    go->_activeSelf = active;
    Transform* parent = go->_transform->_parent;
    ApplyActiveChange(go, parent);
}

// After an object's own flag or its parent changed: wake, enable or disable the subtree as it now is.
void Engine::ApplyActiveChange(GameObject* go, Transform* parent) {
    bool parentActive = !parent || parent->gameObject()->_activeInHierarchy;
    std::vector<Ref<GameObject>> on, off;
    RefreshActive(go, on, off, parentActive);
    for (auto& ref : off)
        if (ref) DeactivateTree(ref.Get());
    for (auto& ref : on)
        if (ref) ActivateTree(ref.Get());
}

void Engine::SetSceneOf(GameObject* go, detail::SceneData* scene) {
    go->_scene = scene;
    for (Transform* child : go->_transform->_children) SetSceneOf(child->gameObject(), scene);
}

void Engine::RemoveRoot(GameObject* go) {
    if (!go->_scene) return;
    auto& roots = go->_scene->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
}

void Engine::NotifyParentChanged(GameObject* go) {
    std::vector<Ref<Component>> components;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        for (Component* c : o->_components)
            if (c->_awoken && c != o->_transform) components.emplace_back(c);
        for (Transform* child : o->_transform->_children) collect(child->gameObject());
    };
    collect(go);
    for (auto& ref : components)
        if (Component* c = ref.Get()) Invoke(c, "OnTransformParentChanged", [c] { c->OnTransformParentChanged(); });
}

void Engine::SetParent(Transform* t, Transform* parent, bool worldPositionStays) {
    detail::AssertMainThread("SetParent");
    if (parent == t->_parent) return;
    if (parent && (parent == t || parent->IsChildOf(t))) {
        Console::LogError("Cannot make '" + parent->name() + "' the parent of '" + t->name() +
                          "': it is the object itself or one of its children.");
        return;
    }
    GameObject* go = t->gameObject();
    Vector3 worldPosition = t->position();
    Quaternion worldRotation = t->rotation();
    Vector3 worldScale = t->lossyScale();

    if (t->_parent) {
        auto& siblings = t->_parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    } else {
        RemoveRoot(go);
    }
    t->_parent = parent;
    if (parent) {
        parent->_children.push_back(t);
        SetSceneOf(go, parent->gameObject()->_scene);
    } else {
        if (go->_scene) go->_scene->roots.push_back(go);
    }
    if (worldPositionStays) {
        t->SetPosition(worldPosition);
        t->SetRotation(worldRotation);
        if (parent) {
            Vector3 ps = parent->lossyScale();
            auto div = [](float a, float b) { return b == 0 ? a : a / b; };
            t->_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            t->_localScale = worldScale;
        }
    }
    NotifyParentChanged(go);
    ApplyActiveChange(go, parent);
}

// --- destruction -------------------------------------------------------------------------------------

void Engine::Destroy(Object* object, float delay) {
    detail::AssertMainThread("Destroy");
    if (!object || object->_destroying) return;
    if (dynamic_cast<Transform*>(object)) {
        Console::LogError("Destroying the transform component is not permitted; destroy the game object instead.");
        return;
    }
    if (delay > 0) {
        _delayedDestroys.emplace_back(_time.time + delay, Ref<Object>(object));
        return;
    }
    if (object->_destroyRequested) return;
    object->_destroyRequested = true;
    _destroyQueue.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
    detail::AssertMainThread("DestroyImmediate");
    if (!object || object->_destroying) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Console::LogError("Destroying the transform component is not permitted; destroy the game object instead.");
            return;
        }
        DestroyComponent(c);
    } else {
        object->_destroying = true;
        FreeObject(object);
    }
}

void Engine::DestroyComponent(Component* c) {
    Ref<Component> ref(c);
    c->_destroying = true;
    if (c->_enableDelivered) DisableComponent(c);
    if (!ref) return;
    _scheduler->StopAll(c);
    if (c->_awoken) Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (!ref) return;
    if (c->_destroySource) CancelLogged(*c->_destroySource, "destroyCancellationToken of " + rt::TypeNameOf(*c).Name);
    if (!ref) return;
    Delist(c);
    auto& list = c->_gameObject->_components;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    FreeObject(c);
}

void Engine::DestroyGameObject(GameObject* go) {
    std::vector<Ref<GameObject>> tree;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        o->_destroying = true;
        tree.emplace_back(o);
        for (Transform* child : o->_transform->_children) collect(child->gameObject());
    };
    collect(go);

    // Disable what was active, parents first, and stop routines.
    std::vector<Ref<GameObject>> on, off;
    if (go->_activeInHierarchy) {
        for (auto& ref : tree)
            if (GameObject* o = ref.Get(); o && o->_activeInHierarchy) {
                o->_activeInHierarchy = false;
                off.push_back(ref);
            }
        for (auto& ref : off)
            if (ref) DeactivateTree(ref.Get());
    }
    // OnDestroy for every component that woke, parents first, then cancel its destroy token.
    for (auto& ref : tree) {
        GameObject* o = ref.Get();
        if (!o) continue;
        std::vector<Ref<Component>> components(o->_components.begin(), o->_components.end());
        for (auto& cref : components) {
            Component* c = cref.Get();
            if (!c || c->_destroying) continue;
            c->_destroying = true;
            _scheduler->StopAll(c);
            if (c->_awoken && c != o->_transform) Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
            if (cref && c->_destroySource)
                CancelLogged(*c->_destroySource, "destroyCancellationToken of " + rt::TypeNameOf(*c).Name);
        }
    }
    // Free children before parents; unlink whatever still hangs from a living parent or a scene.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = it->Get();
        if (!o) continue;
        Transform* t = o->_transform;
        // Children of the tree were freed before their parents and took themselves off; a child that a
        // callback hung in meanwhile survives as a root of this scene.
        for (Transform* child : t->_children) {
            child->_parent = nullptr;
            if (o->_scene) o->_scene->roots.push_back(child->gameObject());
        }
        t->_children.clear();
        if (t->_parent) {
            auto& siblings = t->_parent->_children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        } else {
            RemoveRoot(o);
        }
        for (auto c = o->_components.rbegin(); c != o->_components.rend(); ++c) {
            Delist(*c);
            FreeObject(*c);
        }
        o->_components.clear();
        FreeObject(o);
    }
}

void Engine::DontDestroyOnLoad(Object* object) {
    detail::AssertMainThread("DontDestroyOnLoad");
    if (!object) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go) return;
    if (go->transform()->parent()) {
        Console::LogWarning("DontDestroyOnLoad only works for root game objects or components on root game objects.");
        return;
    }
    MoveToScene(go, PersistentScene());
}

void Engine::MoveToScene(GameObject* root, detail::SceneData* scene) {
    if (!root || !scene || root->_scene == scene) return;
    if (root->transform()->parent()) {
        Console::LogError("Only root game objects can be moved to another scene.");
        return;
    }
    RemoveRoot(root);
    scene->roots.push_back(root);
    SetSceneOf(root, scene);
}

void Engine::EndDeferredWake() {
    if (--_deferWake > 0) return;
    while (!_deferredWakes.empty()) {
        auto batch = std::move(_deferredWakes);
        _deferredWakes.clear();
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c || c->_awoken || c->_destroying || !c->_gameObject->_activeInHierarchy) continue;
            WakeComponent(c);
            if (ref && c->_enabled && !c->_enableDelivered && c->_gameObject->_activeInHierarchy) EnableComponent(c);
        }
    }
}

// --- templates ---------------------------------------------------------------------------------------

void Engine::RegisterPrefab(const std::string& name, Prefab::Builder builder) { _prefabs[name] = std::move(builder); }

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    detail::AssertMainThread("Instantiate");
    auto it = _prefabs.find(prefab.name());
    if (it == _prefabs.end()) {
        Console::LogError("The template '" + prefab.name() + "' is not registered.");
        return nullptr;
    }
    auto builder = it->second; // the builder may register templates itself
    BeginDeferredWake();
    GameObject* go = nullptr;
    try {
        go = builder(parent);
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "template " + prefab.name());
    }
    Ref<GameObject> ref(go);
    if (go) {
        go->SetName(go->name() + "(Clone)");
        go->_templateName = prefab.name();
    }
    EndDeferredWake();
    return ref.Get();
}

// --- application -------------------------------------------------------------------------------------

void Engine::ForEachWokenActive(const std::function<void(Component*)>& call) {
    std::vector<Ref<Component>> targets;
    for (GameObject* root : LoadedRootObjects()) {
        std::function<void(GameObject*)> collect = [&](GameObject* o) {
            if (!o->_activeInHierarchy) return;
            for (Component* c : o->_components)
                if (c->_awoken && c != o->_transform && !c->_destroying) targets.emplace_back(c);
            for (Transform* child : o->_transform->_children) collect(child->gameObject());
        };
        collect(root);
    }
    for (auto& ref : targets)
        if (Component* c = ref.Get()) call(c);
}

void Engine::NotifyPause(bool paused) {
    detail::AssertMainThread("NotifyPause");
    _app.paused = paused;
    ForEachWokenActive([this, paused](Component* c) {
        Invoke(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    });
}

void Engine::NotifyFocus(bool focused) {
    detail::AssertMainThread("NotifyFocus");
    _app.focused = focused;
    ForEachWokenActive([this, focused](Component* c) {
        Invoke(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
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
    ForEachWokenActive([this](Component* c) { Invoke(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); }); });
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
    if (seconds > 0) _time.pendingAdvance += seconds;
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
        double step = delta.value_or(_options.frameDelta);
        _time.clockNow += (step > 0 ? step : 0) + _time.pendingAdvance;
    } else {
        if (_options.clock == ClockMode::Paced) {
            auto now = std::chrono::steady_clock::now();
            if (_time.nextPacedFrame > now) std::this_thread::sleep_until(_time.nextPacedFrame);
            auto pace = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(_options.frameDelta > 0 ? _options.frameDelta : 1.0 / 60.0));
            // A late frame does not make the next ones hurry to catch up.
            _time.nextPacedFrame = std::max(_time.nextPacedFrame, now) + pace;
        }
        double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - _time.realStart).count();
        _time.realOffset += _time.pendingAdvance;
        _time.clockNow = std::max(_time.clockNow, real + _time.realOffset);
    }
    _time.pendingAdvance = 0;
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
        rt::FormatDouble(_options.workWaitLimitSeconds), rt::InFlightWork::Count(), _time.frameCount + 1));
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

void Engine::SetLoop(PlayerLoopSystem loop) { _loop = std::make_shared<const PlayerLoopSystem>(std::move(loop)); }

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
        _time.inFixedStep = false;
    } else {
        for (const auto& child : *system.subSystemList) WalkLoop(child);
    }
}

void Engine::StepTime() {
    double now = _time.clockNow;
    double unscaled = std::max(0.0, now - _time.lastFrameClock);
    _time.lastFrameClock = now;
    ++_time.frameCount;
    _time.unscaledDelta = unscaled;
    _time.unscaledTime += unscaled;
    _time.delta = std::min(unscaled, _time.maximumDelta) * _time.timeScale;
    _time.time += _time.delta;
}

void Engine::StepStart() {
    while (!_pendingStart.empty()) {
        auto batch = std::move(_pendingStart);
        _pendingStart.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            int oa = a ? a->_traits.executionOrder : 0, ob = b ? b->_traits.executionOrder : 0;
            return oa < ob;
        });
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            if (c->_started || !c->_enableDelivered || c->_destroying) continue;
            c->_started = true;
            Invoke(c, "Start", [c] { c->Start(); });
            if (ref && c->_enableDelivered && !c->_destroying) Enlist(c);
        }
    }
}

bool Engine::FixedStepDue() {
    if (_time.fixedDelta <= 0 || _time.fixedTime + _time.fixedDelta > _time.time + 1e-9) return false;
    _time.fixedTime += _time.fixedDelta;
    _time.fixedUnscaledDelta = _time.timeScale > 0 ? _time.fixedDelta / _time.timeScale : _time.fixedDelta;
    _time.fixedUnscaledTime += _time.fixedUnscaledDelta;
    _time.inFixedStep = true;
    return true;
}

void Engine::StepFixedUpdate() {
    StepStart();
    _fixedList.ForEach([this](Component* c) { Invoke(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
}

void Engine::StepFixedRoutines() {
    ++_time.fixedPasses;
    _scheduler->ResumeFixed();
}

void Engine::StepUpdate() {
    StepStart();
    _updateList.ForEach([this](Component* c) { Invoke(c, "Update", [c] { c->Update(); }); });
}

void Engine::StepRoutines() {
    _scheduler->ResumeFrame();
    detail::RunDueDelayedCalls();
}

void Engine::StepMainQueue() {
    if (_mainQueuePump) _mainQueuePump();
}

void Engine::StartOperation(std::shared_ptr<AsyncOperation> operation) {
    operation->startFrame = _time.frameCount;
    _operations.push_back(std::move(operation));
}

WebRequestQueue& Engine::webRequests() {
    if (!_webRequests) {
        if (_shutDown) throw rt::InvalidOperationException("The engine has shut down; no request can be sent.");
        _webRequests = std::make_unique<WebRequestQueue>();
    }
    return *_webRequests;
}

void Engine::StepWebRequests() {
    if (_webRequests) _webRequests->Step();
}

void Engine::RegisterAnimator(Animator* animator) {
    for (auto& ref : _animators)
        if (ref.Get() == animator) return;
    _animators.emplace_back(animator);
}

void Engine::UnregisterAnimator(Animator* animator) {
    std::erase_if(_animators, [animator](const Ref<Animator>& ref) { return !ref || ref.Get() == animator; });
}

void Engine::StepAnimators() {
    if (_animators.empty()) return;
    auto animators = _animators; // an animation event may enable or disable animators
    float scaled = static_cast<float>(_time.delta), unscaled = static_cast<float>(_time.unscaledDelta);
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

void Engine::StepAsyncOperations() {
    if (_operations.empty()) return;
    auto pending = _operations; // an operation may start others
    std::vector<AsyncOperation*> finished;
    for (auto& op : pending) {
        if (op->startFrame >= _time.frameCount) continue;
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

void Engine::StepLateUpdate() {
    _lateList.ForEach([this](Component* c) { Invoke(c, "LateUpdate", [c] { c->LateUpdate(); }); });
}

void Engine::StepEndOfFrame() {
    ++_time.endOfFramePasses;
    _scheduler->ResumeEndOfFrame();
}

void Engine::StepDeferredDestroys() {
    if (!_delayedDestroys.empty()) {
        auto delayed = std::move(_delayedDestroys);
        _delayedDestroys.clear();
        for (auto& [due, ref] : delayed) {
            if (!ref) continue;
            if (due <= _time.time + 1e-9)
                Destroy(ref.Get(), 0);
            else
                _delayedDestroys.emplace_back(due, ref);
        }
    }
    // Destroys asked for by OnDestroy run in the same pass; the bound stops a chain that never ends.
    for (int pass = 0; pass < 100 && !_destroyQueue.empty(); ++pass) {
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : queue)
            if (Object* o = ref.Get()) DestroyImmediate(o);
    }
}

void Engine::StepSceneLoads() {
    while (!_pendingLoads.empty()) {
        auto loads = std::move(_pendingLoads);
        _pendingLoads.clear();
        for (auto& load : loads) LoadSceneNow(load.name, load.mode);
    }
}

} // namespace engine
