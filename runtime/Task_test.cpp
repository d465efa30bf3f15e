#include "runtime/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace rt;

namespace {

// Each test runs as if on the main thread, with a clean queue, clock and failure hook.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        MainQueue().Clear();
        Timers().Reset();
        ClearFrameCallbacks();
        SetUnhandledFailureHandler([this](std::exception_ptr e, const char* origin) {
            std::lock_guard lock(mutex);
            unhandled.push_back(std::string(origin) + ": " + ExceptionToString(e));
        });
    }
    void TearDown() override { SetUnhandledFailureHandler({}); }

    std::vector<std::string> Unhandled() {
        std::lock_guard lock(mutex);
        return unhandled;
    }

    std::mutex mutex;
    std::vector<std::string> unhandled;
};

Task<int> AddAfter(Task<int> input, int amount, std::vector<std::string>* trace) {
    trace->push_back("before");
    int value = co_await input;
    trace->push_back("after");
    co_return value + amount;
}

Task<> Fails(std::string message) {
    throw InvalidOperationException(message);
    co_return;
}

Task<int> AwaitFailing(Task<> failing) {
    co_await failing;
    co_return 1;
}

} // namespace

TEST_F(TaskTest, EagerBodyRunsToFirstUnfinishedAwaitBeforeTheCallReturns) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    auto task = AddAfter(source.Task(), 1, &trace);
    EXPECT_EQ(trace, std::vector<std::string>{"before"});
    EXPECT_EQ(task.Status(), TaskStatus::WaitingForActivation);
    source.SetResult(41);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 42);

    // An already completed operand never suspends: the whole body ran inside the call.
    trace.clear();
    auto done = AddAfter(FromResult(1), 2, &trace);
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_EQ(done.Result(), 3);
}

TEST_F(TaskTest, FailureAndCancellationTravelThroughAwait) {
    struct Case {
        const char* name;
        Task<> operand;
        TaskStatus expected;
        std::string message;
    };
    std::vector<Case> cases = {
        {"faulted", Fails("boom"), TaskStatus::Faulted, "boom"},
        {"canceled", FromCanceled(), TaskStatus::Canceled, ""},
        {"from exception", FromException(ArgumentNullException("action")), TaskStatus::Faulted,
         "Value cannot be null. (Parameter 'action')"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outer = AwaitFailing(c.operand);
        EXPECT_EQ(outer.Status(), c.expected);
        if (c.expected == TaskStatus::Faulted) {
            ASSERT_TRUE(outer.Exception());
            ASSERT_EQ(outer.Exception()->InnerExceptions().size(), 1u);
            EXPECT_EQ(ExceptionMessage(outer.Exception()->InnerExceptions()[0]), c.message);
            EXPECT_THROW(outer.GetResult(), Exception);
            EXPECT_THROW(outer.Result(), AggregateException);
        } else {
            EXPECT_EQ(outer.Exception(), nullptr);
            EXPECT_THROW(outer.GetResult(), TaskCanceledException);
        }
    }
}

TEST_F(TaskTest, OperationCanceledEscapingACoroutineCancelsItsTask) {
    auto task = []() -> Task<> {
        throw OperationCanceledException();
        co_return;
    }();
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(TaskTest, SeveralFailuresMakeOneAggregateInOrder) {
    TaskCompletionSource<> a, b, c;
    auto all = WhenAll(a.Task(), b.Task(), c.Task());
    b.SetException(InvalidOperationException("second"));
    a.SetException(ArgumentException("first", "p"));
    EXPECT_FALSE(all.IsCompleted());
    c.SetResult();
    ASSERT_TRUE(all.IsFaulted());
    auto inner = all.Exception()->InnerExceptions();
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(ExceptionMessage(inner[0]), "first (Parameter 'p')");
    EXPECT_EQ(ExceptionMessage(inner[1]), "second");
    EXPECT_NE(ExceptionAs<ArgumentException>(inner[0]), nullptr);

    // A source that has completed refuses a second outcome.
    EXPECT_FALSE(c.TrySetResult());
    EXPECT_THROW(c.SetResult(), InvalidOperationException);
}

TEST_F(TaskTest, WhenAllOfValuesAndWhenAllWithCancellation) {
    TaskCompletionSource<int> a, b;
    auto all = WhenAll(std::vector<Task<int>>{a.Task(), b.Task()});
    b.SetResult(2);
    a.SetResult(1);
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));

    auto cancelled = WhenAll(CompletedTask(), FromCanceled());
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST_F(TaskTest, WhenAnyCompletesWithTheWinnerAndLeavesTheLoserRunning) {
    TaskCompletionSource<int> slow, fast;
    auto any = WhenAny(std::vector<Task<int>>{slow.Task(), fast.Task()});
    EXPECT_FALSE(any.IsCompleted());
    fast.SetResult(7);
    ASSERT_TRUE(any.IsCompletedSuccessfully());
    EXPECT_TRUE(any.Result() == fast.Task());
    EXPECT_FALSE(slow.Task().IsCompleted());
    slow.SetResult(1); // the loser still completes normally
    EXPECT_EQ(slow.Task().Result(), 1);
    EXPECT_TRUE(any.Result() == fast.Task());
}

TEST_F(TaskTest, ContinuationsRunSynchronouslyInRegistrationOrder) {
    TaskCompletionSource<> source;
    std::vector<int> order;
    auto awaiter = [](Task<> t, std::vector<int>* out, int id) -> Task<> {
        co_await t;
        out->push_back(id);
    };
    auto first = awaiter(source.Task(), &order, 1);
    auto second = source.Task().ContinueWith([&](Task<>) { order.push_back(2); });
    auto third = awaiter(source.Task(), &order, 3);
    source.SetResult();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ContinueWithSchedulers) {
    TaskCompletionSource<int> source;
    std::atomic<bool> onPool{false};
    auto inlineResult = source.Task().ContinueWith([](Task<int> t) { return t.Result() * 2; });
    auto poolResult = source.Task().ContinueWith(
        [&](Task<int> t) {
            onPool = ThreadPool::IsPoolThread();
            return t.Result() + 1;
        },
        TaskScheduler::ThreadPool);
    std::thread::id ranOn;
    auto mainResult =
        source.Task().ContinueWith([&](Task<int>) { ranOn = std::this_thread::get_id(); }, TaskScheduler::MainThread);

    std::thread([&] { source.SetResult(5); }).join();
    EXPECT_EQ(inlineResult.Result(), 10);
    EXPECT_EQ(poolResult.Result(), 6);
    EXPECT_TRUE(onPool);
    EXPECT_FALSE(mainResult.IsCompleted()); // posted from the worker, waiting for the drain
    MainQueue().DrainAll();
    EXPECT_TRUE(mainResult.IsCompletedSuccessfully());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(TaskTest, AwaitOnMainThreadResumesOnMainThreadWhenAWorkerCompletes) {
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    auto task = [](Task<int> t, std::thread::id* where) -> Task<int> {
        int v = co_await t;
        *where = std::this_thread::get_id();
        co_return v;
    }(source.Task(), &resumedOn);

    std::thread worker([&] { source.SetResult(3); });
    worker.join();
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(MainQueue().Count(), 1u);
    MainQueue().DrainAll();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(TaskTest, AwaitOffTheMainThreadResumesOnTheCompletingThread) {
    TaskCompletionSource<> gate;
    std::thread::id resumedOn;
    std::thread::id completer;
    Task<> task;
    std::thread awaiterThread([&] {
        task = [](Task<> t, std::thread::id* where) -> Task<> {
            co_await t;
            *where = std::this_thread::get_id();
        }(gate.Task(), &resumedOn);
    });
    awaiterThread.join();
    std::thread other([&] {
        completer = std::this_thread::get_id();
        gate.SetResult();
    });
    other.join();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(resumedOn, completer);
    EXPECT_TRUE(MainQueue().IsEmpty());
}

TEST_F(TaskTest, RunOnThePoolUnwrapsTasksAndCarriesFailures) {
    auto value = rt::Run([] { return 4; });
    auto nested = rt::Run([] { return FromResult(std::string("x")); });
    auto failing = rt::Run([]() -> int { throw FormatException("bad"); });
    EXPECT_EQ(value.Result(), 4);
    EXPECT_EQ(nested.Result(), "x");
    failing.Wait(-1);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(ExceptionMessage(failing.Exception()->InnerExceptions()[0]), "bad");
}

TEST_F(TaskTest, UnobservedFaultIsReportedOnceAndObservedOneIsNot) {
    { auto t = Fails("lost"); }
    auto lines = Unhandled();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("lost"), std::string::npos);
    EXPECT_NE(lines[0].find("unobserved task"), std::string::npos);

    {
        auto t = Fails("seen");
        EXPECT_TRUE(t.Exception());
    }
    {
        auto t = AwaitFailing(Fails("awaited")); // awaiting observes the inner one
        EXPECT_TRUE(t.IsFaulted());
        EXPECT_TRUE(t.Exception());
    }
    EXPECT_EQ(Unhandled().size(), 1u);
}

TEST_F(TaskTest, DelayAndTimeoutRunOnTheTimerClock) {
    auto delay = Delay(100);
    EXPECT_FALSE(delay.IsCompleted());
    Timers().AdvanceBy(99);
    EXPECT_FALSE(delay.IsCompleted());
    Timers().AdvanceBy(1);
    EXPECT_TRUE(delay.IsCompletedSuccessfully());
    EXPECT_TRUE(Delay(0).IsCompletedSuccessfully());
    EXPECT_THROW(Delay(-2), ArgumentOutOfRangeException);

    CancellationTokenSource cts;
    auto endless = Delay(-1, cts.Token());
    Timers().AdvanceBy(1e9);
    EXPECT_FALSE(endless.IsCompleted());
    auto cancelled = Delay(1000, cts.Token());
    cts.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_TRUE(endless.IsCanceled());
    EXPECT_EQ(Timers().PendingCount(), 0u);

    TaskCompletionSource<int> never;
    auto timed = WithTimeout(never.Task(), 50);
    Timers().AdvanceBy(50);
    ASSERT_TRUE(timed.IsFaulted());
    EXPECT_NE(ExceptionAs<TimeoutException>(timed.Exception()->InnerExceptions()[0]), nullptr);
    never.SetResult(1); // the loser keeps running and completes on its own
    EXPECT_TRUE(never.Task().IsCompletedSuccessfully());

    TaskCompletionSource<int> quick;
    auto inTime = WithTimeout(quick.Task(), 50);
    quick.SetResult(9);
    EXPECT_EQ(inTime.Result(), 9);
    EXPECT_EQ(Timers().PendingCount(), 0u);
}

TEST_F(TaskTest, NextFrameCompletesWhenTheFrameCallbacksRun) {
    auto frame = NextFrame();
    EXPECT_FALSE(frame.IsCompleted());
    RunFrameCallbacks();
    EXPECT_TRUE(frame.IsCompletedSuccessfully());
}

TEST_F(TaskTest, HandlesCompareByState) {
    TaskCompletionSource<int> source;
    Task<int> a = source.Task();
    Task<int> b = a;
    Task<> plain = a;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == plain);
    EXPECT_FALSE(a == FromResult(1));
    EXPECT_FALSE(static_cast<bool>(Task<>()));
}

namespace {
Task<int> Step(Task<int> previous) {
    int value = co_await previous;
    co_return value + 1;
}
} // namespace

// Deep chains must not grow the stack with their length, at -O0 under AddressSanitizer too.
TEST_F(TaskTest, MillionDeepChainsDoNotOverflowTheStack) {
    constexpr int kDepth = 1'000'000;

    // Every await finds its operand completed.
    Task<int> done = FromResult(0);
    for (int i = 0; i < kDepth; ++i) done = Step(done);
    EXPECT_EQ(done.Result(), kDepth);

    // Every await is pending until one completion resumes the whole chain synchronously.
    TaskCompletionSource<int> root;
    Task<int> chain = root.Task();
    for (int i = 0; i < kDepth; ++i) chain = Step(chain);
    EXPECT_FALSE(chain.IsCompleted());
    root.SetResult(0);
    ASSERT_TRUE(chain.IsCompleted());
    EXPECT_EQ(chain.Result(), kDepth);
}
