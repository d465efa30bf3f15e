/*
 * Checks what callers can observe of the task runtime: when a coroutine body runs, how failures
 * and cancellation travel, which thread a continuation uses and when a lost failure is reported.
 * The fixture makes the test thread the main thread and empties the shared queue, timers and frame
 * callbacks, so tests move time and queued work forward themselves. A typical test attaches awaits
 * or continuations to a source's task, completes the source here or on a worker, then checks the
 * outcome. Those workers are joined before the checks, so plain variables they wrote can be read
 * without a lock.
 */
#include "runtime/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

using namespace rt;

namespace {

// Each test runs as if on the main thread, with a clean queue, clock and failure hook.
class TaskTest : public ::testing::Test {
protected:
    // The queue, timers, frame callbacks and failure hook are reached through free functions and
    // outlast one fixture object, so anything an earlier test left pending would otherwise show up
    // in this one.
    void SetUp() override {
        SetMainThread();
        MainQueue().Clear();
        Timers().Reset();
        ClearFrameCallbacks();
        // The hook runs on the thread that ended the task, which may be a worker, so the list is
        // extended under the mutex.
        SetUnhandledFailureHandler([this](std::exception_ptr e, const char* origin) {
            std::lock_guard lock(mutex);
            unhandled.push_back(std::string(origin) + ": " + ExceptionToString(e));
        });
    }
    // The installed hook captured this fixture; left in place, a failure reported after the test
    // would write into a destroyed object.
    void TearDown() override { SetUnhandledFailureHandler({}); }

    // Returns a copy made under the lock, so a caller compares a fixed snapshot even if another
    // report arrives meanwhile.
    std::vector<std::string> Unhandled() {
        std::lock_guard lock(mutex);
        return unhandled;
    }

    std::mutex mutex;
    std::vector<std::string> unhandled;
};

// The task and the amount are copied into the coroutine frame, but trace stays a raw pointer, so
// the vector must outlive the returned task.
Task<int> AddAfter(Task<int> input, int amount, std::vector<std::string>* trace) {
    trace->push_back("before");
    int value = co_await input;
    trace->push_back("after");
    co_return value + amount;
}

Task<> Fails(std::string message) {
    throw InvalidOperationException(message);
    // Never reached, yet needed: it makes this function a coroutine. Without it the throw would
    // leave the call itself instead of faulting the returned task.
    co_return;
}

Task<int> AwaitFailing(Task<> failing) {
    co_await failing;
    co_return 1;
}

} // namespace

// The call records "before" and stops at the await. SetResult(41) then runs the rest of the body
// inside itself, so both marks are present with no queue drained, and 41 + 1 gives 42.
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
        // Compared only for the faulted rows.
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
            // The two reads fail in different forms: Result must throw the aggregate, while
            // GetResult is held only to Exception here and to TaskCanceledException in the
            // cancelled branch.
            EXPECT_THROW(outer.GetResult(), Exception);
            EXPECT_THROW(outer.Result(), AggregateException);
        } else {
            // A cancelled task has no exception object to hand out, although reading its result
            // still throws.
            EXPECT_EQ(outer.Exception(), nullptr);
            EXPECT_THROW(outer.GetResult(), TaskCanceledException);
        }
    }
}

// What matters is the exception's type: thrown out of a coroutine body, this one ends the task as
// cancelled, where another type would fault it.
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
    // b fails before a, but the inner failures must follow the argument order, so "first" comes
    // out ahead of "second". The combined task also stays open until c ends: an early failure does
    // not cut the wait short.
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
    // Completed in reverse on purpose: values are placed by their position in the input, so the
    // result is {1, 2} and not {2, 1}.
    b.SetResult(2);
    a.SetResult(1);
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));

    // One cancelled input and no failed one cancels the whole. An empty list has nothing to wait
    // for and succeeds at once.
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
    // The result is the winning task, not its value 7, so this compares handles to one state. It
    // is checked again after slow completes, since a late finisher must not replace the winner.
    EXPECT_TRUE(any.Result() == fast.Task());
    EXPECT_FALSE(slow.Task().IsCompleted());
    slow.SetResult(1); // the loser still completes normally
    EXPECT_EQ(slow.Task().Result(), 1);
    EXPECT_TRUE(any.Result() == fast.Task());
}

// Coroutine awaits and ContinueWith callbacks share one order. The callback is registered between
// two awaits and must also run between them; 1, 3, 2 would mean one kind is served ahead of the
// other.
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

// One completion on a plain thread feeds three continuations. The default one runs inside
// SetResult and is done after the join, the pool one finishes on its own, and the main-thread one
// stays queued until this thread drains.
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
    // Result blocks until the pool has run the callback, so onPool may be checked only after this
    // line.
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
    // Everything the body needs is a parameter, because captures would belong to the lambda
    // object, and this temporary one is gone by the time the coroutine resumes.
    auto task = [](Task<int> t, std::thread::id* where) -> Task<int> {
        int v = co_await t;
        *where = std::this_thread::get_id();
        co_return v;
    }(source.Task(), &resumedOn);

    std::thread worker([&] { source.SetResult(3); });
    worker.join();
    EXPECT_FALSE(task.IsCompleted());
    // The worker left one queue entry and did not run the body itself: the operand has ended while
    // the awaiting task is still open.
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
    // Assigned on the awaiting thread and read here after its join. It is declared before that
    // thread so that the handle survives it.
    Task<> task;
    std::thread awaiterThread([&] {
        task = [](Task<> t, std::thread::id* where) -> Task<> {
            co_await t;
            *where = std::this_thread::get_id();
        }(gate.Task(), &resumedOn);
    });
    // The awaiting thread has ended before the gate opens, so the coroutine cannot go back to it.
    // Having started off the main thread, it must not be sent to the main queue either.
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

// Covers three ways a pool call can end: a plain value, a returned task whose outcome is passed on
// (so nested yields the string, not a task), and a thrown failure.
TEST_F(TaskTest, RunOnThePoolUnwrapsTasksAndCarriesFailures) {
    auto value = rt::Run([] { return 4; });
    auto nested = rt::Run([] { return FromResult(std::string("x")); });
    auto failing = rt::Run([]() -> int { throw FormatException("bad"); });
    EXPECT_EQ(value.Result(), 4);
    EXPECT_EQ(nested.Result(), "x");
    // Result would throw for this one, so the test waits first and then inspects the state.
    failing.Wait(-1);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(ExceptionMessage(failing.Exception()->InnerExceptions()[0]), "bad");
}

TEST_F(TaskTest, UnobservedFaultIsReportedOnceAndObservedOneIsNot) {
    { auto t = Fails("lost"); }
    // The last handle went at the closing brace above, and the report is made right then, so the
    // list can be read without waiting.
    auto lines = Unhandled();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("lost"), std::string::npos);
    EXPECT_NE(lines[0].find("unobserved task"), std::string::npos);

    {
        auto t = Fails("seen");
        // Reading the exception counts as observing it, so dropping the handle afterwards adds no
        // report.
        EXPECT_TRUE(t.Exception());
    }
    {
        auto t = AwaitFailing(Fails("awaited")); // awaiting observes the inner one
        EXPECT_TRUE(t.IsFaulted());
        EXPECT_TRUE(t.Exception());
    }
    // Still the single line from "lost": neither of the two later blocks added one.
    EXPECT_EQ(Unhandled().size(), 1u);
}

TEST_F(TaskTest, AForgottenTaskReportsItsFailureOnceWithItsOrigin) {
    struct Case {
        const char* name;
        std::function<void(TaskCompletionSource<>&)> end;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"faulted", [](TaskCompletionSource<>& s) { s.SetException(FormatException("bad digits")); },
         {"Refresh: System.FormatException: bad digits"}},
        {"faulted twice over",
         [](TaskCompletionSource<>& s) {
             // Two failures given together are reported as an aggregate whose text lists both
             // messages and then the first failure. The rows with a single failure show it without
             // that wrapper.
             s.TrySetException(std::vector<std::exception_ptr>{std::make_exception_ptr(FormatException("a")),
                                                               std::make_exception_ptr(FormatException("b"))});
         },
         {"Refresh: System.AggregateException: One or more errors occurred. (a) (b) ---> System.FormatException: a"}},
        {"faulted on a worker",
         [](TaskCompletionSource<>& s) { std::thread([&] { s.SetException(FormatException("late")); }).join(); },
         {"Refresh: System.FormatException: late"}},
        {"cancelled", [](TaskCompletionSource<>& s) { s.SetCanceled(); }, {}},
        {"succeeded", [](TaskCompletionSource<>& s) { s.SetResult(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is compared with the whole list, so reports from the row before must be gone.
        unhandled.clear();
        {
            // The inner scope drops the source and its task before the last check, which gives a
            // second, unobserved report the chance to appear if there were one.
            TaskCompletionSource<> source;
            Forget(source.Task(), "Refresh");
            EXPECT_TRUE(Unhandled().empty()); // nothing before it ends
            c.end(source);
            EXPECT_EQ(Unhandled(), c.expected); // at once, on the thread that ended it
        }
        EXPECT_EQ(Unhandled(), c.expected); // and not again as unobserved once its handles are gone
    }
    unhandled.clear();
    Forget(Fails("at once"), "Start"); // one that failed before it was forgotten
    Forget(Task<>(), "nothing");
    // One line for two calls: the null task adds nothing.
    EXPECT_EQ(Unhandled(), std::vector<std::string>{"Start: System.InvalidOperationException: at once"});
}

TEST_F(TaskTest, DelayAndTimeoutRunOnTheTimerClock) {
    auto delay = Delay(100);
    EXPECT_FALSE(delay.IsCompleted());
    // The clock moves only through AdvanceBy. 99 of 100 leaves the delay open and one more lands
    // exactly on the deadline, so a timer is due at its time and not just after it.
    Timers().AdvanceBy(99);
    EXPECT_FALSE(delay.IsCompleted());
    Timers().AdvanceBy(1);
    EXPECT_TRUE(delay.IsCompletedSuccessfully());
    EXPECT_TRUE(Delay(0).IsCompletedSuccessfully());
    EXPECT_THROW(Delay(-2), ArgumentOutOfRangeException);

    CancellationTokenSource cts;
    auto endless = Delay(-1, cts.Token());
    // A delay of -1 schedules no timer, so no amount of time ends it; only the token can.
    Timers().AdvanceBy(1e9);
    EXPECT_FALSE(endless.IsCompleted());
    auto cancelled = Delay(1000, cts.Token());
    // Cancel runs the registered callbacks before it returns, so both delays on this token can be
    // checked on the next lines.
    cts.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_TRUE(endless.IsCanceled());
    // The 100 timer has fired and the cancelled 1000 one was withdrawn. A count of 1 here would
    // mean that cancelling left its timer behind.
    EXPECT_EQ(Timers().PendingCount(), 0u);

    TaskCompletionSource<int> never;
    auto timed = WithTimeout(never.Task(), 50);
    // Reaching the limit of 50 exactly already counts as a timeout.
    Timers().AdvanceBy(50);
    ASSERT_TRUE(timed.IsFaulted());
    EXPECT_NE(ExceptionAs<TimeoutException>(timed.Exception()->InnerExceptions()[0]), nullptr);
    never.SetResult(1); // the loser keeps running and completes on its own
    EXPECT_TRUE(never.Task().IsCompletedSuccessfully());

    TaskCompletionSource<int> quick;
    auto inTime = WithTimeout(quick.Task(), 50);
    quick.SetResult(9);
    EXPECT_EQ(inTime.Result(), 9);
    // Finishing within the limit must also withdraw the timeout's timer, which would otherwise
    // stay pending until 50 had passed.
    EXPECT_EQ(Timers().PendingCount(), 0u);
}

TEST_F(TaskTest, NextFrameCompletesWhenTheFrameCallbacksRun) {
    auto frame = NextFrame();
    EXPECT_FALSE(frame.IsCompleted());
    // Nothing else completes the task: no timer is involved and the test itself stands in for the
    // start of a frame.
    RunFrameCallbacks();
    EXPECT_TRUE(frame.IsCompletedSuccessfully());
}

TEST_F(TaskTest, HandlesCompareByState) {
    TaskCompletionSource<int> source;
    Task<int> a = source.Task();
    Task<int> b = a;
    // Dropping the result type keeps the same state behind the handle, which is why a and plain
    // compare equal below.
    Task<> plain = a;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == plain);
    EXPECT_FALSE(a == FromResult(1));
    EXPECT_FALSE(static_cast<bool>(Task<>()));
}

namespace {
// Adds one per link, so a chain that starts from 0 ends with its own length, and a skipped or
// repeated link shows in the result.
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
    // Only the newest handle is kept here. Each earlier task stays alive through the previous
    // parameter in the frame of the link that awaits it.
    for (int i = 0; i < kDepth; ++i) chain = Step(chain);
    EXPECT_FALSE(chain.IsCompleted());
    root.SetResult(0);
    ASSERT_TRUE(chain.IsCompleted());
    EXPECT_EQ(chain.Result(), kDepth);
}

// --- where a continuation runs -----------------------------------------------------------------------

namespace {
// The table's four axes: who sets the result, whether that happens before or after attaching, how
// the continuation is attached, and the thread it is expected on.
enum class Completer { MainThread, Worker };
enum class When { BeforeTheAwait, AfterTheAwait };
enum class Via { AwaitOnMain, AwaitOnWorker, ContinueInline, ContinueOnPool, ContinueOnMain };
enum class Where { MainThread, CompletingThread, AwaitingWorker, PoolThread };

struct Ran {
    std::thread::id thread;
    // Needed beside the thread id because the test cannot know which pool thread will be picked,
    // only that it is one.
    bool onPool = false;
};

// The await counterpart of the record lambda below: it notes the thread that continues after the
// await, not the one that started the coroutine.
Task<> RecordWhereItResumes(Task<int> awaited, Ran* ran) {
    int value = co_await awaited;
    (void)value;
    ran->thread = std::this_thread::get_id();
    ran->onPool = ThreadPool::IsPoolThread();
}
} // namespace

// Each row attaches one continuation, completes the source once, and checks first whether it ran
// without a drain and then where. In the first row a worker has already finished the task, yet the
// main-thread await still waits for the drain; the same await after a main-thread completion goes
// on at once.
TEST_F(TaskTest, WhereEachCompletionContinues) {
    struct Case {
        const char* name;
        Completer completer;
        When when;
        Via via;
        // False just where a worker's completion has to reach a main-thread await or a main-thread
        // continuation, since that hop goes through the queue.
        bool ranBeforeAnyDrain;
        Where where;
    };
    const Case cases[] = {
        {"main-thread await of a task a worker completed before it", Completer::Worker, When::BeforeTheAwait,
         Via::AwaitOnMain, false, Where::MainThread},
        {"main-thread await of a task a worker completes after it", Completer::Worker, When::AfterTheAwait,
         Via::AwaitOnMain, false, Where::MainThread},
        {"main-thread await of a task the main thread completed before it", Completer::MainThread,
         When::BeforeTheAwait, Via::AwaitOnMain, true, Where::MainThread},
        {"main-thread await of a task the main thread completes after it", Completer::MainThread,
         When::AfterTheAwait, Via::AwaitOnMain, true, Where::MainThread},
        {"worker await of a task another worker completes after it", Completer::Worker, When::AfterTheAwait,
         Via::AwaitOnWorker, true, Where::CompletingThread},
        {"worker await of a task another worker completed before it", Completer::Worker, When::BeforeTheAwait,
         Via::AwaitOnWorker, true, Where::AwaitingWorker},
        {"inline continuation of a worker's completion", Completer::Worker, When::AfterTheAwait,
         Via::ContinueInline, true, Where::CompletingThread},
        {"inline continuation added on the main thread after a worker's completion", Completer::Worker,
         When::BeforeTheAwait, Via::ContinueInline, true, Where::MainThread},
        {"pool continuation", Completer::Worker, When::AfterTheAwait, Via::ContinueOnPool, true,
         Where::PoolThread},
        {"main-thread continuation added after a worker's completion", Completer::Worker, When::BeforeTheAwait,
         Via::ContinueOnMain, false, Where::MainThread},
        {"main-thread continuation of a worker's later completion", Completer::Worker, When::AfterTheAwait,
         Via::ContinueOnMain, false, Where::MainThread},
        {"main-thread continuation of a main-thread completion", Completer::MainThread, When::AfterTheAwait,
         Via::ContinueOnMain, true, Where::MainThread},
        {"main-thread continuation added after a main-thread completion", Completer::MainThread,
         When::BeforeTheAwait, Via::ContinueOnMain, true, Where::MainThread},
    };
    const auto mainThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainQueue().Clear();
        TaskCompletionSource<int> source;
        std::thread::id completingThread, awaitingWorker;
        Ran ran;
        Task<> continued;
        // Joining the worker means SetResult, and whatever it ran inline, has ended by the time
        // this returns.
        auto complete = [&] {
            if (c.completer == Completer::MainThread) {
                completingThread = mainThread;
                source.SetResult(1);
                return;
            }
            std::thread([&] {
                completingThread = std::this_thread::get_id();
                source.SetResult(1);
            }).join();
        };
        auto record = [&ran](Task<int>) {
            ran.thread = std::this_thread::get_id();
            ran.onPool = ThreadPool::IsPoolThread();
        };
        auto attach = [&] {
            switch (c.via) {
            case Via::AwaitOnMain: continued = RecordWhereItResumes(source.Task(), &ran); break;
            case Via::AwaitOnWorker:
                // The await has to begin off the main thread. The join makes sure the coroutine
                // has suspended or finished before the source is completed or the result is
                // checked.
                std::thread([&] {
                    awaitingWorker = std::this_thread::get_id();
                    continued = RecordWhereItResumes(source.Task(), &ran);
                }).join();
                break;
            case Via::ContinueInline: continued = source.Task().ContinueWith(record); break;
            case Via::ContinueOnPool: continued = source.Task().ContinueWith(record, TaskScheduler::ThreadPool); break;
            case Via::ContinueOnMain: continued = source.Task().ContinueWith(record, TaskScheduler::MainThread); break;
            }
        };
        // The two orders take different routes: attaching to a task that has already ended, or
        // leaving a callback for SetResult to run.
        if (c.when == When::BeforeTheAwait) {
            complete();
            attach();
        } else {
            attach();
            complete();
        }
        // This is the one kind of row whose thread the test does not join, so without the wait the
        // next check would race with it.
        if (c.via == Via::ContinueOnPool) continued.Wait(); // the pool runs it on its own
        EXPECT_EQ(continued.IsCompleted(), c.ranBeforeAnyDrain);
        MainQueue().DrainAll();
        ASSERT_TRUE(continued.IsCompletedSuccessfully());
        switch (c.where) {
        case Where::MainThread: EXPECT_EQ(ran.thread, mainThread); break;
        case Where::CompletingThread: EXPECT_EQ(ran.thread, completingThread); break;
        case Where::AwaitingWorker: EXPECT_EQ(ran.thread, awaitingWorker); break;
        case Where::PoolThread: EXPECT_TRUE(ran.onPool); break;
        }
    }
}

TEST_F(TaskTest, WorkerCompletionsReachTheMainThreadInCompletionOrderAndOnceThere) {
    TaskCompletionSource<int> first, second;
    std::vector<std::string> order;
    auto awaitInto = [](Task<int> t, std::vector<std::string>* out, std::string name) -> Task<> {
        int value = co_await t;
        (void)value;
        out->push_back(name);
    };
    auto a = awaitInto(first.Task(), &order, "first");
    auto b = awaitInto(second.Task(), &order, "second");
    std::thread([&] {
        // The second source completes first, so completion order differs from await order and the
        // final comparison shows which of the two the queue keeps.
        second.SetResult(2);
        first.SetResult(1);
    }).join();
    EXPECT_TRUE(order.empty());
    MainQueue().DrainAll();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));

    // Delivered once through the queue, the completion is the main thread's: a later await goes on at once.
    auto again = awaitInto(second.Task(), &order, "second again");
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_TRUE(MainQueue().IsEmpty());
}

// --- chains ------------------------------------------------------------------------------------------

namespace {
Task<int> OrderedStep(Task<int> previous, std::vector<int>* order, int index) {
    int value = co_await previous;
    order->push_back(index);
    co_return value + 1;
}

// At its place in the chain it completes a second source and waits, bounded, for that source's awaiter.
Task<int> StepThatWaits(Task<int> previous, TaskCompletionSource<> other, Task<> follower, bool* waited) {
    int value = co_await previous;
    // This readies the follower while the current link is itself being resumed. If the follower
    // were put off until that resumption unwound, the wait below would block the very thread meant
    // to run it and use up its whole 10000 bound.
    other.SetResult();
    *waited = follower.Wait(10000);
    co_return value + 1;
}

// Gives the wait something that needs a resumption of its own: this task ends only once its
// coroutine has gone on after other.
Task<> Follow(Task<> other) { co_await other; }
} // namespace

TEST_F(TaskTest, ChainsRunInOrderAndCompleteBeforeTheCompletionReturns) {
    // A short chain and a very long one must behave alike. The recorded indexes catch links that
    // run out of turn, which the final sum alone would not show.
    for (int depth : {65, 1'000'000}) {
        SCOPED_TRACE(depth);
        std::vector<int> order;
        order.reserve(static_cast<size_t>(depth));
        TaskCompletionSource<int> root;
        Task<int> chain = root.Task();
        for (int i = 0; i < depth; ++i) chain = OrderedStep(chain, &order, i);
        root.SetResult(0);
        // Every link ran inside SetResult, first to last.
        ASSERT_TRUE(chain.IsCompleted());
        EXPECT_EQ(chain.Result(), depth);
        ASSERT_EQ(order.size(), static_cast<size_t>(depth));
        // Folded into one flag, so a broken order gives one failure instead of up to a million.
        bool inOrder = true;
        for (int i = 0; i < depth; ++i) inOrder = inOrder && order[static_cast<size_t>(i)] == i;
        EXPECT_TRUE(inOrder);
    }
}

TEST_F(TaskTest, ABoundedWaitDeepInAChainSeesWhatItWaitsFor) {
    // Link 150 is a StepThatWaits in place of an OrderedStep. It also adds one, so the chain still
    // ends at 200 although that link records no index.
    constexpr int kDepth = 200, kWaitsAt = 150; // far past any nesting bound
    std::vector<int> order;
    TaskCompletionSource<int> root;
    TaskCompletionSource<> other;
    // Created before the chain runs, so it is already suspended on other when link 150 completes
    // it.
    auto follower = Follow(other.Task());
    bool waited = false;
    Task<int> chain = root.Task();
    for (int i = 0; i < kDepth; ++i)
        chain = i == kWaitsAt ? StepThatWaits(chain, other, follower, &waited) : OrderedStep(chain, &order, i);
    root.SetResult(0);
    // False would mean the wait ran out its bound before the follower was resumed.
    EXPECT_TRUE(waited);
    ASSERT_TRUE(chain.IsCompleted());
    EXPECT_EQ(chain.Result(), kDepth);
}

// --- sharp edges -------------------------------------------------------------------------------------

namespace {
Task<int> AwaitIt(Task<int> task) {
    int value = co_await task;
    co_return value;
}
} // namespace

TEST_F(TaskTest, AwaitingANullTaskFailsWithInvalidOperation) {
    // The null handle is refused inside the coroutine, so the failure lands in the returned task
    // and the call itself does not throw.
    auto awaited = AwaitIt(Task<int>());
    ASSERT_TRUE(awaited.IsFaulted());
    EXPECT_NE(ExceptionAs<InvalidOperationException>(awaited.Exception()->InnerExceptions()[0]), nullptr);
    EXPECT_EQ(ExceptionMessage(awaited.Exception()->InnerExceptions()[0]), "A null task cannot be awaited.");
}

// --- helpers -----------------------------------------------------------------------------------------

namespace {
Task<std::string> DescribeSettled(Task<int> task) {
    auto settled = co_await Settle(task);
    // Settled converts to true only when there is a value, so this test has to come before
    // Value(). Cancellation carries an exception too, which is why the last line can read
    // Failure() for both other outcomes.
    if (settled) co_return "value " + std::to_string(settled.Value());
    co_return std::string(settled.IsCanceled() ? "cancelled: " : "failed: ") + ExceptionMessage(settled.Failure());
}
} // namespace

TEST_F(TaskTest, SettleGivesTheValueOrTheFailureWithoutRaising) {
    TaskCompletionSource<int> pending;
    struct Case {
        const char* name;
        Task<int> task;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"value", FromResult(3), "value 3"},
        {"failure", FromException<int>(FormatException("bad digits")), "failed: bad digits"},
        {"cancellation", FromCanceled<int>(), "cancelled: A task was canceled."},
        {"null", Task<int>(), "failed: A null task cannot be awaited."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto described = DescribeSettled(c.task);
        // The describing coroutine has to succeed in each row, the null one included; had settling
        // raised the failure, this task would be faulted instead.
        ASSERT_TRUE(described.IsCompletedSuccessfully());
        EXPECT_EQ(described.Result(), c.expected);
    }
    // The rows above settle tasks that have already ended. This one suspends first, so it covers a
    // failure that arrives while the coroutine waits.
    auto later = DescribeSettled(pending.Task());
    pending.SetException(InvalidOperationException("late"));
    EXPECT_EQ(later.Result(), "failed: late");
    EXPECT_TRUE(Unhandled().empty()); // settling observes the failure
}

TEST_F(TaskTest, TrySetFromForwardsEveryOutcomeAndTrySetFromCallCompletesFromACall) {
    TaskCompletionSource<int> value, failed, cancelled;
    TaskCompletionSource<int> toValue, toFailed, toCancelled;
    // Linked while the sources are still open, so each outcome has to be forwarded later, when its
    // source completes.
    toValue.TrySetFrom(value.Task());
    toFailed.TrySetFrom(failed.Task());
    toCancelled.TrySetFrom(cancelled.Task());
    EXPECT_FALSE(toValue.Task().IsCompleted());
    value.SetResult(5);
    failed.TrySetException(std::vector<std::exception_ptr>{std::make_exception_ptr(FormatException("a")),
                                                           std::make_exception_ptr(FormatException("b"))});
    cancelled.SetCanceled();
    EXPECT_EQ(toValue.Task().Result(), 5);
    ASSERT_TRUE(toFailed.Task().IsFaulted());
    EXPECT_EQ(toFailed.Task().Exception()->InnerExceptions().size(), 2u); // all of them
    EXPECT_TRUE(toCancelled.Task().IsCanceled());
    TaskCompletionSource<int> already;
    already.TrySetFrom(FromResult(9)); // a completed task forwards at once
    EXPECT_EQ(already.Task().Result(), 9);

    TaskCompletionSource<int> fromValue, fromFailure;
    TaskCompletionSource<> fromVoid;
    // The arguments after the callable are passed to it, so 2 and 3 give 5. True says that this
    // call was the one that completed the source.
    EXPECT_TRUE(fromValue.TrySetFromCall([](int a, int b) { return a + b; }, 2, 3));
    EXPECT_TRUE(fromFailure.TrySetFromCall([]() -> int { throw OperationCanceledException(); }));
    int calls = 0;
    EXPECT_TRUE(fromVoid.TrySetFromCall([&] { ++calls; }));
    EXPECT_FALSE(fromVoid.TrySetFromCall([&] { ++calls; })); // runs, but the source had completed
    EXPECT_EQ(fromValue.Task().Result(), 5);
    EXPECT_TRUE(fromFailure.Task().IsFaulted()); // a call's failure faults, whatever its kind
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(fromVoid.Task().IsCompletedSuccessfully());
}

TEST_F(TaskTest, UntilStopsWaitingWhenTheTokenFiresAndForgetsTheTokenOnceDone) {
    CancellationTokenSource destroyed;
    TaskCompletionSource<int> slow, quick;
    auto stopped = Until(slow.Task(), destroyed.Token());
    auto finished = Until(quick.Task(), destroyed.Token());
    quick.SetResult(4);
    EXPECT_EQ(finished.Result(), 4);
    // Both waits were started with this token, but finished already has its value, so only stopped
    // reacts.
    destroyed.Cancel();
    EXPECT_TRUE(stopped.IsCanceled());
    EXPECT_FALSE(slow.Task().IsCompleted()); // the task itself keeps running
    slow.SetResult(1);
    // The late result of slow must not overwrite an outcome that the token has already decided.
    EXPECT_TRUE(stopped.IsCanceled());

    CancellationTokenSource fired;
    fired.Cancel();
    // Nobody keeps this source, so its task never gets a result; only the token that fired
    // beforehand can end the wait.
    EXPECT_TRUE(Until(TaskCompletionSource<int>().Task(), fired.Token()).IsCanceled());

    // A long-lived token does not keep the finished waits: its registrations went with them.
    CancellationTokenSource longLived;
    // Watches the wait's state without owning it. A registration left behind in longLived would
    // still hold that state, and expired() would be false.
    std::weak_ptr<detail::TaskState<int>> gone;
    {
        TaskCompletionSource<int> reply;
        auto waited = Until(reply.Task(), longLived.Token());
        gone = waited.State();
        reply.SetResult(1);
    }
    // The token source is still in scope here, so the state went because the wait ended and not
    // because the token did.
    EXPECT_TRUE(gone.expired());
}
