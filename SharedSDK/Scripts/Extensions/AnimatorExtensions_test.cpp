/*
 * Checks the playing queries and the wait for animations on an animator whose normalized times are
 * mostly set by hand, so the results hang on known values and not on elapsed time. SetUp leaves
 * the layers that have states idle, and a test makes a layer play by giving it a time below 1. The
 * wait is driven in two ways: by a routine started on Host, which shows the frame it resumes in,
 * and by calling keepWaiting() directly. The last test lets frames move a state to its end.
 */
#include "SharedSDK/Scripts/Extensions/AnimatorExtensions.h"

#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitWhileAnimating.h"
#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using namespace SharedSDK::Scripts::Extensions;
using SharedSDK::Scripts::Extensions::YieldInstructions::WaitWhileAnimating;
using engine::AnimationClip;
using engine::Animator;
using engine::GameObject;

namespace {

class Host : public engine::Component {};

// Takes the shared_ptr by value, so the routine's frame keeps the wait alive while suspended; the
// int behind resumedAtFrame must outlive the routine.
engine::Routine WaitThenMark(std::shared_ptr<WaitWhileAnimating> wait, int* resumedAtFrame) {
    co_yield wait;
    *resumedAtFrame = static_cast<int>(engine::Time::frameCount());
}

class AnimatorExtensionsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        go = GameObject::Create("window");
        host = go->AddComponent<Host>();
        animator = go->AddComponent<Animator>();
        clip = AnimationClip::Create("open", 0.0f); // time set by hand
        other = AnimationClip::Create("other", 0.0f);
        // Fills the indices 0 to 31, one for each mask bit, so the next layer added gets index 32.
        for (int i = 0; i < 32; ++i) animator->AddLayer("layer " + std::to_string(i));
        animator->AddState(0, "Open", {clip});
        animator->AddState(1, "Other", {other});
        animator->AddState(31, "Top", {clip});
        animator->SetNormalizedTime(0, 2.0f); // everything idle to begin with
        animator->SetNormalizedTime(1, 2.0f);
        animator->SetNormalizedTime(31, 2.0f);
    }
    GameObject* go = nullptr;
    Host* host = nullptr;
    Animator* animator = nullptr;
    AnimationClip* clip = nullptr;
    AnimationClip* other = nullptr;
};

TEST_F(AnimatorExtensionsTest, PlayingMeansTheFirstPassOfTheCurrentState) {
    EXPECT_FALSE(AnimatorExtensions::IsPlaying(nullptr, 0));
    EXPECT_FALSE(AnimatorExtensions::IsPlayingAny(nullptr));
    EXPECT_FALSE(AnimatorExtensions::IsPlayingAny(animator)); // layers without states count as done
    animator->SetNormalizedTime(1, 0.5f);
    EXPECT_TRUE(AnimatorExtensions::IsPlaying(animator, 1));
    EXPECT_FALSE(AnimatorExtensions::IsPlaying(animator, 0)); // a loop past 1 is not playing
    EXPECT_TRUE(AnimatorExtensions::IsPlayingAny(animator));

    struct Case {
        const AnimationClip* clip;
        std::int32_t mask;
        bool expected;
    };
    // Layer 0 still stands at 2.0, yet the first case expects true: a clip counts while its state
    // is current, even after the first pass.
    const Case cases[] = {
        {clip, -1, true},          // layer 0
        {clip, 0, false},          // nothing watched
        {clip, 1 << 1, false},     // layer 1 plays the other clip
        {other, 1 << 1, true},
        {clip, std::int32_t(1u << 31), false}, // layer 31 is never examined
        {nullptr, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnimatorExtensions::IsPlayingClip(animator, c.clip, c.mask), c.expected) << c.mask;
    // Without layer 0 the clip plays only on layer 31, which never counts.
    EXPECT_FALSE(AnimatorExtensions::IsPlayingClip(animator, clip, ~1));
    EXPECT_FALSE(AnimatorExtensions::IsPlayingClip(nullptr, clip, -1));
}

TEST_F(AnimatorExtensionsTest, TheWaitKeepsOneFrameWhenAskedAndFinishesOnce) {
    int finished = 0;
    auto idleWait = std::make_shared<WaitWhileAnimating>(animator, -1, true, [&] { ++finished; });
    int resumed = -1;
    fx.Frame();
    int startFrame = static_cast<int>(engine::Time::frameCount());
    // Runs up to the co_yield at once and stops there; the layers are idle, so what holds it is
    // the true flag alone.
    host->StartCoroutine(WaitThenMark(idleWait, &resumed));
    EXPECT_EQ(resumed, -1);
    fx.Frame();
    EXPECT_EQ(resumed, startFrame + 1); // exactly one frame
    EXPECT_EQ(finished, 1);
    // Asking a finished wait again must not call the callback a second time.
    EXPECT_FALSE(idleWait->keepWaiting());
    EXPECT_EQ(finished, 1);

    // Without the extra frame an idle animator lets the routine go on at once.
    auto quick = std::make_shared<WaitWhileAnimating>(animator, -1, false);
    int resumedQuick = -1;
    host->StartCoroutine(WaitThenMark(quick, &resumedQuick));
    // No frame has run since the first routine resumed, so the same count shows that this one went
    // through inside StartCoroutine.
    EXPECT_EQ(resumedQuick, startFrame + 1);
}

TEST_F(AnimatorExtensionsTest, TheWaitFollowsMaskedLayersAndEndsWhenTheObjectGoesInactive) {
    animator->SetNormalizedTime(1, 0.2f);
    auto unwatched = std::make_shared<WaitWhileAnimating>(animator, 1 << 0, false);
    EXPECT_FALSE(unwatched->keepWaiting());
    auto watched = std::make_shared<WaitWhileAnimating>(animator, 1 << 1, false);
    EXPECT_TRUE(watched->keepWaiting());
    // Exactly 1.0 is the boundary: the first pass is over, and the wait ends.
    animator->SetNormalizedTime(1, 1.0f);
    EXPECT_FALSE(watched->keepWaiting());

    animator->SetNormalizedTime(1, 0.2f);
    auto endsOnDeactivate = std::make_shared<WaitWhileAnimating>(animator, -1, false);
    EXPECT_TRUE(endsOnDeactivate->keepWaiting());
    // The time stays at 0.2, so the wait can end here through the deactivation alone.
    go->SetActive(false);
    EXPECT_FALSE(endsOnDeactivate->keepWaiting());

    auto missing = std::make_shared<WaitWhileAnimating>(nullptr, -1, false);
    EXPECT_FALSE(missing->keepWaiting());
}

TEST_F(AnimatorExtensionsTest, WaitForAnimationAsyncEndsWhenTheAnimationHasPlayed) {
    // A real half-second state that the animator pass advances, on layer 32: bit 0 watches it (and the
    // idle layer 0), since bit indices wrap at 32.
    int layer = animator->AddLayer("timed");
    ASSERT_EQ(layer, 32);
    animator->AddState(layer, "Fade", {}, 0.5f);
    auto task = AnimatorExtensions::WaitForAnimationAsync(animator, 1 << 0, false);
    EXPECT_FALSE(task.IsCompleted());
    // 20 frames of 1/60 s make about 0.33 s, two thirds of the 0.5 s state; it needs about ten
    // more, and the limit of 30 below leaves slack.
    fx.Frames(20, 1.0 / 60.0);
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(fx.RunUntil([&] { return task.IsCompleted(); }, 30, 1.0 / 60.0));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(layer).normalizedTime, 1.0f);
}

} // namespace
