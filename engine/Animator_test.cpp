#include "engine/Animator.h"

#include "engine/AnimationClip.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::EngineFixture;

namespace {

class EngineAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        fx.Boot();
        go = GameObject::Create("panel");
        animator = go->AddComponent<Animator>();
        open = AnimationClip::Create("open", 0.5f);
        idle = AnimationClip::Create("idle", 1.0f, true);
        base = animator->AddLayer("Base Layer");
        animator->AddState(base, "Open", {open});
        animator->AddState(base, "Idle", {idle});
        animator->AddState(base, "Close", {}, 0.25f);
        animator->AddTransition(base, "Open", "Idle");
        animator->AddTransition(base, "", "Close", "close");
    }
    EngineFixture fx;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    AnimationClip* open = nullptr;
    AnimationClip* idle = nullptr;
    int base = 0;
};

TEST_F(EngineAnimatorTest, TimeAdvancesInTheFrameLoopAndEndOfStateTransitionsFollow) {
    auto state = animator->GetCurrentAnimatorStateInfo(base);
    EXPECT_TRUE(state.IsName("Open"));
    EXPECT_FLOAT_EQ(state.normalizedTime, 0.0f);
    ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(base).size(), 1u);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(base)[0].clip, open);

    fx.Frames(15, 1.0 / 60.0); // a quarter of a second of the half-second clip
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 0.5f, 1e-3);
    fx.Frames(16, 1.0 / 60.0);
    state = animator->GetCurrentAnimatorStateInfo(base);
    EXPECT_TRUE(state.IsName("Idle"));
    EXPECT_TRUE(state.loop);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(base)[0].clip, idle);

    // A looping state runs on past 1.
    fx.Frames(90, 1.0 / 60.0);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 1.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Idle"));
}

TEST_F(EngineAnimatorTest, TriggersSwitchStatesOnceAndInactiveAnimatorsStandStill) {
    animator->SetTrigger("close");
    EXPECT_TRUE(animator->GetTrigger("close"));
    fx.Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Close"));
    EXPECT_FALSE(animator->GetTrigger("close"));

    animator->SetNormalizedTime(base, 0.2f);
    go->SetActive(false);
    fx.Frames(5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 0.2f);
    go->SetActive(true);
    animator->SetEnabled(false);
    fx.Frames(5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 0.2f);
    animator->SetEnabled(true);
    fx.Frame(0.05);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 0.4f, 1e-4);

    animator->SetBool("visible", true);
    animator->SetFloat("blend", 0.5f);
    animator->SetInteger("step", 3);
    EXPECT_TRUE(animator->GetBool("visible"));
    EXPECT_FLOAT_EQ(animator->GetFloat("blend"), 0.5f);
    EXPECT_EQ(animator->GetInteger("step"), 3);
    EXPECT_FALSE(animator->GetBool("unknown"));
}

TEST_F(EngineAnimatorTest, BadLayersAndStatesAreReportedNotFatal) {
    auto info = animator->GetCurrentAnimatorStateInfo(3);
    EXPECT_EQ(info.name, "");
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Invalid Layer Index '3'"));
    std::vector<AnimatorClipInfo> clips{{open, 1}};
    animator->GetCurrentAnimatorClipInfo(-1, clips);
    EXPECT_TRUE(clips.empty());
    animator->Play("Nowhere", base);
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "State could not be found: Nowhere"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Open"));

    int empty = animator->AddLayer("Empty");
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Empty"), empty);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(empty).normalizedTime, 1.0f);

    int events = 0;
    animator->animationEvent += [&](const std::string& name) { events += name == "hit"; };
    animator->FireEvent("hit");
    EXPECT_EQ(events, 1);
}

} // namespace
