/*
 * Runs the delayed event on a booted engine and counts its raises through a delegate. The delay is
 * half a second, which twenty default frames do not reach and forty do, so the frame counts decide
 * what each check sees.
 */
#include "SharedSDK/Scripts/Timing/DelayedEvent.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Timing::DelayedEvent;

namespace {
class DelayedEventTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot([this](engine::Scene) {
            auto* object = engine::GameObject::Create("Door");
            delayed = object->AddComponent<DelayedEvent>();
            delayed->delaySeconds = 0.5f;
            delayed->onDelayComplete += rt::Delegate<>([this] { ++raised; });
        });
    }
    DelayedEvent* delayed = nullptr;
    int raised = 0;
};
} // namespace

TEST_F(DelayedEventTest, TwoTriggersRaiseOnceWithoutConcurrentEventsAndTwiceWithThem) {
    // The second round reuses the same component, so it relies on the first having cleared the
    // pending state.
    for (bool concurrent : {false, true}) {
        raised = 0;
        delayed->allowConcurrentPendingEvents = concurrent;
        delayed->Trigger();
        delayed->Trigger();
        EXPECT_TRUE(delayed->IsPending());
        fx.Frames(20);
        EXPECT_EQ(raised, 0) << "concurrent " << concurrent;
        fx.Frames(20);
        EXPECT_EQ(raised, concurrent ? 2 : 1) << "concurrent " << concurrent;
        EXPECT_FALSE(delayed->IsPending());
    }
}

TEST_F(DelayedEventTest, UnscaledTimeRunsOnWhenTheGameIsFrozen) {
    engine::Time::SetTimeScale(0);
    delayed->Trigger();
    fx.Frames(60);
    EXPECT_EQ(raised, 0) << "scaled time stands still";

    // The first delay is still pending at time scale 0, so without this the next trigger would
    // return early.
    delayed->allowConcurrentPendingEvents = true;
    delayed->useUnscaledTime = true;
    delayed->Trigger();
    fx.Frames(40);
    EXPECT_EQ(raised, 1);
}

TEST_F(DelayedEventTest, DeactivationEndsTheDelayWithoutRaisingAndLeavesItReady) {
    delayed->Trigger();
    fx.Frames(5);
    delayed->gameObject()->SetActive(false);
    EXPECT_FALSE(delayed->IsPending()) << "a stopped delay is no longer pending";

    // On an inactive object this logs and returns before any coroutine starts, so nothing becomes
    // pending.
    delayed->Trigger();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "Door cannot trigger event because it is inactive"));

    // Reactivation does not revive the stopped delay; sixty frames would have been enough for it
    // to raise.
    delayed->gameObject()->SetActive(true);
    fx.Frames(60);
    EXPECT_EQ(raised, 0);
    delayed->Trigger();
    fx.Frames(40);
    EXPECT_EQ(raised, 1) << "the component triggers again after being turned back on";
}
