/*
 * Checks the frame countdown by polling it directly, with no engine or routine involved: first a
 * table of start counts and expected answers, then a count raised in mid-wait.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForElapsedFrames.h"

#include <gtest/gtest.h>

#include <vector>

using SharedSDK::Scripts::Extensions::YieldInstructions::WaitForElapsedFrames;

TEST(WaitForElapsedFramesTest, AnswersKeepWaitingExactlyNTimesThenResumes) {
    struct Case {
        int frames;
        std::vector<bool> polls; // the answers of successive polls
    };
    // The rows for 0 and 2 poll once more after the first false, to show that a finished wait
    // stays finished.
    const Case cases[] = {
        {0, {false, false}},
        {-3, {false}},
        {1, {true, false}},
        {2, {true, true, false, false}},
    };
    for (const auto& c : cases) {
        WaitForElapsedFrames wait(c.frames);
        std::vector<bool> answers;
        for (size_t i = 0; i < c.polls.size(); ++i) answers.push_back(wait.keepWaiting());
        EXPECT_EQ(answers, c.polls) << "frames " << c.frames;
        // Holds for the -3 row too, because the constructor clamps the count to 0.
        EXPECT_EQ(wait.FramesLeft(), 0) << "frames " << c.frames;
    }
}

TEST(WaitForElapsedFramesTest, FramesLeftCanBeRaisedWhileWaiting) {
    WaitForElapsedFrames wait(1);
    EXPECT_TRUE(wait.keepWaiting());
    // The first poll has brought the count down to 0, so without this the next poll would answer
    // false.
    wait.SetFramesLeft(1);
    EXPECT_TRUE(wait.keepWaiting());
    EXPECT_FALSE(wait.keepWaiting());
}
