#include "runtime/Cancellation.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rt;

TEST(CancellationTest, RegisterCancelAndUnregister) {
    CancellationTokenSource source;
    auto token = source.Token();
    std::vector<int> calls;
    token.Register([&] { calls.push_back(1); });
    auto second = token.Register([&] { calls.push_back(2); });
    token.Register([&] { calls.push_back(3); });
    EXPECT_TRUE(second.Unregister());
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());

    source.Cancel();
    source.Cancel(); // a second cancel runs nothing again
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    // Registering on a cancelled token runs the callback at once.
    bool ran = false;
    token.Register([&] { ran = true; });
    EXPECT_TRUE(ran);

    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
}

TEST(CancellationTest, CancelAfterRunsOnTheTimerClockAndDisposeStopsIt) {
    Timers().Reset();
    CancellationTokenSource later;
    later.CancelAfter(200);
    Timers().AdvanceBy(199);
    EXPECT_FALSE(later.IsCancellationRequested());
    Timers().AdvanceBy(1);
    EXPECT_TRUE(later.IsCancellationRequested());

    CancellationTokenSource disposed(100);
    disposed.Dispose();
    Timers().AdvanceBy(500);
    EXPECT_FALSE(disposed.IsCancellationRequested());
    EXPECT_EQ(Timers().PendingCount(), 0u);
}

TEST(CancellationTest, LinkedSourceFollowsEitherToken) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());
}
