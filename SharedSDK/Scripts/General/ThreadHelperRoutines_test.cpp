/*
 * Checks that routines, waits and asynchronous operations turned into tasks complete, fail or
 * cancel at the right moment, and that the routine host behind them survives scene loads and is
 * rebuilt for a new engine. The tests step frames by hand through the fixture, so an assertion
 * placed between two frames fixes the exact frame of a completion. Small routines supply the
 * endings: one counts frames, one fails after a frame, one fails at the start.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForElapsedFrames.h"
#include "SharedSDK/Scripts/General/CoroutineHost.h"
#include "SharedSDK/Scripts/General/ThreadHelper.h"

#include "engine/AsyncOperation.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace SharedSDK::Scripts::General;
using SharedSDK::Scripts::Extensions::YieldInstructions::WaitForElapsedFrames;

namespace {

class RoutineBridgeTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }

    // The frame count and scaled time at which the task completed, and whether it completed inside a frame.
    struct Completion {
        // Negative values mean that the continuation has not run.
        long long frame = -1;
        double time = -1;
        bool inFrame = false;
    };
    // The continuation writes through the pointer when the task completes, so the target has to
    // live until then.
    static void Record(const rt::Task<>& task, Completion* into) {
        auto recorded = task.ContinueWith([into](rt::Task<>) {
            into->frame = engine::Time::frameCount();
            into->time = engine::Time::timeAsDouble();
            into->inFrame = engine::Engine::Current().InFrame();
        });
        rt::Forget(recorded, "Record");
    }
};

// The message is taken by value because it is read after the first resume, when a caller's
// temporary would be gone.
engine::Routine FailAfterOneFrame(std::string message) {
    co_yield nullptr;
    throw rt::InvalidOperationException(message);
}

engine::Routine FailAtOnce() {
    throw rt::InvalidOperationException("failed before its first yield");
    // Never reached, but it makes this function a coroutine; without it the exception would leave
    // the call itself and no routine would exist to start.
    co_return;
}

engine::Routine CountFrames(int frames, int* counted) {
    for (int i = 0; i < frames; ++i) {
        co_yield nullptr;
        // Counted after the resume, so the number equals the frames waited, not the yields begun.
        ++*counted;
    }
}

std::exception_ptr FirstFailure(const rt::Task<>& task) {
    auto aggregate = task.Exception();
    return aggregate && !aggregate->InnerExceptions().empty() ? aggregate->InnerExceptions().front() : nullptr;
}

} // namespace

TEST_F(RoutineBridgeTest, TheHostIsOneHiddenPersistentObjectThatOutlivesSceneLoads) {
    int counted = 0;
    CoroutineHost::Start(CountFrames(10, &counted));
    auto* host = CoroutineHost::CoroutineHoster::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->name(), "CoroutineHoster");
    // 61 is what Awake puts on the object and 60 what Instance puts on the component, so the
    // component lacks one flag that the object has.
    EXPECT_EQ(static_cast<int>(host->gameObject()->hideFlags()), 61);
    EXPECT_EQ(static_cast<int>(host->hideFlags()), 60);
    EXPECT_EQ(host->gameObject()->scene().name(), engine::SceneManager::kPersistentSceneName);

    CoroutineHost::Start(CountFrames(1, &counted));
    EXPECT_EQ(CoroutineHost::CoroutineHoster::Instance(), host);

    engine::SceneManager::RegisterScene("second", [](engine::Scene) {});
    fx.Frames(3);
    engine::SceneManager::LoadScene("second");
    fx.Frames(10);
    // 10 from the first routine and 1 from the second; the 3 frames before the load and 10 after
    // it leave room for both to end.
    EXPECT_EQ(counted, 11) << "the routines kept running across the scene load";

    EXPECT_THROW(CoroutineHost::Start(engine::Routine()), rt::ArgumentNullException);
}

TEST_F(RoutineBridgeTest, AnEngineWaitOfOneSecondCompletesTheTaskInTheFrameTheWaitEnds) {
    auto task = ThreadHelper::RunCoroutineAsTask(std::make_shared<engine::WaitForSeconds>(1.0f));
    Completion done;
    Record(task, &done);
    ASSERT_TRUE(fx.RunUntil([&] { return task.IsCompleted(); }, 200));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(done.inFrame);
    EXPECT_GE(done.time, 1.0);
    // One frame step earlier the time was still below 1.0, so together with the check above this
    // is the first frame in which the wait was due.
    EXPECT_LT(done.time - engine::testing::EngineFixture::kDefaultDelta, 1.0) << "not a frame later than due";
}

TEST_F(RoutineBridgeTest, RoutinesAndCustomWaitsCompleteTheirTasksWhenTheyEnd) {
    int counted = 0;
    auto routine = ThreadHelper::RunCoroutineAsTask(CountFrames(3, &counted));
    auto custom = ThreadHelper::RunCoroutineAsTask(std::make_shared<WaitForElapsedFrames>(2));
    auto immediate = ThreadHelper::RunCoroutineAsTask(std::make_shared<WaitForElapsedFrames>(0));
    EXPECT_TRUE(immediate.IsCompletedSuccessfully()) << "a wait that does not wait ends at the start";
    // The wait is polled at the yield and then once per frame: two "keep waiting" answers, then done in
    // the second frame's poll.
    fx.Frame();
    EXPECT_FALSE(custom.IsCompleted());
    fx.Frame();
    EXPECT_TRUE(custom.IsCompletedSuccessfully());
    // Two frames have resumed it twice, and its third yield is still pending.
    EXPECT_FALSE(routine.IsCompleted());
    fx.Frame();
    EXPECT_TRUE(routine.IsCompletedSuccessfully());
    EXPECT_EQ(counted, 3);
}

TEST_F(RoutineBridgeTest, AFailingRoutineFailsItsTaskAndAStoppedOneCancelsIt) {
    auto later = ThreadHelper::RunCoroutineAsTask(FailAfterOneFrame("routine failed"));
    auto atOnce = ThreadHelper::RunCoroutineAsTask(FailAtOnce());
    // No frame has run: the failure came during the start and sits in the task instead of leaving
    // RunCoroutineAsTask.
    ASSERT_TRUE(atOnce.IsFaulted());
    EXPECT_EQ(rt::ExceptionMessage(FirstFailure(atOnce)), "failed before its first yield");
    EXPECT_FALSE(later.IsCompleted());
    fx.Frame();
    ASSERT_TRUE(later.IsFaulted());
    EXPECT_NE(rt::ExceptionAs<rt::InvalidOperationException>(FirstFailure(later)), nullptr);
    EXPECT_EQ(rt::ExceptionMessage(FirstFailure(later)), "routine failed");

    auto stopped = ThreadHelper::RunCoroutineAsTask(std::make_shared<WaitForElapsedFrames>(100));
    // No frame follows the stop, so the cancellation has to happen within this call.
    CoroutineHost::CoroutineHoster::Instance()->StopAllCoroutines();
    EXPECT_TRUE(stopped.IsCanceled()) << "awaiters of a stopped routine do not wait forever";
}

TEST_F(RoutineBridgeTest, NullArgumentsAreRefusedWithTheirParameterNames) {
    struct Case {
        std::string param;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"cor", [] { (void)ThreadHelper::RunCoroutineAsTask(engine::Routine()); }},
        {"yi", [] { (void)ThreadHelper::RunCoroutineAsTask(std::shared_ptr<engine::YieldInstruction>()); }},
        {"cyi", [] { (void)ThreadHelper::RunCoroutineAsTask(std::shared_ptr<engine::CustomYieldInstruction>()); }},
        {"op", [] { (void)ThreadHelper::RunAsTask(nullptr); }},
    };
    for (const auto& c : cases) {
        try {
            // The refusal comes straight from the call, not through a failed task, so the catch
            // here can see it.
            c.call();
            ADD_FAILURE() << c.param << ": nothing raised";
        } catch (const rt::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
}

TEST_F(RoutineBridgeTest, AnOperationAsTaskCompletesWithTheOperationAtOnceWhenDoneOrWhenItCompletes) {
    auto done = std::make_shared<engine::AsyncOperation>();
    done->Complete();
    auto atOnce = ThreadHelper::RunAsTask(done);
    ASSERT_TRUE(atOnce.IsCompletedSuccessfully());
    EXPECT_EQ(atOnce.GetResult(), done);

    auto pending = std::make_shared<engine::AsyncOperation>();
    auto task = ThreadHelper::RunAsTask(pending);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(pending->completed.Count(), 1u);
    pending->Complete();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), pending);
    // The handler took itself off the event while it was being raised.
    EXPECT_EQ(pending->completed.Count(), 0u);
}

TEST(CoroutineHostRestartTest, AFreshEngineGetsAFreshHost) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    // Makes a host in the first engine, so that the restart has an earlier one to leave behind.
    ASSERT_NE(CoroutineHost::CoroutineHoster::Instance(), nullptr);
    int counted = 0;
    fx.Restart();
    auto task = ThreadHelper::RunCoroutineAsTask(CountFrames(1, &counted));
    auto* second = CoroutineHost::CoroutineHoster::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject()->scene().name(), engine::SceneManager::kPersistentSceneName);
    fx.Frame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}
