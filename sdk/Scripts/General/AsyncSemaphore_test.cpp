/*
 * Checks the semaphore's order, its limit and its behaviour under threads, mostly with a single
 * slot. Tasks are inspected directly, without being awaited, since a granted wait is complete as
 * soon as Release returns.
 */
#include "sdk/Scripts/General/AsyncSemaphore.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using VantorSDK::Scripts::General::AsyncSemaphore;

namespace {

TEST(AsyncSemaphoreTest, WaitersGetSlotsInTheOrderTheyAsked) {
    AsyncSemaphore semaphore(1, 1);
    auto first = semaphore.WaitAsync();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    auto second = semaphore.WaitAsync();
    auto third = semaphore.WaitAsync();
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_EQ(semaphore.WaiterCount(), 2u);

    semaphore.Release();
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(third.IsCompleted());
    // Still zero: the slot went straight to the second waiter and was never free in between.
    EXPECT_EQ(semaphore.CurrentCount(), 0);
    semaphore.Release();
    EXPECT_TRUE(third.IsCompleted());
    // The third holder gives the slot back with nobody waiting, so now the count rises to 1.
    semaphore.Release();
    EXPECT_EQ(semaphore.CurrentCount(), 1);

    try {
        semaphore.Release();
        FAIL() << "released beyond its maximum";
    } catch (const rt::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "The semaphore has been released too often.");
    }
    // The refused release must leave the count as it was.
    EXPECT_EQ(semaphore.CurrentCount(), 1);
}

TEST(AsyncSemaphoreTest, SlotsGivenBackOnOtherThreadsReachEveryWaiterOnce) {
    AsyncSemaphore semaphore(1, 1);
    // Takes the only slot, so that the eight waits below all have to queue.
    ASSERT_TRUE(semaphore.WaitAsync().IsCompleted());
    std::vector<rt::Task<>> waits;
    for (int i = 0; i < 8; ++i) waits.push_back(semaphore.WaitAsync());
    std::vector<std::thread> releasers;
    for (int i = 0; i < 8; ++i) releasers.emplace_back([&] { semaphore.Release(); });
    for (auto& t : releasers) t.join();
    for (auto& w : waits) EXPECT_TRUE(w.IsCompleted());
    // Eight releases serve eight waiters, and the last one served still holds the slot, hence 0
    // and not 1.
    EXPECT_EQ(semaphore.CurrentCount(), 0);
    EXPECT_EQ(semaphore.WaiterCount(), 0u);
}

TEST(AsyncSemaphoreTest, AnInitialCountAboveTheMaximumIsRefused) {
    // The maximum of 1 is valid by itself; it is the start of 2 above it that throws.
    EXPECT_THROW(AsyncSemaphore(2, 1), rt::ArgumentOutOfRangeException);
}

} // namespace
