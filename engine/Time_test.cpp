#include "engine/Time.h"

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Task.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(counter->fixed, 5);

    Time::SetTimeScale(0.5f);
    fx.Frame(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.15f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.2f);
    EXPECT_EQ(counter->fixed, 7);
    EXPECT_FLOAT_EQ(Time::fixedTime(), 0.14f);

    // A long frame (back from the background) counts whole in unscaled time, capped in scaled time.
    Time::SetTimeScale(1);
    fx.Pause(60);
    fx.Resume();
    fx.Frame(0.1);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 60.1f);
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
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
    EXPECT_DOUBLE_EQ(WallClock::UnixSeconds(), 1700000002.0);
    EXPECT_EQ(WallClock::LocalNow() - WallClock::UtcNow(), hours(2));
}

rt::Task<> DelayThenMark(bool* done) {
    co_await rt::Delay(250);
    *done = true;
}

TEST(EngineTimeTest, TheFrameLoopDrivesRuntimeTimersTheMainQueueAndNextFrameCallbacks) {
    EngineFixture fx;
    fx.Boot();
    bool delayed = false;
    auto task = DelayThenMark(&delayed);
    bool posted = false, nextFrame = false;
    std::thread([&] { rt::MainQueue().Post([&] { posted = rt::IsMainThread(); }); }).join();
    rt::OnNextFrame([&] { nextFrame = true; });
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
