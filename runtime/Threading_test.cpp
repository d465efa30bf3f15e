#include "runtime/Threading.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace rt;

TEST(MainThreadQueueTest, DrainRunsActionsPostedDuringTheDrainAndCollectsFailures) {
    MainThreadQueue queue;
    std::vector<int> order;
    std::vector<std::string> failures;
    queue.Post([&] {
        order.push_back(1);
        queue.Post([&] { order.push_back(3); });
    });
    queue.Post([&] { throw InvalidOperationException("second fails"); });
    queue.Post([&] { order.push_back(2); });
    queue.DrainAll([&](std::exception_ptr e) { failures.push_back(ExceptionMessage(e)); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(failures, std::vector<std::string>{"second fails"});
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(MainThreadQueueTest, PostsFromManyThreadsKeepEachThreadsOrder) {
    MainThreadQueue queue;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<int> last(kThreads, -1);
    bool ordered = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue.Post([&, t, i] {
                    ordered = ordered && last[t] == i - 1;
                    last[t] = i;
                });
        });
    int drained = 0;
    while (drained < kThreads * kPerThread) {
        Action action;
        if (queue.TryTake(action)) {
            action();
            ++drained;
        }
    }
    for (auto& t : threads) t.join();
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(queue.IsEmpty());
}

// What was posted for a run that has ended is dropped unrun, whether it waits in the queue, among the
// held arrivals or in the batch of a drain under way; what the new run posts still runs.
TEST(MainThreadQueueTest, PostsOfAnEndedRunAreDroppedUnrun) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("waiting"); });
    queue.HoldArrivals(true);
    queue.PostArrival([&] { ran.push_back("held"); });
    EndRun();
    queue.PostArrival([&] { ran.push_back("new run"); });
    queue.BeginFrame();
    queue.DrainAll();
    queue.HoldArrivals(false);
    EXPECT_EQ(ran, std::vector<std::string>{"new run"});

    queue.Post([&] {
        ran.push_back("first");
        EndRun();
    });
    queue.Post([&] { ran.push_back("second"); });
    queue.DrainAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"new run", "first"}));
    Action action;
    EXPECT_FALSE(queue.TryTake(action));
}

// A pool job waiting when its run ends never runs; one running then finishes, but what it posts belongs
// to its run and is dropped too. Jobs of the new run run as ever.
TEST(ThreadPoolTest, JobsOfAnEndedRunAreDroppedUnrun) {
    ThreadPool pool(1);
    MainThreadQueue queue;
    std::latch started(1), release(1), finished(1), newRunRan(1);
    std::atomic<bool> waitingRan{false}, postedRan{false};
    bool queuedRan = false;
    pool.Post([&] {
        started.count_down();
        release.wait();
        pool.Post([&] { postedRan = true; });
        queue.Post([&] { queuedRan = true; });
        finished.count_down();
    });
    pool.Post([&] { waitingRan = true; });
    started.wait();
    EndRun();
    release.count_down();
    finished.wait();
    pool.Post([&] { newRunRan.count_down(); });
    // One worker takes its jobs in posting order: once the new run's job ran, the others were taken.
    newRunRan.wait();
    queue.DrainAll();
    EXPECT_FALSE(waitingRan);
    EXPECT_FALSE(postedRan);
    EXPECT_FALSE(queuedRan);
}

// A run's context lives as long as the run's work: a job still running when the run ends reads it to its
// end and lets it go once done; the run's jobs not yet started are dropped by the end itself, with what
// they captured, instead of whenever a worker comes by. Code outside jobs has no job context.
TEST(ThreadPoolTest, AJobKeepsItsRunsContextUntilItIsDone) {
    ThreadPool pool(1);
    auto context = std::make_shared<int>(7);
    const void* const raw = context.get();
    std::weak_ptr<int> contextWatch = context;
    BeginRun(std::move(context));
    std::latch started(1), release(1);
    std::atomic<bool> inJob{false};
    std::atomic<const void*> seen{nullptr};
    pool.Post([&] {
        started.count_down();
        release.wait();
        const auto job = CurrentJobContext();
        inJob = job.inJob;
        seen = job.context;
    });
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> capturedWatch = captured;
    pool.Post([captured] {});
    captured.reset();
    started.wait();
    EXPECT_FALSE(CurrentJobContext().inJob);
    EndRun();
    EXPECT_TRUE(capturedWatch.expired()) << "the job not yet started was kept until a worker came by";
    EXPECT_FALSE(contextWatch.expired()) << "the running job lost its run's context";
    release.count_down();
    // A job stops counting as work in flight only after it let its run's context go.
    ASSERT_TRUE(InFlightWork::WaitUntilIdle(60.0));
    EXPECT_TRUE(inJob);
    EXPECT_EQ(seen.load(), raw);
    EXPECT_TRUE(contextWatch.expired());
}

TEST(MainThreadTest, MainThreadIsRecordedOnce) {
    SetMainThread();
    EXPECT_TRUE(IsMainThread());
    bool onWorker = true;
    std::thread([&] { onWorker = IsMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST(TimerQueueTest, TimersFireInDueOrderAndCanBeCancelled) {
    TimerQueue timers;
    std::vector<int> fired;
    timers.Schedule(30, [&] { fired.push_back(30); });
    auto cancelled = timers.Schedule(10, [&] { fired.push_back(10); });
    timers.Schedule(20, [&] {
        fired.push_back(20);
        timers.Schedule(0, [&] { fired.push_back(21); }); // due now: runs in the same advance
    });
    EXPECT_TRUE(timers.Cancel(cancelled));
    EXPECT_FALSE(timers.Cancel(cancelled));
    timers.AdvanceTo(25);
    EXPECT_EQ(fired, (std::vector<int>{20, 21}));
    timers.AdvanceTo(10); // the clock never goes back
    EXPECT_DOUBLE_EQ(timers.NowMs(), 25);
    timers.AdvanceBy(5);
    EXPECT_EQ(fired, (std::vector<int>{20, 21, 30}));
}
