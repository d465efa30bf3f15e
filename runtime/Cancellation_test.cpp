/*
 * Exercises cancellation sources, their tokens and the registrations that tie callbacks to them.
 * The tests cancel a source directly, by timer or through a linked source, then check which
 * callbacks ran, in what order, and what was thrown. Timed cancellation runs on the shared clock
 * behind Timers(), which the test resets and then moves by hand, so no real time passes.
 */
#include "runtime/Cancellation.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

using namespace rt;

TEST(CancellationTest, RegisterCancelAndUnregister) {
    CancellationTokenSource source;
    auto token = source.Token();
    std::vector<int> calls;
    // Each registration is kept in a local because destroying it unregisters the callback; a
    // discarded result would leave nothing for Cancel to run.
    auto first = token.Register([&] { calls.push_back(1); });
    auto second = token.Register([&] { calls.push_back(2); });
    auto third = token.Register([&] { calls.push_back(3); });
    EXPECT_TRUE(second.Unregister());
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());

    source.Cancel();
    source.Cancel(); // a second cancel runs nothing again
    // The vector checks order too: 1 and 3 ran in the order they were registered, and 2 had left
    // before the cancel.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    // Registering on a cancelled token runs the callback at once.
    bool ran = false;
    auto late = token.Register([&] { ran = true; });
    EXPECT_TRUE(ran);

    // A token made without a source has nothing that could cancel it.
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
}

TEST(CancellationTest, CancelAfterRunsOnTheTimerClockAndDisposeStopsIt) {
    Timers().Reset();
    CancellationTokenSource later;
    later.CancelAfter(200);
    // The two steps pin the exact limit: at 199 the source is still live, and at 199 + 1 = 200 it
    // is cancelled.
    Timers().AdvanceBy(199);
    EXPECT_FALSE(later.IsCancellationRequested());
    Timers().AdvanceBy(1);
    EXPECT_TRUE(later.IsCancellationRequested());

    CancellationTokenSource disposed(100);
    disposed.Dispose();
    Timers().AdvanceBy(500);
    EXPECT_FALSE(disposed.IsCancellationRequested());
    // Counts both sources: the timer that fired and the one stopped by Dispose have both left the
    // queue.
    EXPECT_EQ(Timers().PendingCount(), 0u);
}

TEST(CancellationTest, LinkedSourceFollowsEitherToken) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
    // Cancellation flows from b down to the linked source, not across to a.
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());
}

TEST(CancellationTest, ARegistrationIsMoveOnlyAndUnregistersWhenDestroyed) {
    CancellationTokenSource source;
    std::vector<std::string> calls;
    auto kept = source.Token().Register([&] { calls.push_back("kept"); });
    {
        // The inner scope ends before the cancel, so this callback is already gone when the source
        // runs its list.
        auto dropped = source.Token().Register([&] { calls.push_back("dropped"); });
    }
    auto moved = std::move(kept);
    EXPECT_FALSE(kept.Unregister()); // the moved-from one holds nothing
    static_assert(!std::is_copy_constructible_v<CancellationTokenRegistration>);
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

TEST(CancellationTest, TheNoThrowPassRunsEveryCallbackAndReportsEachFailure) {
    CancellationTokenSource source;
    std::vector<std::string> calls, failures;
    // A failing callback stands on either side of a working one, so stopping at the first failure
    // would show in both vectors.
    auto a = source.Token().Register([&] { throw InvalidOperationException("first"); });
    auto b = source.Token().Register([&] { calls.push_back("second"); });
    auto c = source.Token().Register([&] { throw FormatException("third"); });
    source.Cancel([&](std::exception_ptr failure) { failures.push_back(ExceptionMessage(failure)); });
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(failures, (std::vector<std::string>{"first", "third"}));

    // The throwing pass runs them all too, and raises their failures together.
    CancellationTokenSource other;
    auto d = other.Token().Register([&] { throw InvalidOperationException("one"); });
    auto e = other.Token().Register([&] { calls.push_back("after"); });
    try {
        other.Cancel();
        // Reached only if Cancel returns normally; otherwise the catch block below takes over.
        ADD_FAILURE() << "Cancel did not raise";
    } catch (const AggregateException& aggregate) {
        EXPECT_EQ(aggregate.InnerExceptions().size(), 1u);
    }
    // calls still holds "second" from the first half, so only the last entry tells whether this
    // callback ran after the throwing one.
    EXPECT_EQ(calls.back(), "after");
}
