/*
 * Runs a booted engine frame by frame and checks when components get their callbacks, how objects
 * are destroyed and found, and how templates are built. The recording components append strings to
 * one shared log, and a test provokes an event, drains the log with Take and compares the exact
 * sequence. Because draining empties the log, an expectation covers just what happened since the
 * previous drain, so the position of the Take calls matters. Where callbacks are not enough, the
 * tests also look at Ref handles, cancellation tokens and the lines captured by the fixture.
 */
#include "engine/Component.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::EngineFixture;
using ::testing::ElementsAre;

namespace {

// Global so that components built inside AddComponent can reach it without being handed a pointer.
std::vector<std::string> g_log;

// Records every callback as "<label>.<callback>".
class Recorder : public Component {
public:
    // Callbacks that run inside AddComponent are logged under this default, because a test can
    // assign another label only after that call has returned.
    std::string label = "r";
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Log(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Log(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Log("Quit"); }
    void OnTransformParentChanged() override { Log("ParentChanged"); }
    void Log(const std::string& what) { g_log.push_back(label + "." + what); }
};

// Lives longer than any one fixture, so a handler left on it would still be there in a later test.
rt::Event<int> g_scoreChanged;

// Subscribes when enabled and never unsubscribes: its handler outlives it in the event's list.
class CarelessListener : public Component {
public:
    // Must be set before the first Raise: OnScore dereferences it unchecked, and OnEnable has
    // already subscribed by the time AddComponent returns.
    std::vector<int>* seen = nullptr;
    void OnEnable() override { g_scoreChanged += rt::Delegate<int>::Member<&CarelessListener::OnScore>(this); }
    void OnScore(int score) { seen->push_back(score); }
};

class EngineLifecycleTest : public ::testing::Test {
protected:
    // The log is emptied before booting, so entries left by the previous test, including those
    // made while its engine was torn down, cannot reach the first Take.
    void SetUp() override {
        g_log.clear();
        fx.Boot();
    }
    // Returns the old contents and leaves an empty vector behind, so a bare call with its result
    // ignored discards the callbacks caused by the setup.
    std::vector<std::string> Take() { return std::exchange(g_log, {}); }
    EngineFixture fx;
};

TEST_F(EngineLifecycleTest, WakeRunsInsideAddComponentAndStartPrecedesTheFirstUpdate) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable have already run when AddComponent returns, while Start waits for the
    // next frame. A caller can therefore still set fields before Start, but not before Awake.
    EXPECT_THAT(Take(), ElementsAre("r.Awake", "r.OnEnable"));
    EXPECT_TRUE(r->IsAwake());
    EXPECT_FALSE(r->IsStarted());

    fx.Frame();
    EXPECT_THAT(Take(), ElementsAre("r.Start", "r.Update", "r.LateUpdate"));
    // The second frame shows that Start is not repeated.
    fx.Frame();
    EXPECT_THAT(Take(), ElementsAre("r.Update", "r.LateUpdate"));
}

class Spawner : public Component {
public:
    // Limits the spawning to one Recorder; without it each further frame would add another.
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        auto* r = gameObject()->AddComponent<Recorder>();
        r->label = "late";
        // Written after AddComponent has returned, so its place in the log proves that Awake and
        // OnEnable ran inside that call.
        g_log.push_back("spawned");
    }
};

TEST_F(EngineLifecycleTest, AComponentAddedDuringUpdateStartsInTheNextFrameBeforeItsUpdate) {
    GameObject::Create("a")->AddComponent<Spawner>();
    fx.Frame();
    // The new component woke at once (with the default label), but got no Start or Update this frame.
    EXPECT_THAT(Take(), ElementsAre("r.Awake", "r.OnEnable", "spawned"));
    fx.Frame();
    EXPECT_THAT(Take(), ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(EngineLifecycleTest, InactiveObjectsWakeOnActivationAndDisabledComponentsStartWhenEnabled) {
    auto* go = GameObject::Create("a");
    // Deactivated before the component is added, which holds back Awake as well as OnEnable.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    fx.Frame();
    EXPECT_TRUE(Take().empty());

    // Disabled while the object is still inactive, so that the activation below wakes the
    // component without enabling it.
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("r.Awake")); // a disabled component still wakes
    fx.Frame();
    EXPECT_TRUE(Take().empty());

    r->SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("r.OnEnable"));
    // Start was held back through the earlier frames, not lost: it comes in the first frame after
    // the component is enabled.
    fx.Frame();
    EXPECT_THAT(Take(), ElementsAre("r.Start", "r.Update", "r.LateUpdate"));

    go->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("r.OnDisable"));
    fx.Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EngineLifecycleTest, DeactivatingAParentDisablesTheChildrenAndReparentingNotifies) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    auto* p = parent->AddComponent<Recorder>();
    p->label = "p";
    auto* c = child->AddComponent<Recorder>();
    c->label = "c";
    Take();

    parent->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
    // activeSelf is the child's own flag, which the parent's deactivation leaves alone;
    // activeInHierarchy also depends on the ancestors.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    // Moving the child out of the inactive parent activates it again.
    child->transform()->SetParent(nullptr);
    // The notice of the new parent comes before OnEnable, so the component is told of the move
    // before it is enabled again.
    EXPECT_THAT(Take(), ElementsAre("c.ParentChanged", "c.OnEnable"));
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(EngineLifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsBecomeAbsent) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    auto* p = parent->AddComponent<Recorder>();
    p->label = "p";
    child->AddComponent<Recorder>()->label = "c";
    fx.Frame();
    Take();

    // A Ref turns false once its object is destroyed, so these can be tested after the frame, when
    // the raw pointers parent and p must no longer be dereferenced.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> recorderRef(p);
    // Fetched while p is alive; the token stays usable after the component is gone, and that is
    // how the cancellation is observed below.
    auto token = p->destroyCancellationToken();
    Object::Destroy(parent);
    EXPECT_TRUE(parentRef); // still there until the end of the frame
    EXPECT_TRUE(parent->IsDestroyRequested());
    EXPECT_FALSE(token.IsCancellationRequested());

    fx.Frame();
    // The frame still updated them, then the deferred destroy disabled and destroyed both, parents first.
    EXPECT_THAT(Take(), ElementsAre("p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                    "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(EngineLifecycleTest, ThrowingTokenListenersAreLoggedAndThePassCompletes) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    auto* p = parent->AddComponent<Recorder>();
    auto* c = child->AddComponent<Recorder>();
    std::vector<std::string> ran;
    auto failing = p->destroyCancellationToken().Register([] { throw rt::InvalidOperationException("parent listener failed"); });
    // Shares the parent's token with the throwing listener. Its entry in ran shows that one
    // failure does not keep the other listeners of the same token from running.
    auto after = p->destroyCancellationToken().Register([&] { ran.push_back("parent, second listener"); });
    auto childListener = c->destroyCancellationToken().Register([&] { ran.push_back("child"); });
    auto exitFailing = Application::exitCancellationToken().Register([] { throw rt::InvalidOperationException("exit listener failed"); });
    auto exitAfter = Application::exitCancellationToken().Register([&] { ran.push_back("exit, second listener"); });
    Ref<GameObject> childRef(child);
    Ref<Recorder> childComponent(c);

    // Neither the rest of the pass nor the child is left behind by the failure.
    Object::DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childComponent);
    EXPECT_THAT(ran, ElementsAre("parent, second listener", "child"));
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "parent listener failed"));
    // The logged failure also names the token and the component type it came from, which the
    // exception's own text does not contain.
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "destroyCancellationToken of Recorder"));

    // The exit token is cancelled by the engine's destruction: the process goes on.
    fx.Shutdown();
    EXPECT_THAT(ran, ElementsAre("parent, second listener", "child", "exit, second listener"));
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "exit listener failed"));
}

TEST_F(EngineLifecycleTest, AListenerThatOutlivesItsDestroyedComponentIsSkippedNotCalled) {
    std::vector<int> seen;
    auto* go = GameObject::Create("listener");
    auto* careless = go->AddComponent<CarelessListener>();
    // Set before the first Raise, since OnEnable has already subscribed the component.
    careless->seen = &seen;
    g_scoreChanged.Raise(1);
    Object::DestroyImmediate(go); // no OnDisable takes it off the list
    // Drops earlier lines, so that the count below covers just the two raises that follow.
    fx.ClearLines();
    g_scoreChanged.Raise(2); // would call into the freed component
    // The raise before this one has already removed the dead handler, so two raises log one line
    // and leave the list empty.
    g_scoreChanged.Raise(3);
    EXPECT_THAT(seen, ElementsAre(1));
    EXPECT_EQ(g_scoreChanged.Count(), 0u);
    EXPECT_EQ(fx.CountLines(LogType::Log), 1u);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "removed the handler CarelessListener.OnScore of a destroyed object"));
    // Failed expectations do not stop the test, so this still leaves the global event empty for
    // later tests.
    g_scoreChanged.Clear();
}

// Waits for the reply or for the token, whichever comes first, and logs how the wait ended. Settle
// hands back an outcome to inspect instead of throwing, so a cancelled wait is an ordinary branch
// and the coroutine itself completes successfully. The task and the token are taken by value
// because the coroutine may outlive the caller's temporaries; log is a bare pointer and must
// outlive the coroutine.
rt::Task<> AwaitWhileAlive(rt::Task<int> reply, rt::CancellationToken destroyed, std::vector<std::string>* log) {
    auto waited = rt::Until(reply, destroyed);
    auto outcome = co_await rt::Settle(waited);
    log->push_back(outcome ? "reply " + std::to_string(outcome.Value()) : outcome.IsCanceled() ? "stopped waiting" : "failed");
}

TEST_F(EngineLifecycleTest, AComponentAwaitingUntilItsDestroyTokenStopsWaitingWhenDestroyed) {
    std::vector<std::string> log;
    rt::TaskCompletionSource<int> slow, quick;
    auto* go = GameObject::Create("waiter");
    auto* waiter = go->AddComponent<Recorder>();
    auto first = AwaitWhileAlive(quick.Task(), waiter->destroyCancellationToken(), &log);
    auto second = AwaitWhileAlive(slow.Task(), waiter->destroyCancellationToken(), &log);
    // One reply arrives before the destruction and the other after it, which sends the two
    // coroutines down different branches.
    quick.SetResult(1);
    Object::DestroyImmediate(go);
    slow.SetResult(2); // too late: nobody waits for it any more
    EXPECT_THAT(log, ElementsAre("reply 1", "stopped waiting"));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    // A wait that was cut short still ends its coroutine normally, neither cancelled nor failed.
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(EngineLifecycleTest, DestroyImmediateOfAComponentAndOfObjectsThatNeverWoke) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Take();
    Ref<Recorder> ref(r);
    Object::DestroyImmediate(r);
    EXPECT_THAT(Take(), ElementsAre("r.OnDisable", "r.OnDestroy"));
    EXPECT_FALSE(ref);
    // Destroying a component leaves its object alive, and the object no longer finds the
    // component.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);

    // A component that never woke gets no OnDestroy.
    auto* sleeping = GameObject::Create("sleeping");
    // Must come before AddComponent, which would otherwise wake the Recorder at once.
    sleeping->SetActive(false);
    sleeping->AddComponent<Recorder>();
    Object::DestroyImmediate(sleeping);
    EXPECT_TRUE(Take().empty());

    // The transform cannot be destroyed on its own.
    Object::Destroy(go->transform());
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Destroying the transform component is not permitted"));
}

class SelfDestroyer : public Component {
public:
    // Frees this component while its own Update is still on the stack, so nothing in this method
    // may touch a member after the call.
    void Update() override { Object::DestroyImmediate(gameObject()); }
    void OnDestroy() override { g_log.push_back("gone"); }
};

TEST_F(EngineLifecycleTest, AnObjectMayDestroyItselfInsideItsOwnUpdate) {
    // Held as a Ref because the object is gone by the time it is checked.
    Ref<GameObject> ref(GameObject::Create("a"));
    ref->AddComponent<SelfDestroyer>();
    auto* other = GameObject::Create("b")->AddComponent<Recorder>();
    other->label = "b";
    Take();
    fx.Frame();
    EXPECT_FALSE(ref);
    // The entry "gone" stands between b.Start and b.Update: the starts come before the update
    // pass, and the pass carries on to the next object after one has destroyed itself.
    EXPECT_THAT(Take(), ElementsAre("b.Start", "gone", "b.Update", "b.LateUpdate"));
}

class Thrower : public Component {
public:
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the counter records that Update was entered.
        ++updates;
        throw rt::InvalidOperationException("update failed");
    }
};
// Takes its parent's override.
class InheritingThrower : public Thrower {};
// Overrides its parent's override again.
class OverridingThrower : public Thrower {
public:
    void Update() override {
        // Adds 10 instead of 1 so that the total tells which override ran: two frames give 20
        // here, but would give 2 if the parent's version were called.
        updates += 10;
        throw rt::InvalidOperationException("update failed");
    }
};
// An override the engine cannot name.
class PrivateThrower : public Component {
public:
    int updates = 0;

private:
    // Being private stops other code from naming this override, but a virtual call through
    // Component still reaches it.
    void Update() override {
        ++updates;
        throw rt::InvalidOperationException("update failed");
    }
};

TEST_F(EngineLifecycleTest, AFailureEscapingACallbackIsLoggedAndTheFrameGoesOn) {
    struct Case {
        // The type name expected in the log line. It is the object's own type even where Update is
        // inherited, as with InheritingThrower.
        const char* type;
        std::function<int*(GameObject*)> add; // the counter of the override that should run
        int perUpdate;
    };
    const Case cases[] = {
        {"Thrower", [](GameObject* o) { return &o->AddComponent<Thrower>()->updates; }, 1},
        {"InheritingThrower", [](GameObject* o) { return &o->AddComponent<InheritingThrower>()->updates; }, 1},
        {"OverridingThrower", [](GameObject* o) { return &o->AddComponent<OverridingThrower>()->updates; }, 10},
        {"PrivateThrower", [](GameObject* o) { return &o->AddComponent<PrivateThrower>()->updates; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Starts afresh for each case; a thrower left over from the previous one would add its own
        // exceptions to the count.
        fx.Restart();
        fx.ClearLines();
        g_log.clear();
        // Points into the component itself, so it is valid only while that object lives.
        int* updates = c.add(GameObject::Create("a"));
        auto* after = GameObject::Create("b")->AddComponent<Recorder>();
        after->label = "b";
        Take();
        fx.Frames(2);
        EXPECT_EQ(*updates, 2 * c.perUpdate);
        // One line per frame: the component is still updated in the second frame after failing in
        // the first.
        EXPECT_EQ(fx.CountLines(LogType::Exception), 2u);
        EXPECT_TRUE(fx.HasLine(LogType::Exception, "System.InvalidOperationException: update failed"));
        EXPECT_TRUE(fx.HasLine(LogType::Exception, std::string("Update of ") + c.type));
        // The object created after the throwing one gets its Update in both frames.
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.Update"), 2);
    }
}

struct Early : Recorder {
    // Declared on the type, not set on an instance. Recorder declares none and is expected to run
    // between -10 and 10.
    static constexpr int DefaultExecutionOrder = -10;
};
struct Late : Recorder {
    static constexpr int DefaultExecutionOrder = 10;
};

TEST_F(EngineLifecycleTest, ExecutionOrderRunsLowerOrdersFirst) {
    auto* go = GameObject::Create("a");
    // Added in the reverse of the expected order, so that running components in the order they
    // were added could not pass.
    go->AddComponent<Late>()->label = "late";
    go->AddComponent<Recorder>()->label = "plain";
    go->AddComponent<Early>()->label = "early";
    Take();
    fx.Frame();
    // The order applies within each phase: all three starts come first, then the updates, then the
    // late updates.
    EXPECT_THAT(Take(), ElementsAre("early.Start", "plain.Start", "late.Start", "early.Update", "plain.Update",
                                    "late.Update", "early.LateUpdate", "plain.LateUpdate", "late.LateUpdate"));
}

TEST_F(EngineLifecycleTest, PauseFocusAndQuitReachTheWokenComponents) {
    GameObject::Create("a")->AddComponent<Recorder>();
    auto* sleeping = GameObject::Create("b");
    // This Recorder never wakes, so no entry labelled "sleeping" may appear among the callbacks
    // below.
    sleeping->SetActive(false);
    sleeping->AddComponent<Recorder>()->label = "sleeping";
    Take();

    bool quitting = false;
    Application::quitting() += rt::Delegate<>([&] { quitting = true; });
    auto exit = Application::exitCancellationToken();
    fx.Pause();
    fx.Resume();
    fx.Quit();
    // Pausing takes the focus away before it pauses, and resuming undoes the two steps in reverse
    // order.
    EXPECT_THAT(Take(), ElementsAre("r.Focus(false)", "r.Pause(true)", "r.Pause(false)", "r.Focus(true)", "r.Quit"));
    EXPECT_TRUE(quitting);
    EXPECT_TRUE(exit.IsCancellationRequested());
    EXPECT_FALSE(fx.Frame()); // no frame after quit
}

class QuitInUpdate : public Component {
public:
    void Update() override { Application::Quit(3); }
};

TEST_F(EngineLifecycleTest, QuitDuringAFrameTakesEffectAtItsEnd) {
    GameObject::Create("a")->AddComponent<QuitInUpdate>();
    GameObject::Create("b")->AddComponent<Recorder>();
    Take();
    // The frame that asks to quit still counts as run: b gets its Start, Update and LateUpdate,
    // and the Quit callback follows.
    EXPECT_TRUE(fx.Frame());
    EXPECT_THAT(Take(), ElementsAre("r.Start", "r.Update", "r.LateUpdate", "r.Quit"));
    EXPECT_EQ(fx.engine().ExitCode(), 3);
    // Frames reports how many frames ran, which is 0 of the 5 asked for once the engine has quit.
    EXPECT_EQ(fx.Frames(5), 0);
}

// --- finding components ------------------------------------------------------------------------------

struct IGreeter {
    virtual ~IGreeter() = default;
    // The interface is not derived from Component, so finding it shows that lookups go by what the
    // component's dynamic type implements.
    virtual std::string Greet() const = 0;
};
class Greeter : public Component, public IGreeter {
public:
    std::string Greet() const override { return "hi from " + name(); }
};
// Has no members of its own; it is there to be found as a Greeter and as an IGreeter.
class LoudGreeter : public Greeter {};

TEST_F(EngineLifecycleTest, ComponentsAreFoundByDynamicTypeInObjectsParentsAndChildren) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root->transform());
    auto* leaf = GameObject::Create("leaf", mid->transform());
    root->AddComponent<Recorder>();
    mid->AddComponent<LoudGreeter>();
    leaf->AddComponent<Greeter>();
    // Makes leaf inactive in the hierarchy too, while root stays active. Lookups without the true
    // argument therefore pass over both greeters.
    mid->SetActive(false);

    EXPECT_NE(mid->GetComponent<Greeter>(), nullptr); // a derived class answers for its base
    EXPECT_EQ(mid->GetComponent<IGreeter>()->Greet(), "hi from mid");
    EXPECT_EQ(mid->GetComponent<Transform>(), mid->transform());
    EXPECT_EQ(root->GetComponent<Greeter>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<IGreeter>(), nullptr); // below an inactive object
    EXPECT_EQ(root->GetComponentInChildren<IGreeter>(true), mid->GetComponent<IGreeter>());
    // With inactive objects included, the LoudGreeter on mid and the Greeter on leaf make 2.
    EXPECT_EQ(root->GetComponentsInChildren<Greeter>(true).size(), 2u);
    EXPECT_EQ(leaf->GetComponentInParent<Greeter>(), nullptr); // leaf and mid are inactive in the hierarchy
    // The search upwards begins at the object itself, so leaf finds its own component before the
    // one on mid.
    EXPECT_EQ(leaf->GetComponentInParent<Greeter>(true), leaf->GetComponent<Greeter>());
    // Starting from an inactive object is allowed; what counts is that root, which holds the
    // match, is active.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), root->GetComponent<Recorder>());
    EXPECT_EQ(leaf->GetComponentsInParent<Greeter>(true).size(), 2u);

    EXPECT_EQ(Object::FindObjectOfType<IGreeter>(), nullptr);
    EXPECT_EQ(Object::FindObjectsOfType<Greeter>(true).size(), 2u);
    mid->SetActive(true);
    // Both greeters are active now, and the one on mid is expected ahead of the one on its child.
    EXPECT_EQ(Object::FindObjectOfType<IGreeter>()->Greet(), "hi from mid");
    EXPECT_EQ(Object::FindObjectsOfType<GameObject>().size(), 3u);
}

// --- templates ---------------------------------------------------------------------------------------

class Configured : public Component {
public:
    int value = 0;
    // Starts at -1 to tell three outcomes apart: -1 if Awake never ran, 0 if it ran before value
    // was set, and 7 if it ran after the template was built.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
};

TEST_F(EngineLifecycleTest, InstantiateBuildsARegisteredTemplateUnderAParentAndWakesAfterTheBuild) {
    Prefab square = Prefab::Register("Square", [](Transform* parent) {
        auto* go = GameObject::Create("Square", parent);
        go->transform()->SetLocalPosition({1, 2, 0});
        // Outside a template build, Awake would already have run inside AddComponent and seen 0.
        // Instantiate holds waking back until the builder has returned, so values set here are
        // visible in Awake.
        go->AddComponent<Configured>()->value = 7;
        GameObject::Create("Sprite", go->transform());
        return go;
    });
    auto* board = GameObject::Create("Board");
    board->transform()->SetPosition({10, 0, 0});

    auto* copy = Object::Instantiate(square, board->transform());
    // An ASSERT, because the lines below dereference copy.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Square(Clone)");
    EXPECT_EQ(copy->transform()->parent(), board->transform());
    // The board's position plus the local one: 10 + 1, 0 + 2 and 0 + 0.
    EXPECT_EQ(copy->transform()->position(), Vector3(11, 2, 0)); // the local placement is kept
    EXPECT_EQ(copy->GetComponent<Configured>()->seenInAwake, 7);
    EXPECT_NE(copy->transform()->Find("Sprite"), nullptr);

    // An unknown name gives null and an error line, not an exception.
    EXPECT_EQ(Object::Instantiate("Missing"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "The template 'Missing' is not registered."));
}

} // namespace
