/*
 * Exercises handing work to the main thread and to JNI pool threads, first against the bare queue
 * with a scripted Java VM, then inside a running engine. In the first group the test's own thread
 * plays the main thread, and an explicit drain runs what a worker or the test has queued. In the
 * second group stepping a frame has to cause the drain. The queue is shared state, so each test
 * depends on it starting out empty.
 */
#include "SharedSDK/Scripts/General/ThreadHelper.h"

#include "platform/android/JavaVm.h"
#include "platform/android/ScriptedJavaVm.h"

#include <gtest/gtest.h>

#include <thread>

using namespace SharedSDK::Scripts::General;

namespace {
class ThreadHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::SetMainThread();
        // The queue and the pending failures outlive a test. A leftover action would run in this
        // test's drain, and a leftover failure would be raised by it.
        rt::MainQueue().Clear();
        ThreadHelper::ExceptionAggregator::GetAndClearPendingExceptions();
        platform::android::JavaVm::Install(vm);
    }
    void TearDown() override { platform::android::JavaVm::ResetForTesting(); }

    // Kept as a member so that a test can still change the attach result after SetUp has installed
    // the VM.
    std::shared_ptr<platform::android::ScriptedJavaVm> vm = std::make_shared<platform::android::ScriptedJavaVm>();
};

// Coroutine parameters are copied into its frame, so the task stays usable after the worker's
// lambda has returned. The target of resumedOn is not copied and must outlive the resumption.
rt::Task<int> AwaitOnWorkerThenAddOne(rt::Task<int> posted, std::thread::id* resumedOn) {
    int value = co_await posted;
    *resumedOn = std::this_thread::get_id();
    co_return value + 1;
}
} // namespace

TEST_F(ThreadHelperTest, OnTheMainThreadTheCallbackHasRunWhenTheCallReturns) {
    int calls = 0;
    auto task = ThreadHelper::RunOnMainThread<int>([&] { return ++calls; });
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 1);

    // A throwing callback does not throw out of the call: the failure travels in the returned
    // task, and nothing stays queued.
    rt::Task<int> failed;
    EXPECT_NO_THROW(failed = ThreadHelper::RunOnMainThread<int>([]() -> int {
        throw rt::InvalidOperationException("callback failed");
    }));
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_EQ(rt::ExceptionMessage(failed.Exception()->InnerExceptions()[0]), "callback failed");
    EXPECT_TRUE(rt::MainQueue().IsEmpty());
}

TEST_F(ThreadHelperTest, WorkPostedFromAWorkerRunsInTheNextDrainAndResumesTheAwaiterOnTheMainThread) {
    std::thread::id ranOn;
    std::thread::id resumedOn;
    rt::Task<int> awaiting;
    std::thread worker([&] {
        auto posted = ThreadHelper::RunOnMainThread<int>([&] {
            ranOn = std::this_thread::get_id();
            return 41;
        });
        // The posted task cannot complete before a drain, so the coroutine suspends at its
        // co_await and an unfinished task comes back here. The 41 becomes 42 only when the drain
        // resumes it.
        awaiting = AwaitOnWorkerThenAddOne(posted, &resumedOn);
    });
    // Joining first guarantees that the post is queued before the drain and that the worker's
    // write to awaiting is visible here.
    worker.join();
    EXPECT_FALSE(awaiting.IsCompleted());
    ThreadHelper::DrainMainThreadQueue();
    ASSERT_TRUE(awaiting.IsCompleted());
    EXPECT_EQ(awaiting.Result(), 42);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(ThreadHelperTest, AnActionPostedDuringTheDrainRunsInTheSameDrain) {
    std::vector<int> order;
    ThreadHelper::QueueForMainThread([&] {
        order.push_back(1);
        ThreadHelper::QueueForMainThread([&] { order.push_back(2); });
    });
    // The inner action is queued while the outer one runs. A drain limited to the actions present
    // at its start would leave order at {1}.
    ThreadHelper::DrainMainThreadQueue();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ThreadHelperTest, FireAndForgetFailuresAreRaisedOnceAfterTheDrain) {
    struct Case {
        int failures;
        const char* expectedType; // "" for none
        size_t inner;
    };
    // One failure is raised as itself and two are wrapped in an aggregate, so the inner count
    // matters only in the last case.
    const Case cases[] = {{0, "", 0}, {1, "System.FormatException", 0}, {2, "System.AggregateException", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        int ran = 0;
        for (int i = 0; i < c.failures; ++i)
            ThreadHelper::QueueForMainThread([i] { throw rt::FormatException("failure " + std::to_string(i)); });
        ThreadHelper::QueueForMainThread([&] { ++ran; });
        std::exception_ptr raised;
        try {
            ThreadHelper::DrainMainThreadQueue();
        } catch (...) {
            raised = std::current_exception();
        }
        EXPECT_EQ(ran, 1); // a failing action does not stop the others
        EXPECT_EQ(rt::ExceptionTypeName(raised), c.expectedType);
        if (auto* aggregate = rt::ExceptionAs<rt::AggregateException>(raised)) {
            ASSERT_EQ(aggregate->InnerExceptions().size(), c.inner);
            EXPECT_EQ(rt::ExceptionMessage(aggregate->InnerExceptions()[0]), "failure 0");
            EXPECT_EQ(rt::ExceptionMessage(aggregate->InnerExceptions()[1]), "failure 1");
        }
        // The drain must also empty the pending store, or the next round would raise this round's
        // failures again.
        EXPECT_EQ(ThreadHelper::ExceptionAggregator::GetAndClearPendingExceptions(), nullptr);
    }
}

TEST_F(ThreadHelperTest, ThreadGuards) {
    EXPECT_NO_THROW(ThreadDetect::ThrowIfNotMainThread());
    EXPECT_THROW(ThreadDetect::ThrowIfMainThread(), rt::InvalidOperationException);
    std::string offMain;
    std::thread([&] {
        // An exception escaping a std::thread ends the process, so it is caught inside and only
        // its message is carried out.
        try {
            ThreadDetect::ThrowIfNotMainThread();
        } catch (const rt::InvalidOperationException& e) {
            offMain = e.Message();
        }
    }).join();
    EXPECT_EQ(offMain, "must be executed on main thread");
}

TEST_F(ThreadHelperTest, JniWorkRunsOnThePoolAndFailsWhenAttachFails) {
    auto value = ThreadHelper::RunOnJniThread<int>([] { return rt::ThreadPool::IsPoolThread() ? 1 : 0; });
    EXPECT_EQ(value.GetResult(), 1);
    // A missing callback throws at the call itself, while the attach failure below arrives in the
    // returned task.
    EXPECT_THROW(ThreadHelper::RunOnJniThread(std::function<void()>()), rt::ArgumentNullException);

    vm->SetAttachResult(-1);
    bool ran = false;
    auto failed = ThreadHelper::RunOnJniThread([&] { ran = true; });
    failed.Wait(-1);
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_EQ(rt::ExceptionMessage(failed.Exception()->InnerExceptions()[0]).rfind("failed to attach to Dalvik VM on thread ", 0),
              0u);
    EXPECT_FALSE(ran);
}

#include "engine/testing/EngineFixture.h"

namespace {
class PollerTest : public engine::testing::EngineTest {};
} // namespace

TEST_F(PollerTest, ThePollerDrainsOncePerFrameAndWorkPostedBeforeTheFirstSceneRunsInItsFirstFrame) {
    int early = 0;
    fx.Create();
    ThreadHelper::QueueForMainThread([&] { ++early; });
    fx.Boot();
    auto* poller = ThreadHelper::Poller::Instance();
    ASSERT_NE(poller, nullptr);
    EXPECT_EQ(poller->gameObject()->name(), "ThreadHelper.Poller");
    EXPECT_EQ(poller->gameObject()->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(static_cast<int>(poller->hideFlags()), 60);
    EXPECT_EQ(early, 0);
    fx.Frame();
    EXPECT_EQ(early, 1);

    // A worker's post runs in the next frame's drain; two failures surface as one aggregate on the console.
    std::thread([] {
        ThreadHelper::QueueForMainThread([] { throw rt::FormatException("first"); });
        ThreadHelper::QueueForMainThread([] { throw rt::FormatException("second"); });
    }).join();
    // Clearing just before the frame makes the count below cover this drain alone. It is not
    // cleared again, so a count still at 1 after the following frame shows that nothing was raised
    // twice.
    fx.ClearLines();
    fx.Frame();
    auto errors = fx.Messages(engine::LogType::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("AggregateException"), std::string::npos);
    EXPECT_NE(errors[0].find("first"), std::string::npos);
    EXPECT_NE(errors[0].find("second"), std::string::npos);
    fx.Frame(); // the next frame drains normally
    EXPECT_EQ(fx.Messages(engine::LogType::Exception).size(), 1u);
}

TEST_F(PollerTest, DestroyingThePollerGivesTheQueueBackToTheEnginesOwnDrain) {
    fx.Boot();
    auto* poller = ThreadHelper::Poller::Instance();
    ASSERT_NE(poller, nullptr);
    // The poller is gone before the action is queued, so only the engine's own drain can run it.
    engine::Object::DestroyImmediate(poller->gameObject());
    int ran = 0;
    ThreadHelper::QueueForMainThread([&] { ++ran; });
    fx.Frame();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(rt::MainQueue().IsEmpty());
}
