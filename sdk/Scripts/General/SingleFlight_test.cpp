#include "sdk/Scripts/General/SingleFlight.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::General::SingleFlight;

TEST(SingleFlightTest, AskersJoinTheRunningCallUntilItEndsAndThenTheNewestOne) {
    SingleFlight<int> flight;
    EXPECT_FALSE(flight.IsInFlight());
    EXPECT_FALSE(flight.Join());

    rt::TaskCompletionSource<int> first;
    auto started = flight.Start(first.Task());
    EXPECT_EQ(started, first.Task());
    EXPECT_TRUE(flight.IsInFlight());
    EXPECT_EQ(flight.Join(), first.Task());

    // A forced call replaces the first one for later askers; the first one runs on.
    rt::TaskCompletionSource<int> second;
    (void)flight.Start(second.Task());
    EXPECT_EQ(flight.Join(), second.Task());
    first.TrySetResult(1);
    EXPECT_TRUE(flight.IsInFlight());

    // Ended calls are not joined, however they ended.
    second.TrySetException(std::make_exception_ptr(rt::InvalidOperationException("lost")));
    (void)second.Task().Exception();
    EXPECT_FALSE(flight.IsInFlight());
    EXPECT_FALSE(flight.Join());
    (void)flight.Start(rt::FromResult(3));
    EXPECT_FALSE(flight.Join());
}
