/*
 * Checks the task waits with completion sources, which let a test decide when and how a task ends.
 * The waits are polled directly, without a routine. Both the plain and the typed form are covered,
 * along with the two conditions under which construction is refused.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForTask.h"

#include "runtime/Threading.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using SharedSDK::Scripts::Extensions::YieldInstructions::WaitForTask;

namespace {
// Makes the thread that runs the test the main thread beforehand, as the constructor of the wait
// demands.
class WaitForTaskTest : public ::testing::Test {
protected:
    void SetUp() override { rt::SetMainThread(); }
};

// Runs the call and returns the message of the InvalidOperationException it raises, or a marker
// text that no test expects. Exceptions of unrelated types pass through to the caller.
std::string InvalidOperationMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const rt::InvalidOperationException& e) {
        return e.Message();
    }
    return "<nothing raised>";
}
} // namespace

TEST_F(WaitForTaskTest, WaitsUntilTheTaskHasCompletedInAnyWay) {
    // One way for a task to end, with the answer Success must give afterwards.
    struct Case {
        const char* name;
        std::function<void(rt::TaskCompletionSource<>&)> complete;
        bool success;
    };
    const Case cases[] = {
        {"succeeded", [](auto& s) { s.SetResult(); }, true},
        {"faulted", [](auto& s) { s.SetException(rt::InvalidOperationException("no")); }, false},
        {"cancelled", [](auto& s) { s.SetCanceled(); }, false},
    };
    for (const auto& c : cases) {
        rt::TaskCompletionSource<> source;
        WaitForTask wait(source.Task());
        // The source has not been completed yet, so the wait must hold here and let go only after
        // complete has run.
        EXPECT_TRUE(wait.keepWaiting()) << c.name;
        EXPECT_FALSE(wait.Success()) << c.name;
        c.complete(source);
        EXPECT_FALSE(wait.keepWaiting()) << c.name;
        EXPECT_EQ(wait.Success(), c.success) << c.name;
        EXPECT_TRUE(wait.AwaitedTask() == source.Task()) << c.name;
        wait.AwaitedTask().Exception(); // observed
    }
}

TEST_F(WaitForTaskTest, ResultGivesTheValueOrRaisesByHowTheTaskEnded) {
    rt::TaskCompletionSource<int> succeeded;
    succeeded.SetResult(7);
    // Result reads the state of the task itself, so it works without a single poll of the wait.
    EXPECT_EQ(WaitForTask<int>(succeeded.Task()).Result(), 7);

    rt::TaskCompletionSource<int> faulted;
    faulted.SetException(rt::FormatException("bad number"));
    try {
        WaitForTask<int>(faulted.Task()).Result();
        ADD_FAILURE() << "nothing raised";
    } catch (const rt::AggregateException& e) {
        // The original failure arrives wrapped: the aggregate holds it as its one inner exception.
        ASSERT_EQ(e.InnerExceptions().size(), 1u);
        EXPECT_EQ(rt::ExceptionMessage(e.InnerExceptions()[0]), "bad number");
    }

    rt::TaskCompletionSource<int> running;
    rt::TaskCompletionSource<int> cancelled;
    cancelled.SetCanceled();
    // Running and cancelled tasks share a message, because Result singles out only success and
    // fault.
    EXPECT_EQ(InvalidOperationMessage([&] { WaitForTask<int>(running.Task()).Result(); }), "task isn't completed");
    EXPECT_EQ(InvalidOperationMessage([&] { WaitForTask<int>(cancelled.Task()).Result(); }), "task isn't completed");

    WaitForTask<int> typed(succeeded.Task());
    EXPECT_THROW(typed.Reset(), rt::InvalidOperationException);
}

TEST_F(WaitForTaskTest, ANullTaskOrAnotherThreadIsRefused) {
    try {
        // Braces are needed here: with parentheses the line would declare a function instead of
        // making a wait.
        WaitForTask wait{rt::Task<>()};
        ADD_FAILURE() << "accepted a null task";
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "task");
    }
    std::string message;
    // The task is a valid, completed one, so only the thread check can raise. The failure is
    // caught inside the worker, since an exception leaving a thread's function ends the process,
    // and the message is read only after the join.
    std::thread worker([&] { message = InvalidOperationMessage([] { WaitForTask wait(rt::CompletedTask()); }); });
    worker.join();
    EXPECT_EQ(message, "must be executed on main thread");
}
