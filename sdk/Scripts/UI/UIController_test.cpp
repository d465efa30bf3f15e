#include "sdk/Scripts/UI/UIController.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "platform/navigation/AnimationPresets.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Helper/Components/AnimatorBehaviours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using VantorSDK::Scripts::UI::UIController;
using VantorSDK::Scripts::Helper::Components::HideViewBehaviour;
using platform::navigation::AnimationPresets;
using platform::navigation::GameEventMessages;
using platform::navigation::View;

namespace {

class UIControllerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        // The slide presets, each with its own length so that a loaded one can be told apart.
        const char* names[] = {"FromLeft", "FromRight", "FromTop", "FromBottom", "ToLeft", "ToRight", "ToTop", "ToBottom"};
        float duration = 0.125f;
        for (const char* name : names) {
            AnimationPresets::Register({UIController::kSLIDE_PRESET_CATEGORY, name, duration});
            duration += 0.125f;
        }
        controller = engine::GameObject::Create("UI")->AddComponent<UIController>();
        controller->Dashboard = MakeView("Dashboard");
        controller->Background = MakeView("Background");
        controller->Account = MakeView("Account");
        controller->Auth = MakeView("Auth");
        controller->Verification = MakeView("Verification");
        controller->CashOut = MakeView("CashOut");
        GameEventMessages::ClearRecord();
    }
    static View* MakeView(const char* name) {
        auto* view = engine::GameObject::Create(name)->AddComponent<View>();
        view->category = "Vantor";
        view->viewName = name;
        return view;
    }
    UIController* controller = nullptr;
};

TEST_F(UIControllerTest, EachWaySendsItsMessageAndRecordsTheView) {
    struct Case {
        void (*go)(UIController&);
        const char* message;
        UIController::View view;
    };
    const Case cases[] = {{[](UIController& ui) { ui.ToCashOut(); }, "cashout", UIController::View::CashOut},
                          {[](UIController& ui) { ui.ToSettings(); }, "account", UIController::View::Account},
                          {[](UIController& ui) { ui.ToAuth(); }, "auth", UIController::View::Auth},
                          {[](UIController& ui) { ui.ToDashboard(); }, "dashboard", UIController::View::Dashboard}};
    EXPECT_TRUE(controller->IsViewingDashboard());
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        c.go(*controller);
        expected.push_back(c.message);
        EXPECT_EQ(GameEventMessages::SentNames(), expected);
        EXPECT_EQ(controller->GetCurrentView(), c.view);
        EXPECT_EQ(controller->IsViewingDashboard(), c.view == UIController::View::Dashboard);
    }
}

TEST_F(UIControllerTest, SlidePresetsGoToTheViewAndTheDashboardsAlsoToTheBackground) {
    controller->ChangeShowAnimation(UIController::View::Auth, UIController::ShowAnimation::FromRight);
    ASSERT_TRUE(controller->Auth->showAnimation);
    EXPECT_EQ(controller->Auth->showAnimation->name, "FromRight");
    EXPECT_FALSE(controller->Background->showAnimation);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "UIController: Change Auth to show FromRight"));

    controller->ChangeShowAnimation(UIController::View::Dashboard, UIController::ShowAnimation::FromTop);
    controller->ChangeHideAnimation(UIController::View::Dashboard, UIController::HideAnimation::ToBottom);
    for (View* view : {controller->Dashboard.Get(), controller->Background.Get()}) {
        SCOPED_TRACE(view->viewName);
        ASSERT_TRUE(view->showAnimation && view->hideAnimation);
        EXPECT_EQ(view->showAnimation->name, "FromTop");
        EXPECT_EQ(view->hideAnimation->name, "ToBottom");
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "UIController: Change Dashboard to hide ToBottom"));

    // Not a view: an error naming the value, nothing changed.
    const auto bad = static_cast<UIController::View>(9);
    EXPECT_EQ(controller->GetUIView(bad), nullptr);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "UIController: The following view is not valid: 9"));
    controller->ChangeHideAnimation(bad, UIController::HideAnimation::ToLeft);
    controller->DisableObjectWhenHidden(bad, true);
    EXPECT_EQ(controller->GetUIView(UIController::View::Verification), controller->Verification.Get());

    auto* object = controller->CashOut->gameObject();
    UIController::ToggleObject(object);
    EXPECT_FALSE(object->activeSelf());
    UIController::ToggleObject(object);
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(UIControllerTest, AHideViewStateHidesItsViewWithItsAnimationWhenLeft) {
    auto* animator = engine::GameObject::Create("Screen")->AddComponent<engine::Animator>();
    const int layer = animator->AddLayer("Base Layer");
    animator->AddState(layer, "Leaving", {}, 0.25f);
    animator->AddState(layer, "Gone", {}, 0.25f);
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
    fx.Frames(46);
    EXPECT_TRUE(account->IsHidden());
    EXPECT_FALSE(account->gameObject()->activeSelf());

    // Instantly, keeping the object on.
    hide->viewToHide = UIController::View::CashOut;
    hide->hideInstantly = true;
    hide->disableObjectWhenHidden = false;
    animator->Play("Leaving");
    fx.Frames(17);
    EXPECT_TRUE(controller->CashOut->IsHidden());
    EXPECT_TRUE(controller->CashOut->gameObject()->activeSelf());
}

} // namespace
