/*
 * Drives a booted engine frame by frame through the fixture and checks the time values, the wall
 * clock, the work done by the frame loop and the application's properties. Most cases hand each
 * frame an exact delta, so the expected numbers follow by addition. The in-flight tests use real
 * worker threads, and the paced test measures real time, so it checks lower bounds only.
 */
#include "engine/Time.h"

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/InFlight.h"
#include "runtime/Task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace engine;
using engine::testing::EngineFixture;

namespace {

class FixedCounter : public Component {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

TEST(EngineTimeTest, FrameValuesComeFromOneClockWithScaleCapAndFixedSteps) {
    EngineFixture fx;
    fx.Boot();
    auto* counter = GameObject::Create("a")->AddComponent<FixedCounter>();
    EXPECT_EQ(Time::frameCount(), 0);

    fx.Frame(0.1);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    // 0.1 s holds five fixed steps of 0.02 s.
    EXPECT_EQ(counter->fixed, 5);

    Time::SetTimeScale(0.5f);
    fx.Frame(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.15f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.2f);
    // At half scale the frame adds 0.05 s, which brings scaled time to 0.15 s. Seven steps of 0.02
    // s fit in that, two more than before, and fixed time stands at 0.14 s with 0.01 s left over.
    EXPECT_EQ(counter->fixed, 7);
    EXPECT_FLOAT_EQ(Time::fixedTime(), 0.14f);

    // A long frame (back from the background) counts whole in unscaled time, capped in scaled time.
    Time::SetTimeScale(1);
    fx.Pause(60);
    fx.Resume();
    fx.Frame(0.1);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 60.1f);
    // The 60 s pause and the 0.1 s frame arrive as one delta of 60.1 s, of which scaled time takes
    // a third of a second.
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
    // The sum of 0.1, 0.1, 60 and 0.1: the cap does not touch the engine's clock.
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 60.3, 1e-9);
    EXPECT_THROW(Time::SetTimeScale(-1), rt::ArgumentOutOfRangeException);
}

TEST(EngineTimeTest, TheWallClockCanBeSetAndRunsOnWithTheEngineClock) {
    EngineFixture fx;
    fx.Boot();
    using namespace std::chrono;
    WallClock::SetUtcNow(system_clock::time_point(seconds(1700000000)));
    WallClock::SetLocalOffset(hours(2));
    fx.Frames(4, 0.5);
    // Four frames of 0.5 s move the set instant on by 2 s.
    EXPECT_DOUBLE_EQ(WallClock::UnixSeconds(), 1700000002.0);
    EXPECT_EQ(WallClock::LocalNow() - WallClock::UtcNow(), hours(2));
}

rt::Task<> DelayThenMark(bool* done) {
    // In milliseconds of engine time: still pending after the first 0.1 s frame, and done by the
    // third, at 0.3 s.
    co_await rt::Delay(250);
    *done = true;
}

TEST(EngineTimeTest, TheFrameLoopDrivesRuntimeTimersTheMainQueueAndNextFrameCallbacks) {
    EngineFixture fx;
    fx.Boot();
    bool delayed = false;
    auto task = DelayThenMark(&delayed);
    bool posted = false, nextFrame = false;
    // Posted from another thread, yet it must run on the main one. The join makes sure that it is
    // queued before the frame begins.
    std::thread([&] { rt::MainQueue().Post([&] { posted = rt::IsMainThread(); }); }).join();
    rt::OnNextFrame([&] { nextFrame = true; });
    // An exception thrown by a queued call must end up as a console line and not escape from
    // Frame.
    rt::MainQueue().Post([] { throw rt::InvalidOperationException("queued failure"); });

    fx.Frame(0.1);
    EXPECT_TRUE(posted);
    EXPECT_TRUE(nextFrame);
    EXPECT_FALSE(delayed);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "queued failure"));
    fx.Frames(2, 0.1);
    EXPECT_TRUE(delayed);
    EXPECT_TRUE(task.IsCompletedSuccessfully());

    // A replaced pump leaves the queue to its owner.
    fx.engine().SetMainThreadQueuePump({});
    bool left = true;
    rt::MainQueue().Post([&] { left = false; });
    fx.Frame();
    EXPECT_TRUE(left);
    EXPECT_EQ(rt::MainQueue().Count(), 1u);

    // Unobserved failures go to the console.
    rt::ReportUnhandledFailure(std::make_exception_ptr(rt::TimeoutException()), "test origin");
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "test origin"));
}

// A stand-in for a slow worker: it holds its pool thread until the test opens the gate.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    void Wait() {
        std::unique_lock lock(mutex);
        // The predicate covers both a gate opened before the wait began and a spurious wake-up.
        opened.wait(lock, [this] { return open; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        // Notified after the lock is released, so a woken thread can take the mutex at once.
        opened.notify_all();
    }
};

rt::Task<int> AddOneOnMain(rt::Task<int> reply) {
    // The rest runs only once the reply is there, so the frame must both wait for the worker and
    // run this continuation for the test to pass.
    int value = co_await reply;
    co_return value + 1;
}

TEST(EngineClockTest, TheFixedStepWaitsForWorkInFlightBeforeItsFrame) {
    EngineFixture fx;
    fx.Boot();
    // However slow the worker, the frame after the call sees its reply, at the same engine time.
    auto reply = rt::Run([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // a slow worker
        return 41;
    });
    auto followed = AddOneOnMain(reply);
    fx.Frame(0.25);
    ASSERT_TRUE(followed.IsCompleted());
    EXPECT_EQ(followed.GetResult(), 42);
    // Waiting for the worker costs no engine time: the clock shows just the one 0.25 s frame.
    EXPECT_DOUBLE_EQ(Time::unscaledTimeAsDouble(), 0.25);
    EXPECT_EQ(rt::InFlightWork::Count(), 0u);
}

// A worker is blocked at the gate while a frame is run. Held on purpose, it is left out of the
// wait and the frame runs; otherwise the frame gives up at the limit, logs an error and the engine
// quits with exit code 1.
TEST(EngineClockTest, HeldWorkDoesNotCountAndTheWallClockLimitEndsTheRun) {
    struct Case {
        const char* name;
        bool held;
        bool frameRuns;
    };
    const Case cases[] = {{"held on purpose", true, true}, {"stuck", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture fx;
        // The held case has a long limit, so a frame that wrongly waited would stall visibly,
        // while the stuck case reaches its limit quickly.
        fx.options().workWaitLimitSeconds = c.held ? 60.0 : 0.05;
        fx.Boot();
        auto gate = std::make_shared<Gate>();
        // Declared outside the condition so that the hold lasts through the frame, and taken
        // before the work starts.
        rt::InFlightWork::Hold hold;
        if (c.held) hold = rt::InFlightWork::HoldOnPurpose();
        // The lambda shares ownership of the gate, which therefore lives as long as the worker
        // needs it.
        auto stuck = rt::Run([gate] { gate->Wait(); });
        EXPECT_EQ(fx.Frame(), c.frameRuns);
        EXPECT_EQ(fx.engine().HasQuit(), !c.frameRuns);
        EXPECT_EQ(fx.engine().ExitCode(), c.frameRuns ? 0 : 1);
        EXPECT_EQ(fx.HasLine(LogType::Error, "work started on a worker or the backend was still running after 0.05 s"),
                  !c.frameRuns);
        // The worker is released and waited for in both cases, so no blocked pool thread is
        // carried into the next one.
        gate->Open();
        stuck.Wait();
    }
}

TEST(EngineClockTest, ThePacedClockFollowsTheWallClockAtTheFrameRate) {
    EngineFixture fx;
    fx.options().clock = ClockMode::Paced;
    fx.options().frameDelta = 0.02;
    fx.Boot();
    auto started = std::chrono::steady_clock::now();
    double before = Time::unscaledTimeAsDouble();
    fx.engine().RunFrames(4);
    // Four frames have three full intervals between them, so at least 0.06 s must pass even if the
    // first frame starts at once.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Frames never come faster than the pace, and the clock moved with the wall clock.
    EXPECT_GE(wall, 3 * 0.02);
    EXPECT_GE(Time::unscaledTimeAsDouble() - before, 3 * 0.02);
    EXPECT_EQ(Time::frameCount(), 4);
}

TEST(EngineApplicationTest, IdentityFlagsAndRecordedLinks) {
    EngineFixture fx;
    fx.options().identifier = "com.example.puzzle";
    fx.options().version = "1.2.3";
    fx.Boot();
    EXPECT_EQ(Application::identifier(), "com.example.puzzle");
    EXPECT_EQ(Application::version(), "1.2.3");
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_EQ(Application::persistentDataPath(), fx.DataPath().string());
    EXPECT_TRUE(Application::isPlaying());
    EXPECT_FALSE(Application::isEditor());

    // Opened links are recorded in call order, whatever their scheme.
    Application::OpenURL("https://example.com/page");
    Application::OpenURL("intent://something");
    EXPECT_EQ(Application::openedURLs(),
              (std::vector<std::string>{"https://example.com/page", "intent://something"}));

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);

    bool focus = true;
    Application::focusChanged() += rt::Delegate<bool>([&](bool f) { focus = f; });
    fx.Focus(false);
    EXPECT_FALSE(focus);
    EXPECT_FALSE(Application::isFocused());
}

} // namespace
