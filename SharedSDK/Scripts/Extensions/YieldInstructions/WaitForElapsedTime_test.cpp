/*
 * Checks the constructor's lower bound, then drives a wait frame by frame through the engine
 * fixture and counts the runs of its action. The test polls the wait itself after a frame, so no
 * routine takes part.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForElapsedTime.h"

#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Extensions::YieldInstructions::WaitForElapsedTime;

TEST(WaitForElapsedTimeTest, ADelayOfZeroOrLessIsRefused) {
    for (float delay : {0.0f, -0.5f}) {
        try {
            WaitForElapsedTime wait(delay);
            ADD_FAILURE() << delay << ": accepted";
        } catch (const rt::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "delay");
        }
    }
}

TEST(WaitForElapsedTimeTest, RunsItsActionOnceOnThePollThatPassesTheDelayInScaledTime) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    // Half speed tells scaled time from unscaled: with unscaled deltas of 0.25 the third poll
    // would already end the wait.
    engine::Time::SetTimeScale(0.5f);
    int calls = 0;
    WaitForElapsedTime wait(0.5f, [&] { ++calls; });
    // 0.25 s frames at half speed: 0.125 s of scaled time per poll, exact in binary.
    std::vector<bool> answers;
    // Four polls take 4 x 0.125 = 0.5 off the delay and leave exactly 0, which is not yet below
    // zero.
    for (int i = 0; i < 4; ++i) {
        fx.Frame(0.25);
        answers.push_back(wait.keepWaiting());
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true})) << "reaching exactly 0.5 s still waits";
    EXPECT_EQ(calls, 0);
    // The fifth poll takes the delay to -0.125 and so runs the action.
    fx.Frame(0.25);
    EXPECT_FALSE(wait.keepWaiting());
    EXPECT_EQ(calls, 1);
    fx.Frame(0.25);
    EXPECT_FALSE(wait.keepWaiting());
    EXPECT_FALSE(wait.keepWaiting());
    EXPECT_EQ(calls, 1) << "finished stays finished";
}
