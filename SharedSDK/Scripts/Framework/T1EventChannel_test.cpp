/*
 * Pins down what listeners and requesters can rely on from the event channels: call order by
 * priority, replay of a cached value, and the binding of a single responder. The fixture boots an
 * engine before each test, and the no-listener error is read back from its log. Most tests have
 * their listeners append strings to a local log, so that one comparison with an expected sequence
 * checks order, count and payload together.
 */
#include "SharedSDK/Scripts/Framework/T1EventChannel.h"

#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SharedSDK::Scripts::Framework;
using engine::LogType;

namespace {

class IntChannel : public T1EventChannel<int> {};
class CachedIntChannel : public T1EventChannelCached<int> {};
class PairChannel : public T1T2EventChannel<int, std::string> {};

class ChannelTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }

    template <class T>
    T* Make(const std::string& name) {
        auto* channel = engine::ScriptableObject::CreateInstance<T>();
        channel->SetName(name);
        return channel;
    }
};

struct Recorder {
    // Borrowed, so the vector has to outlive any delegate bound to this recorder that may still be
    // called.
    std::vector<std::string>* log;
    void Heard(int value) { log->push_back("recorder:" + std::to_string(value)); }
};

} // namespace

TEST_F(ChannelTest, ListenersAreCalledFromTheLowestPriorityToTheHighest) {
    auto* channel = Make<IntChannel>("numbers");
    std::vector<std::string> log;
    // Subscribed as 5, 0, 10, so the expected 0, 5, 10 can come only from the priorities and not
    // from the order of subscription.
    for (int priority : {5, 0, 10})
        channel->Subscribe(rt::Delegate<int>([&log, priority](int v) {
                               log.push_back(std::to_string(priority) + ":" + std::to_string(v));
                           }),
                           priority);
    channel->Publish(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0:1", "5:1", "10:1"}));
    EXPECT_EQ(channel->ListenerCount(), 3);
}

TEST_F(ChannelTest, NoListenersReportOnlyWhenAsked) {
    auto* channel = Make<IntChannel>("lonely");
    channel->Raise(1);
    EXPECT_EQ(fx.CountLines(LogType::Error), 0u);
    channel->errorOnNoListeners = true;
    channel->Raise(1);
    auto errors = fx.Lines();
    // The flag was still off for the first raise, so one error after two raises shows that only
    // the second reported.
    ASSERT_EQ(fx.CountLines(LogType::Error), 1u);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "lonely has no listeners"));
}

TEST_F(ChannelTest, SubscribeTwiceUnsubscribeOnce) {
    auto* channel = Make<IntChannel>("twice");
    std::vector<std::string> log;
    Recorder recorder{&log};
    auto heard = rt::Delegate<int>::Member<&Recorder::Heard>(&recorder);
    channel->AddOnEventRaised(heard);
    channel->AddOnEventRaised(heard);
    // This delegate is built anew from the same method and object; it matches by that pair, not by
    // being the same instance, and takes away one of the two equal entries.
    channel->RemoveOnEventRaised(rt::Delegate<int>::Member<&Recorder::Heard>(&recorder));
    channel->Raise(3);
    EXPECT_EQ(log, std::vector<std::string>{"recorder:3"});
    channel->Unsubscribe(rt::Delegate<int>([](int) {})); // not subscribed: nothing changes
    EXPECT_EQ(channel->ListenerCount(), 1);
}

TEST_F(ChannelTest, ListenersChangingTheListDuringARaise) {
    struct Case {
        const char* name;
        int unsubscriber;                  // priority of the listener that unsubscribes
        bool unsubscribesAll;              // it removes every listener, not only itself
        std::vector<std::string> expected; // calls in order
    };
    // In the middle case 5 leaves while the raise is on it, and 10 must still be called rather
    // than skipped as the list shortens. In the last case 0 removes all three, so 5 and 10 are not
    // called though the raise had already begun.
    const std::vector<Case> cases = {
        {"lowest removes itself", 0, false, {"0", "5", "10"}},
        {"middle removes itself", 5, false, {"0", "5", "10"}},
        {"lowest empties the list", 0, true, {"0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* channel = Make<IntChannel>("changing");
        std::vector<std::string> log;
        std::vector<rt::Delegate<int>> handlers;
        for (int priority : {0, 5, 10}) {
            // priority is copied because the loop variable is gone by the time the listener runs;
            // handlers is taken by reference, so a listener sees the full vector and can find its
            // own delegate in it.
            handlers.push_back(rt::Delegate<int>([&, priority](int) {
                log.push_back(std::to_string(priority));
                if (priority != c.unsubscriber) return;
                if (c.unsubscribesAll) {
                    for (auto& h : handlers) channel->Unsubscribe(h);
                } else {
                    channel->Unsubscribe(handlers[priority == 0 ? 0 : priority == 5 ? 1 : 2]);
                }
            }));
        }
        for (size_t i = 0; i < handlers.size(); ++i) channel->Subscribe(handlers[i], i == 0 ? 0 : i == 1 ? 5 : 10);
        EXPECT_NO_THROW(channel->Raise(1));
        EXPECT_EQ(log, c.expected);
        log.clear();
        channel->Raise(2); // the unsubscribed listener is gone for good
        // With one listener removed the other two still log here; with all removed the log stays
        // empty. The count is zero either way.
        EXPECT_EQ(std::count(log.begin(), log.end(), std::to_string(c.unsubscriber)), 0);
    }
}

TEST_F(ChannelTest, AFailingListenerStopsTheRaise) {
    auto* channel = Make<IntChannel>("failing");
    std::vector<std::string> log;
    channel->Subscribe(rt::Delegate<int>([&](int) { log.push_back("low"); }), 0);
    channel->Subscribe(rt::Delegate<int>([&](int) { throw rt::InvalidOperationException("listener"); }), 5);
    channel->Subscribe(rt::Delegate<int>([&](int) { log.push_back("high"); }), 10);
    EXPECT_THROW(channel->Raise(1), rt::InvalidOperationException);
    // "high" is missing because the exception left Raise before its turn; what the lower listener
    // logged earlier stands.
    EXPECT_EQ(log, std::vector<std::string>{"low"});
}

TEST_F(ChannelTest, CachedChannelReplaysTheLastValueToTheNewSubscriberOnly) {
    auto* channel = Make<CachedIntChannel>("cached");
    std::vector<std::string> log;
    channel->SubscribeCached(rt::Delegate<int>([&](int v) { log.push_back("early:" + std::to_string(v)); }), 0);
    // Nothing has been raised yet, so there is no value to replay, not even a default 0.
    EXPECT_TRUE(log.empty());
    channel->Raise(7);
    channel->SubscribeCached(rt::Delegate<int>([&](int v) { log.push_back("late:" + std::to_string(v)); }), 0);
    // A replay to everyone would have put a second "early:7" in the log.
    EXPECT_EQ(log, (std::vector<std::string>{"early:7", "late:7"}));
    EXPECT_THROW(channel->SubscribeCached(rt::Delegate<int>(), 0), rt::ArgumentNullException);

    auto* pairs = Make<PairChannel>("pairs");
    pairs->Subscribe(rt::Delegate<int, std::string>([&](int a, std::string b) { log.push_back(b + std::to_string(a)); }), 1);
    pairs->Publish(2, "pair:");
    EXPECT_EQ(log.back(), "pair:2");
}

TEST_F(ChannelTest, RequestReplyBindingRules) {
    struct Doubler : IRequestResponder<int, int> {
        rt::Task<int> RequestAsync(int v) override { return rt::FromResult(v * 2); }
        int Request(int v) override { return v * 2; }
    };
    auto* channel = Make<RequestReplyChannel<int, int>>("requests");
    Doubler first, second;
    auto message = [](auto call) -> std::string {
        try {
            call();
        } catch (const rt::Exception& e) {
            return e.Message();
        }
        return "no failure";
    };
    EXPECT_EQ(message([&] { channel->Request(1); }), "Responder not bound");
    EXPECT_EQ(message([&] { channel->UnbindResponder(&first); }), "Responder not bound");
    EXPECT_EQ(message([&] { channel->BindResponder(nullptr); }), "Value cannot be null. (Parameter 'responder')");
    channel->BindResponder(&first);
    EXPECT_EQ(message([&] { channel->BindResponder(&second); }), "Responder already bound");
    EXPECT_EQ(message([&] { channel->BindResponder(nullptr); }), "Responder already bound"); // checked first
    // The refused unbind leaves first in place, which the next request shows: 4 comes back as 8.
    EXPECT_EQ(message([&] { channel->UnbindResponder(&second); }), "Responder mismatch");
    EXPECT_EQ(channel->Request(4), 8);
    EXPECT_EQ(channel->RequestAsync(5).Result(), 10);
    channel->UnbindResponder(&first);
    // The failure comes out of the call itself, since the returned task is dropped and its result
    // is not read.
    EXPECT_EQ(message([&] { (void)channel->RequestAsync(1); }), "Responder not bound");
}
