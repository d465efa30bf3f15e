/*
 * Checks that leaving an animator state hides the configured view, first with an animation and
 * then at once. The frame counts fit a step of 1/60 s, so a 0.25 s state lasts about 15 frames.
 */
#include "sdk/Scripts/Helper/Components/AnimatorBehaviours.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "sdk/Scripts/UI/UIControllerTestSupport.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Helper::Components::HideViewBehaviour;
using VantorSDK::Scripts::UI::UIController;
using VantorSDK::Scripts::UI::testing::UIControllerTest;
using platform::navigation::View;

namespace {

TEST_F(UIControllerTest, AHideViewStateHidesItsViewWithItsAnimationWhenLeft) {
    auto* animator = engine::GameObject::Create("Screen")->AddComponent<engine::Animator>();
    const int layer = animator->AddLayer("Base Layer");
    animator->AddState(layer, "Leaving", {}, 0.25f);
    animator->AddState(layer, "Gone", {}, 0.25f);
    // The behaviour acts on exit, so the state needs somewhere to go once its time is up.
    animator->AddTransition(layer, "Leaving", "Gone");
    auto* hide = animator->AddStateBehaviour<HideViewBehaviour>(layer, "Leaving");
    hide->viewToHide = UIController::View::Account;
    hide->hideAnimation = UIController::HideAnimation::ToRight; // 0.75 s

    View* account = controller->Account.Get();
    fx.Frames(14); // within the state
    EXPECT_TRUE(account->IsVisible());
    fx.Frames(2); // 0.25 s: the state is left
    EXPECT_TRUE(account->IsHiding());
    ASSERT_TRUE(account->hideAnimation);
    EXPECT_EQ(account->hideAnimation->name, "ToRight");
    EXPECT_TRUE(account->deactivateGameObjectWhenHidden);
    // The animation's 0.75 s take 45 frames; one more lets the view finish and its object switch
    // off.
    fx.Frames(46);
    EXPECT_TRUE(account->IsHidden());
    EXPECT_FALSE(account->gameObject()->activeSelf());

    // Instantly, keeping the object on.
    hide->viewToHide = UIController::View::CashOut;
    // The behaviour reads its fields when the state is left, so the same instance can be set up
    // again for a second run.
    hide->hideInstantly = true;
    hide->disableObjectWhenHidden = false;
    animator->Play("Leaving");
    // Past the 15 frames of the replayed state, yet far too few for a 0.75 s animation, so the
    // view must have been hidden instantly.
    fx.Frames(17);
    EXPECT_TRUE(controller->CashOut->IsHidden());
    EXPECT_TRUE(controller->CashOut->gameObject()->activeSelf());
}

} // namespace
