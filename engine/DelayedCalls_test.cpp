/*
 * Checks delayed calls on a component whose methods note their name and frame number in a shared
 * list. Frames advance by an exact 1/8 s, so a test can name the frame in which a call must run.
 * The fixture boots the engine and creates one lamp before each test.
 */
#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::EngineTest;
using ::testing::ElementsAre;

namespace {

// Outlives the single test, so SetUp empties it.
std::vector<std::string> g_calls;

class Lamp : public Component {
public:
    void On() { g_calls.push_back("On at " + std::to_string(Time::frameCount())); }
    void Off() { g_calls.push_back("Off at " + std::to_string(Time::frameCount())); }
    void Fail() { throw std::runtime_error("bulb broke"); }
};

class DelayedCallTest : public EngineTest {
protected:
    void SetUp() override {
        g_calls.clear();
        fx.Boot();
        lamp = GameObject::Create("lamp")->AddComponent<Lamp>();
    }
    Lamp* lamp = nullptr;
};

// Frames of 1/8 s (exact in binary): 0.5 s is reached in frame 4, 1 s in frame 8.
constexpr double kStep = 0.125;
TEST_F(DelayedCallTest, CallsRunOnceWhenTheirScaledTimeIsReachedInTheOrderTheyFallDue) {
    lamp->Invoke<&Lamp::Off>(1.0f);
    lamp->Invoke<&Lamp::On>(0.5f);
    EXPECT_TRUE(lamp->IsInvoking("On"));
    EXPECT_TRUE(lamp->IsInvoking());
    fx.Frames(3, kStep);
    EXPECT_TRUE(g_calls.empty());
    fx.Frames(6, kStep);
    EXPECT_THAT(g_calls, ElementsAre("On at 4", "Off at 8"));
    EXPECT_FALSE(lamp->IsInvoking());
}

TEST_F(DelayedCallTest, TheSameMethodMayBePendingTwiceAndCancellingIsByName) {
    lamp->Invoke<&Lamp::On>(0.5f);
    lamp->Invoke<&Lamp::On>(1.0f);
    lamp->Invoke<&Lamp::Off>(0.5f);
    lamp->CancelInvoke("Off");
    fx.Frames(9, kStep);
    EXPECT_THAT(g_calls, ElementsAre("On at 4", "On at 8"));

    // Both calls would fall due in the next frame, so a count still at 2 after four frames shows
    // that they were cancelled.
    lamp->Invoke<&Lamp::On>(0.1f);
    lamp->Invoke<&Lamp::Off>(0.1f);
    lamp->CancelInvoke();
    fx.Frames(4, kStep);
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(DelayedCallTest, ADisabledComponentIsCalledADestroyedOneIsNot) {
    lamp->Invoke<&Lamp::On>(0.1f);
    lamp->SetEnabled(false);
    fx.Frames(2, kStep);
    EXPECT_EQ(g_calls.size(), 1u);

    // Still pending when its owner goes, so the call has to be dropped, not run.
    lamp->Invoke<&Lamp::Off>(0.1f);
    Object::DestroyImmediate(lamp->gameObject());
    fx.Frames(2, kStep);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(DelayedCallTest, TimeScaleStretchesTheWaitAndAFailureIsLogged) {
    // At half speed a frame adds 0.0625 s of scaled time, so 0.25 s is reached in frame 4 and not
    // in frame 2.
    Time::SetTimeScale(0.5f);
    lamp->Invoke<&Lamp::Fail>(0.25f);
    lamp->Invoke<&Lamp::On>(0.25f);
    fx.Frames(3, kStep);
    EXPECT_TRUE(g_calls.empty());
    fx.Frames(1, kStep);
    EXPECT_THAT(g_calls, ElementsAre("On at 4")); // the failing call before it did not stop it
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "bulb broke"));
}

} // namespace
