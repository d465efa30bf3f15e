#include "runtime/Threading.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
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
