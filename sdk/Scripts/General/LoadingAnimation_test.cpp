/*
 * Fires the animation events on a real animator and checks that the relay answers with the right
 * log line and signal. One table pairs the event names with their signals and lines, and SetUp
 * hooks a counter to the signals in it, so a test can see which ones were raised and how often. A
 * second test changes the listener list in the middle of a raise.
 */
#include "sdk/Scripts/General/LoadingAnimation.h"

#include "engine/Animator.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using VantorSDK::Scripts::Verification::LoadingAnimation;
using engine::LogType;

namespace {

using Signal = engine::RunStatic<LoadingAnimation::LoadingAnimationEvent>;

// One expected pairing. The signal is held by pointer, so the table refers to the live static
// event and not to a copy.
struct Stage {
    const char* method; // the animation event's name, as the clips call it
    const Signal* signal;
    const char* line;
};

// The position in this table is also the index into the fixture's raised counters, so a new stage
// needs both array sizes changed, and reordering moves the index 6 used in the last test.
const std::array<Stage, 7> kStages = {{
    {"VerifiedAnimationDone", &LoadingAnimation::OnVerifiedAnimationDone, "LoadingAnimation: Verified animation is done."},
    {"ProcesingBitcoinAnimationDone", &LoadingAnimation::OnProcessingAnimationBitcoinShown,
     "LoadingAnimation: Bitcoin animation is done."},
    {"ProcessingAnimationDone", &LoadingAnimation::OnProcessingAnimationDone,
     "LoadingAnimation: Processing animation is done."},
    {"CashOutCompleteAnimationShown", &LoadingAnimation::OnCashOutCompleteAnimationShown,
     "LoadingAnimation: Cash out complete animation is done."},
    {"StaminaPopupAnimationDone", &LoadingAnimation::OnStaminaPopupAnimationDone,
     "LoadingAnimation: Stamina popup animation is done."},
    {"StaminaAnimationDone", &LoadingAnimation::OnStaminaAnimationDone, "LoadingAnimation: Stamina animation is done."},
    {"SplashAnimationDone", &LoadingAnimation::OnSplashAnimationDone, "LoadingAnimation: Splash animation is done."},
}};

class LoadingAnimationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot([this](engine::Scene) {
            auto* go = engine::GameObject::Create("Animated");
            relay = go->AddComponent<LoadingAnimation>();
            animator = go->AddComponent<engine::Animator>();
        });
        // The index is captured by value, because the loop variable is gone by the time a signal
        // is raised.
        for (size_t i = 0; i < kStages.size(); ++i)
            *kStages[i].signal += rt::Delegate<>([this, i] { ++raised[i]; }, std::string("count ") + kStages[i].method);
    }
    LoadingAnimation* relay = nullptr;
    engine::Animator* animator = nullptr;
    std::array<int, 7> raised{};
};

} // namespace

TEST_F(LoadingAnimationTest, EachAnimationEventLogsItsLineAndRaisesOnlyItsOwnSignal) {
    for (size_t i = 0; i < kStages.size(); ++i) {
        SCOPED_TRACE(kStages[i].method);
        // Counters and log lines are cleared for each stage, so the whole-array and whole-list
        // comparisons below also catch a wrong extra signal or line.
        raised.fill(0);
        fx.ClearLines();
        // As a clip reaching the event does.
        animator->FireEvent(kStages[i].method);
        std::array<int, 7> expected{};
        expected[i] = 1;
        EXPECT_EQ(raised, expected);
        EXPECT_EQ(fx.Messages(LogType::Log), std::vector<std::string>{kStages[i].line});
    }
}

TEST_F(LoadingAnimationTest, AListenerMayRemoveItselfAndOthersWhileTheSignalIsRaised) {
    int selfRemoving = 0, removed = 0, staying = 0;
    rt::Delegate<> other([&] { ++removed; }, "removed");
    // Declared before it is assigned because its own handler captures it by reference in order to
    // remove it.
    rt::Delegate<> self;
    self = rt::Delegate<>(
        [&] {
            ++selfRemoving;
            LoadingAnimation::OnSplashAnimationDone -= self;
            LoadingAnimation::OnSplashAnimationDone -= other;
        },
        "self removing");
    LoadingAnimation::OnSplashAnimationDone += self;
    LoadingAnimation::OnSplashAnimationDone += other;
    LoadingAnimation::OnSplashAnimationDone += rt::Delegate<>([&] { ++staying; }, "staying");

    // In the first raise all three listeners run, although the first one removes itself and the
    // second. In the second raise only the staying one is left, giving counts of 1, 1 and 2.
    relay->SplashAnimationDone();
    relay->SplashAnimationDone();
    EXPECT_EQ(selfRemoving, 1);
    // The raise under way keeps the list it started with; the next one goes without both.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(staying, 2);
    // Index 6 is SplashAnimationDone, whose counter from SetUp stays subscribed through both
    // raises.
    EXPECT_EQ(raised[6], 2);
}
