#include "runtime/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace rt;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(name + " other:" + std::to_string(v)); }
};

// A target whose owner can declare it dead, as the engine does for a destroyed object.
struct FlagSlot final : LivenessSlot {
    bool alive = true;
    bool IsAlive() const noexcept override { return alive; }
};
struct MortalListener : HasLiveness {
    std::shared_ptr<FlagSlot> slot = std::make_shared<FlagSlot>();
    std::vector<std::string>* log;
    explicit MortalListener(std::vector<std::string>* l) : log(l) {}
    std::shared_ptr<const LivenessSlot> Liveness() const override { return slot; }
    void OnValue(int v) { log->push_back("mortal:" + std::to_string(v)); }
};

std::vector<std::string>* g_staticLog = nullptr;
void StaticHandler(int v) { g_staticLog->push_back("static:" + std::to_string(v)); }

} // namespace

RT_TYPE_NAME(Listener, "Tests.Events.Listener")
RT_TYPE_NAME(MortalListener, "Tests.Events.MortalListener")

TEST(EventTest, MulticastRulesOfAddAndRemove) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    Event<int> event;

    event.Raise(0); // no handler: nothing happens
    EXPECT_TRUE(log.empty());

    auto handlerA = Delegate<int>::Member<&Listener::OnValue>(&a);
    event += handlerA;
    event += Delegate<int>::Member<&Listener::OnValue>(&b);
    event += Delegate<int>::Member<&Listener::OnValue>(&a); // twice: two entries
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    log.clear();
    event -= Delegate<int>::Member<&Listener::OnValue>(&a); // takes out one entry, the last
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));

    log.clear();
    event -= Delegate<int>::Member<&Listener::Other>(&a); // same object, other method: absent
    event -= Delegate<int>::Member<&Listener::OnValue>(&b);
    event -= Delegate<int>::Member<&Listener::OnValue>(&b); // already removed: nothing happens
    event.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3"}));
}

TEST(EventTest, RaiseWorksOnASnapshot) {
    std::vector<std::string> log;
    Event<int> event;
    Delegate<int> second([&](int v) { log.push_back("second:" + std::to_string(v)); });
    Delegate<int> added([&](int v) { log.push_back("added:" + std::to_string(v)); });
    Delegate<int> first([&](int v) {
        log.push_back("first:" + std::to_string(v));
        event -= second; // removed during the raise: still called this time
        event += added;  // added during the raise: called from the next raise on
    });
    event += first;
    event += second;
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "second:1"}));
    log.clear();
    event -= first;
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"added:2"}));
}

TEST(EventTest, LambdaIdentityAndDiagnostics) {
    std::vector<std::string> log;
    g_staticLog = &log;
    Listener a{&log, "a"};
    Event<int> event;
    auto lambda = [&](int) { log.push_back("lambda"); };
    Delegate<int> kept(lambda);
    event += kept;
    event -= Delegate<int>(lambda); // another Delegate of an equal lambda is another handler
    EXPECT_EQ(event.Count(), 1u);
    event -= kept;
    EXPECT_EQ(event.Count(), 0u);

    int key = 0;
    event += Delegate<int>::WithKey(&key, 7, lambda);
    event -= Delegate<int>::WithKey(&key, 7, [](int) {});
    EXPECT_TRUE(event.Empty());

    event += Delegate<int>::Member<&Listener::OnValue>(&a);
    event += Delegate<int>::Static<&StaticHandler>();
    auto list = event.GetInvocationList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].MethodName(), "OnValue");
    EXPECT_EQ(list[0].TargetTypeName(), "Listener");
    EXPECT_EQ(list[1].MethodName(), "StaticHandler");
    EXPECT_EQ(list[1].TargetTypeName(), "");
    event.Raise(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a:5", "static:5"}));
}

TEST(EventTest, HandlerFailureLeavesTheRaise) {
    Event<> event;
    int calls = 0;
    event += Delegate<>([&] { throw std::runtime_error("handler"); });
    event += Delegate<>([&] { ++calls; });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(calls, 0);
}

TEST(EventTest, AHandlerOfADeadTargetIsSkippedAndDroppedWithOneDebugLine) {
    std::vector<std::string> log, lines;
    SetDiagnosticHandler([&](const std::string& line) { lines.push_back(line); });
    MortalListener member(&log), keyed(&log);
    Listener plain{&log, "plain"};
    Event<int> event;
    event += Delegate<int>::Member<&MortalListener::OnValue>(&member);
    event += Delegate<int>::WithKey(&keyed, 1, [&log](int v) { log.push_back("keyed:" + std::to_string(v)); });
    event += Delegate<int>::Member<&Listener::OnValue>(&plain);
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"mortal:1", "keyed:1", "plain:1"}));

    member.slot->alive = false;
    keyed.slot->alive = false;
    log.clear();
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"plain:2"}));
    EXPECT_EQ(event.Count(), 1u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Event: removed the handler MortalListener.OnValue of a destroyed object; it was not called");
    EXPECT_EQ(lines[1], "Event: removed the handler <lambda> of a destroyed object; it was not called");
    event.Raise(3); // dropped once: no further line
    EXPECT_EQ(lines.size(), 2u);
    SetDiagnosticHandler({});
}

namespace {

// An event without handlers is raised without its lock; a handler added on another thread before the
// raise begins must still be called, and adding, removing and raising at once must stay sound.
TEST(EventTest, HandlersAddedOnOtherThreadsAreSeenByLaterRaises) {
    for (int round = 0; round < 200; ++round) {
        Event<int> event;
        std::atomic<int> calls{0};
        std::atomic<bool> added{false};
        std::thread adder([&] {
            event += Delegate<int>([&](int) { calls.fetch_add(1); }, "count");
            added.store(true, std::memory_order_release);
        });
        while (!added.load(std::memory_order_acquire)) std::this_thread::yield();
        event.Raise(1);
        adder.join();
        EXPECT_EQ(calls.load(), 1);
        EXPECT_FALSE(event.Empty());
    }

    Event<int> busy;
    std::atomic<int> raised{0};
    Delegate<int> handler([&](int) { raised.fetch_add(1); }, "busy");
    std::thread churn([&] {
        for (int i = 0; i < 2000; ++i) {
            busy += handler;
            busy -= handler;
        }
    });
    for (int i = 0; i < 2000; ++i) busy.Raise(i);
    churn.join();
    EXPECT_TRUE(busy.Empty());
    busy.Raise(0);
    EXPECT_LE(raised.load(), 2000);
}

} // namespace

// A raise inside a raise of the same event: the lists the inner raise's handlers replace stay whole for the
// outer raise still walking its snapshot, and are gone once both have ended.
TEST(EventTest, ANestedRaiseKeepsTheOuterSnapshotWhole) {
    std::vector<std::string> log;
    Event<int> event;
    Delegate<int> last([&](int v) { log.push_back("last:" + std::to_string(v)); });
    Delegate<int> first([&](int v) {
        log.push_back("first:" + std::to_string(v));
        if (v == 1) {
            event.Raise(2);
            event -= last;
            event += Delegate<int>([&](int w) { log.push_back("added:" + std::to_string(w)); });
            event.Raise(3);
        }
    });
    event += first;
    event += last;
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "first:2", "last:2", "first:3", "added:3", "last:1"}));
    log.clear();
    event.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"first:4", "added:4"}));
}

TEST(EventTest, ASubscriptionRemovesItsOwnHandlerWhenItEnds) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    auto handler = Delegate<int>::Member<&Listener::OnValue>(&a);
    Event<int> event;

    Subscription kept = event.Subscribe(handler);
    {
        Subscription scoped = event.Subscribe(handler); // the same handler twice: two entries
        event.Raise(1);
        EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1"}));
    }
    EXPECT_EQ(event.Count(), 1u); // the scope took out its one entry

    // Moved, the subscription goes with its new owner; the one moved from removes nothing.
    Subscription moved = std::move(kept);
    kept.Reset();
    EXPECT_TRUE(moved.Active());
    EXPECT_FALSE(kept.Active());
    EXPECT_EQ(event.Count(), 1u);
    Subscription other = event.Subscribe(Delegate<int>([&log](int v) { log.push_back("lambda:" + std::to_string(v)); }));
    moved = std::move(other); // assigning ends the one it held
    log.clear();
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"lambda:2"}));
    moved.Reset();
    EXPECT_TRUE(event.Empty());
    EXPECT_FALSE(event.Subscribe(Delegate<int>()).Active()); // an empty handler is never added
}

TEST(EventTest, ASubscriptionOutlivingItsEventHasNothingToRemove) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Subscription subscription;
    {
        Event<int> event;
        subscription = event.Subscribe(Delegate<int>::Member<&Listener::OnValue>(&a));
        EXPECT_TRUE(subscription.Active());
    }
    EXPECT_FALSE(subscription.Active());
    subscription.Reset(); // the event is gone: nothing is touched (ASan would see it)
}
