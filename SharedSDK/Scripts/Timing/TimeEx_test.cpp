/*
 * Drives the clock through whole engine frames with a chosen delta and compares the sums exactly.
 * The tests cover the start-up hook, the order of the clock among other updates, the delta skipped
 * after a pause and a restart of the engine.
 */
#include "SharedSDK/Scripts/Timing/TimeEx.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Timing::TimeEx;

namespace {
constexpr double kDelta = 0.125; // exact in binary, so sums compare exactly

// Reads the clock in its own per-frame update, as any other component would.
class ClockReader : public engine::Component {
public:
    // Very early, yet still after the clock's own INT_MIN, so even an early reader must get the
    // current frame's delta.
    static constexpr int DefaultExecutionOrder = -1000000;
    void Update() override { seenDelta = TimeEx::unscaledDeltaTime(); }
    float seenDelta = -1;
};

class TimeExTest : public engine::testing::EngineTest {};
} // namespace

TEST_F(TimeExTest, IsInstalledBeforeTheFirstSceneOnAHiddenPersistentObject) {
    bool installedWhileBuilding = false;
    // The callback runs while the first scene is being built, so a host found there was installed
    // earlier.
    fx.Boot([&](engine::Scene) { installedWhileBuilding = TimeEx::EventSource::Instance() != nullptr; });
    EXPECT_TRUE(installedWhileBuilding);
    auto* source = TimeEx::EventSource::Instance();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject()->name(), "TimeEx.EventSource");
    EXPECT_EQ(source->gameObject()->scene().name(), engine::SceneManager::kPersistentSceneName);
    EXPECT_EQ(static_cast<int>(source->gameObject()->hideFlags()), 61);
    EXPECT_EQ(engine::Object::FindObjectsOfType<TimeEx::EventSource>(true).size(), 1u);
}

TEST_F(TimeExTest, CountsUnscaledFrameDeltasBeforeEveryOtherComponentSeesThem) {
    ClockReader* reader = nullptr;
    fx.Boot([&](engine::Scene) { reader = engine::GameObject::Create("reader")->AddComponent<ClockReader>(); });
    // Four frames of 0.125 must give 0.5; a clock that followed the scale would reach only 0.125.
    engine::Time::SetTimeScale(0.25f);
    fx.Frames(4, kDelta);
    EXPECT_EQ(TimeEx::unscaledTime(), 0.5f);
    EXPECT_EQ(TimeEx::unscaledDeltaTime(), 0.125f);
    EXPECT_EQ(reader->seenDelta, 0.125f) << "the clock ticked before this frame's other updates";
    EXPECT_EQ(TimeEx::scaledDeltaTime(), engine::Time::deltaTime());
}

TEST_F(TimeExTest, SkipsTheFirstDeltaAfterAPause) {
    fx.Boot();
    fx.Frames(2, kDelta);
    ASSERT_EQ(TimeEx::unscaledTime(), 0.25f);

    fx.Pause(30);
    EXPECT_EQ(TimeEx::unscaledDeltaTime(), 0.0f);
    TimeEx::SkipNextDelta(); // a second pause notification before the frame changes nothing
    fx.Resume();
    fx.Frame(kDelta);
    EXPECT_EQ(TimeEx::unscaledTime(), 0.25f) << "the frame that spans the time away adds nothing";
    EXPECT_EQ(TimeEx::unscaledDeltaTime(), 0.0f);
    // The engine's own delta does contain the 30 seconds away, which shows that the clock left
    // them out.
    EXPECT_GT(engine::Time::unscaledDeltaTime(), 30.0f);

    fx.Frame(kDelta);
    EXPECT_EQ(TimeEx::unscaledTime(), 0.375f) << "only one frame was skipped";
    EXPECT_EQ(TimeEx::unscaledDeltaTime(), 0.125f);
}

TEST(TimeExRestartTest, EveryEngineBootStartsAFreshClock) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    fx.Frames(3, kDelta);
    // Leaves a skip outstanding on purpose: if it survived the restart, the first new frame would
    // count nothing and the total would stay 0.
    fx.Pause();
    fx.Restart();
    EXPECT_EQ(TimeEx::unscaledTime(), 0.0f);
    ASSERT_NE(TimeEx::EventSource::Instance(), nullptr);
    fx.Frame(kDelta);
    EXPECT_EQ(TimeEx::unscaledTime(), 0.125f) << "no pause carried over from the earlier engine";
}
