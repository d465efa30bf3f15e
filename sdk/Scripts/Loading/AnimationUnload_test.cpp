/*
 * Fires animation events by name on an Animator that shares its object with AnimationUnload, and
 * checks the effect on the view and the canvas group. The events go through the registration made
 * in Awake, so a changed event name fails here too.
 */
#include "sdk/Scripts/Loading/AnimationUnload.h"

#include "engine/Animator.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Loading::AnimationUnload;

namespace {
class AnimationUnloadTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot([this](engine::Scene) {
            auto* go = engine::GameObject::CreateUI("Loading Screen");
            view = go->AddComponent<platform::navigation::View>();
            // The half-second fade gives the view a hiding state that lasts beyond the event,
            // which the first test needs to tell an animated hide from an instant one.
            view->hideAnimation = platform::navigation::AnimationPreset{"Vantor", "Fade Out", 0.5f};
            unload = go->AddComponent<AnimationUnload>();
            unload->Loading = view;
            animator = go->AddComponent<engine::Animator>();
        });
    }
    platform::navigation::View* view = nullptr;
    AnimationUnload* unload = nullptr;
    engine::Animator* animator = nullptr;
};
} // namespace

TEST_F(AnimationUnloadTest, TheAnimationHidesTheLoadingViewWithItsHideAnimation) {
    animator->FireEvent("UnloadLoadingScreen");
    EXPECT_TRUE(view->IsHiding()); // animated, not at once
    EXPECT_TRUE(fx.RunUntil([this] { return view->IsHidden(); }, 60));
}

TEST_F(AnimationUnloadTest, RaycastBlockingFollowsTheEventOnlyWithACanvasGroup) {
    animator->FireEvent(engine::AnimationEvent{0, "SetRaycastBlocking"}); // no canvas group: nothing to do
    auto* group = unload->gameObject()->AddComponent<engine::CanvasGroup>();
    unload->_canvasGroup = group;
    // The off event comes first, so the on event after it has to change a value just seen to be
    // false.
    engine::AnimationEvent off{0, "SetRaycastBlocking"};
    off.intParameter = 0;
    animator->FireEvent(off);
    EXPECT_FALSE(group->blocksRaycasts);
    engine::AnimationEvent on{0, "SetRaycastBlocking"};
    on.intParameter = 1;
    animator->FireEvent(on);
    EXPECT_TRUE(group->blocksRaycasts);
}
