#include "sdk/Scripts/Extensions/YieldInstructions/WaitUntilWithTimeout.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using VantorSDK::Scripts::Extensions::YieldInstructions::WaitUntilWithTimeout;
using TimeScale = WaitUntilWithTimeout::TimeScale;

namespace {

// Frames of 1/8 s, exact in binary, so elapsed times compare exactly.
constexpr double kStep = 0.125;

class Host : public engine::Component {};

engine::Routine WaitOn(std::shared_ptr<WaitUntilWithTimeout> wait, std::shared_ptr<int> doneAtFrame) {
    co_yield wait;
    *doneAtFrame = static_cast<int>(engine::Time::frameCount());
}

class WaitUntilWithTimeoutTest : public engine::testing::EngineTest {
protected:
    // Starts a routine on the wait; the number of frames until it went on.
    int FramesUntilDone(const std::shared_ptr<WaitUntilWithTimeout>& wait, int maxFrames = 200) {
        auto done = std::make_shared<int>(-1);
        const int start = static_cast<int>(engine::Time::frameCount());
        host->StartCoroutine(WaitOn(wait, done));
        for (int i = 0; i < maxFrames && *done < 0; ++i) fx.Frame(kStep);
        return *done < 0 ? -1 : *done - start;
    }
    Host* host = nullptr;
};

TEST_F(WaitUntilWithTimeoutTest, ItEndsAtTheFirstFrameAtOrPastTheLimitInItsTimeBase) {
    struct Case {
        const char* name;
        TimeScale base;
        float timeScale;
        int frames; // of 1/8 s until the 5 s limit is reached
    };
    const Case cases[] = {
        {"game time at full speed", TimeScale::ScaledTime, 1.0f, 40},
        {"game time at half speed", TimeScale::ScaledTime, 0.5f, 80},
        {"unscaled time at half speed", TimeScale::UnscaledTime, 0.5f, 40},
        {"real time at half speed", TimeScale::Realtime, 0.5f, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.Shutdown();
        fx.Boot();
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
        engine::Time::SetTimeScale(c.timeScale);
        fx.Frames(3, kStep); // the clock starts at the first question, not at zero
        std::optional<float> toldElapsed;
        int asked = 0;
        auto wait = std::make_shared<WaitUntilWithTimeout>(
            [&] {
                ++asked;
                return false;
            },
            5.0f, [&](float elapsed) { toldElapsed = elapsed; }, c.base);
        EXPECT_EQ(wait->Elapsed(), 0.0f);
        EXPECT_EQ(FramesUntilDone(wait), c.frames);
        EXPECT_TRUE(wait->TimedOut());
        ASSERT_TRUE(toldElapsed);
        EXPECT_EQ(*toldElapsed, 5.0f);
        EXPECT_EQ(asked, c.frames + 1); // at the yield and once per frame
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "WaitUntilWithTimeout timed out after 5.00 s!"));
        // Once timed out it stays done without asking again, until cleared for reuse.
        EXPECT_FALSE(wait->keepWaiting());
        EXPECT_EQ(asked, c.frames + 1);
        wait->ClearForReuse();
        EXPECT_FALSE(wait->TimedOut());
        EXPECT_EQ(wait->Elapsed(), 0.0f);
        EXPECT_EQ(FramesUntilDone(wait), c.frames);
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(WaitUntilWithTimeoutTest, APredicateThatHoldsEndsTheWaitWithoutATimeOut) {
    fx.Boot();
    host = engine::GameObject::Create("Host")->AddComponent<Host>();
    int frames = 0;
    bool timedOut = false;
    auto wait = std::make_shared<WaitUntilWithTimeout>([&] { return ++frames > 4; }, 5.0f, [&](float) { timedOut = true; });
    EXPECT_EQ(FramesUntilDone(wait), 4);
    EXPECT_FALSE(wait->TimedOut());
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(wait->Elapsed(), 0.5f);

    // Without an action, and with a limit already passed at the first question.
    auto immediate = std::make_shared<WaitUntilWithTimeout>([] { return false; }, 0.0f);
    EXPECT_EQ(FramesUntilDone(immediate), 0);
    EXPECT_TRUE(immediate->TimedOut());
}

} // namespace
