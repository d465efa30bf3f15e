/*
 * Drives a UIController on a booted engine and checks both what it sends out and what it stores.
 * The first test follows navigation: a call goes in, a game event message comes out and the
 * current view changes. The second follows settings: a slide preset chosen by enum ends up on the
 * matching view object, with a log line as its trace. Both start from the fixture's state, with
 * the views assigned and an empty message record.
 */
#include "sdk/Scripts/UI/UIController.h"

#include "engine/GameObject.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/UI/UIControllerTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using VantorSDK::Scripts::UI::UIController;
using VantorSDK::Scripts::UI::testing::UIControllerTest;
using platform::navigation::GameEventMessages;
using platform::navigation::View;

namespace {

TEST_F(UIControllerTest, EachWaySendsItsMessageAndRecordsTheView) {
    struct Case {
        void (*go)(UIController&);
        const char* message;
        UIController::View view;
    };
    // The dashboard is the starting view, so it comes last: only after the other cases does going
    // there change anything that can be checked.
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
        // The whole record is compared, not just its last entry, so a call that sent two messages
        // or none fails here: after the second case it must be exactly cashout, account.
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
    // Neither call has a view to act on; the test goes on only if both return without throwing.
    controller->ChangeHideAnimation(bad, UIController::HideAnimation::ToLeft);
    controller->DisableObjectWhenHidden(bad, true);
    EXPECT_EQ(controller->GetUIView(UIController::View::Verification), controller->Verification.Get());

    // The object has to start active: the first toggle turns it off and the second brings it back.
    auto* object = controller->CashOut->gameObject();
    UIController::ToggleObject(object);
    EXPECT_FALSE(object->activeSelf());
    UIController::ToggleObject(object);
    EXPECT_TRUE(object->activeSelf());
}

} // namespace
