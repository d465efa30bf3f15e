/*
 * Drives TaskExtensions with completion sources, so that each test decides when and how a task
 * ends. The timing tests compare the returned task with the source's own and read the log; the
 * waiting tests step frames by hand; the token tests check cancellation and that dropped tasks are
 * released. The debug-build option selects which branch of MeasureTime runs.
 */
#include "SharedSDK/Scripts/Extensions/TaskExtensions.h"
#include "SharedSDK/Scripts/General/CoroutineHost.h"

#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <vector>

using SharedSDK::Scripts::Extensions::TaskExtensions;

namespace {
class TaskExtensionsTest : public engine::testing::EngineTest {};

// Reads the first inner exception, since a faulted task exposes its failure inside an aggregate. A
// task that has not failed yields a marker text, so a wrong outcome shows up as a readable
// mismatch.
std::string FirstMessage(const rt::Task<>& task) {
    auto aggregate = task.Exception();
    return aggregate ? rt::ExceptionMessage(aggregate->InnerExceptions().front()) : "<not faulted>";
}
} // namespace

TEST_F(TaskExtensionsTest, MeasureTimeOutsideDevelopmentBuildsReturnsTheSameTask) {
    fx.Boot();
    rt::TaskCompletionSource<> plain;
    rt::TaskCompletionSource<int> typed;
    // Equality here means the same underlying task: no continuation was attached, so there is
    // nothing that could log later.
    EXPECT_TRUE(TaskExtensions::MeasureTime(plain.Task(), "plain") == plain.Task());
    EXPECT_TRUE(TaskExtensions::MeasureTime(typed.Task(), "typed") == typed.Task());
    plain.SetResult();
    EXPECT_FALSE(fx.HasLine(engine::LogType::Log, "plain: "));
}

TEST_F(TaskExtensionsTest, MeasureTimeInADevelopmentBuildLogsAndEndsAsTheTaskDid) {
    fx.options().isDebugBuild = true;
    fx.Boot();
    rt::TaskCompletionSource<int> typed;
    auto measured = TaskExtensions::MeasureTime(typed.Task(), "load");
    EXPECT_FALSE(measured == typed.Task());
    // No frame runs between this and the assertion below, so the measuring continuation has to
    // finish within SetResult.
    typed.SetResult(5);
    ASSERT_TRUE(measured.IsCompletedSuccessfully());
    EXPECT_EQ(measured.GetResult(), 5);
    // The stopwatch runs in real time: a loaded machine may take a millisecond or more in between.
    auto lines = fx.Messages(engine::LogType::Log);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return std::regex_match(line, std::regex("load: [0-9]+ ms")); }),
              1);

    rt::TaskCompletionSource<> failing;
    auto failed = TaskExtensions::MeasureTime(failing.Task(), "fails");
    failing.SetException(rt::TimeoutException("too slow"));
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_EQ(FirstMessage(failed), "too slow") << "a single failure passes through unchanged";

    rt::TaskCompletionSource<> cancelling;
    auto cancelled = TaskExtensions::MeasureTime(cancelling.Task(), "cancels");
    // Cancellation comes out of the untyped overload as a failure, so the checks below expect a
    // faulted task and not a cancelled one.
    cancelling.SetCanceled();
    ASSERT_TRUE(cancelled.IsFaulted());
    EXPECT_EQ(FirstMessage(cancelled), "Task failed");
}

TEST_F(TaskExtensionsTest, WaitForTaskEndsOnceTheTaskHasCompleted) {
    fx.Boot();
    EXPECT_TRUE(TaskExtensions::CoroutineWait(rt::Task<>()).IsCompletedSuccessfully()) << "a null task ends at once";

    rt::TaskCompletionSource<> source;
    auto waiting = TaskExtensions::CoroutineWait(source.Task());
    // Several frames with the task still pending show that the routine keeps yielding and does not
    // end after its first look.
    fx.Frames(3);
    EXPECT_TRUE(waiting.IsRunning());
    source.SetCanceled();
    // The routine sees the new state only when it is resumed, hence one more frame. The
    // cancellation is not carried over: the wait itself ends successfully.
    fx.Frame();
    EXPECT_TRUE(waiting.IsCompletedSuccessfully()) << "any completion ends the wait";

    rt::TaskCompletionSource<> slow;
    auto timed = TaskExtensions::CoroutineWait(slow.Task());
    auto everySecond = TaskExtensions::WaitForTask(slow.Task(), std::make_shared<engine::WaitForSeconds>(1.0f));
    // Must start while the task is pending. Had the task completed first, the routine would end at
    // its first test and the one-second timing would go untested.
    auto custom = SharedSDK::Scripts::General::CoroutineHost::Start(std::move(everySecond));
    slow.SetResult();
    fx.Frame();
    EXPECT_TRUE(timed.IsDone());
    EXPECT_TRUE(custom.IsRunning()) << "it looks again only after its own timing";
    // Enough further frames for the one-second wait to run out; the routine then looks again and
    // finds the task completed.
    fx.Frames(61);
    EXPECT_TRUE(custom.IsCompletedSuccessfully());
}

TEST_F(TaskExtensionsTest, ATokenAsTaskIsCancelledWhenTheTokenFires) {
    rt::CancellationTokenSource source;
    auto task = TaskExtensions::AsTask(source.Token());
    EXPECT_FALSE(task.IsCompleted());
    source.Cancel();
    EXPECT_TRUE(task.IsCanceled());

    EXPECT_TRUE(TaskExtensions::AsTask(source.Token()).IsCanceled()) << "an already cancelled token";
    // The empty token cannot fire, so its task stays pending.
    EXPECT_FALSE(TaskExtensions::AsTask(rt::CancellationToken::None()).IsCompleted());
}

TEST_F(TaskExtensionsTest, TokenTasksNobodyHoldsDoNotPileUpOnALongLivedToken) {
    rt::CancellationTokenSource longLived;
    std::vector<std::weak_ptr<rt::detail::TaskStateBase>> dropped;
    // Only a weak reference to the state is kept; the task itself is a temporary that dies at the
    // end of the statement. An entry that has not expired would mean the token still holds it.
    for (int i = 0; i < 100; ++i) dropped.push_back(TaskExtensions::AsTask(longLived.Token()).State());
    for (const auto& task : dropped) EXPECT_TRUE(task.expired()); // their registrations went with them
    // The counterpart: a task that somebody holds must still be reached by the token.
    auto kept = TaskExtensions::AsTask(longLived.Token());
    longLived.Cancel();
    EXPECT_TRUE(kept.IsCanceled());
}
