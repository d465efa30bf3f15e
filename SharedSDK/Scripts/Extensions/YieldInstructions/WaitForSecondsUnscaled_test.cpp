/*
 * Checks the limits of the unscaled wait by polling it directly, then runs it inside a routine
 * with the time scale at zero and a long pause in the middle. On resuming, the routine records
 * both the SDK clock and the engine clock, and the test compares them with values taken just
 * before the start. The two clocks must differ by the length of the pause.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForSecondsUnscaled.h"
#include "SharedSDK/Scripts/General/CoroutineHost.h"
#include "SharedSDK/Scripts/Timing/TimeEx.h"

#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Extensions::YieldInstructions::WaitForSecondsUnscaled;
using SharedSDK::Scripts::General::CoroutineHost;
using SharedSDK::Scripts::Timing::TimeEx;

namespace {
struct Resumed {
    bool done = false;
    float clock = 0;        // TimeEx::unscaledTime at the resume
    double engineTime = 0;  // the engine's unscaled time at the resume
};

// Writes its findings through the pointer after the wait, so the target must outlive the routine.
engine::Routine WaitThenRecord(float seconds, Resumed* into) {
    co_yield WaitForSecondsUnscaled(seconds);
    into->done = true;
    into->clock = TimeEx::unscaledTime();
    into->engineTime = engine::Time::unscaledTimeAsDouble();
}
} // namespace

TEST(WaitForSecondsUnscaledTest, ZeroDoesNotWaitAndNegativeIsRefused) {
    WaitForSecondsUnscaled zero(0);
    EXPECT_FALSE(zero.keepWaiting());
    try {
        WaitForSecondsUnscaled negative(-0.1f);
        ADD_FAILURE() << "accepted";
    } catch (const rt::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "seconds");
    }
}

TEST(WaitForSecondsUnscaledTest, IgnoresTheTimeScaleAndTheTimeSpentPaused) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    constexpr double delta = engine::testing::EngineFixture::kDefaultDelta;
    // Scaled time stands still at 0, so a wait that counted scaled deltas would not end.
    engine::Time::SetTimeScale(0);
    fx.Frames(5);
    float startClock = TimeEx::unscaledTime();
    double startEngine = engine::Time::unscaledTimeAsDouble();
    Resumed resumed;
    CoroutineHost::Start(WaitThenRecord(1.0f, &resumed));

    // The pause has to fall inside the wait: had the routine resumed before it, the engine clock
    // would show about 1 s instead of 101 s.
    fx.Frames(30);
    fx.Pause(100);
    fx.Resume();
    // Stops the test if the routine has not resumed, since the recorded clocks would still be 0
    // and the comparisons below would mean nothing.
    ASSERT_TRUE(fx.RunUntil([&] { return resumed.done; }, 200));

    // One second of running time, give or take the frame in which the wait noticed it.
    EXPECT_GE(resumed.clock - startClock, 1.0f - 1e-4f);
    // The slack is needed because the poll that uses up the last of the second still waits, which
    // moves the resume to a later frame.
    EXPECT_LE(resumed.clock - startClock, 1.0f + 2 * delta);
    // The engine's own unscaled time also counts the 100 s away.
    EXPECT_GE(resumed.engineTime - startEngine, 101.0 - 1e-3);
    EXPECT_LE(resumed.engineTime - startEngine, 101.0 + 4 * delta);
}
