#include "sdk/Scripts/Popups/AlertManager.h"

#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Popups/AlertPanel.h"
#include "sdk/Scripts/UI/SoundEffects.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::Popups;
using engine::LogType;

TEST(AlertManagerTest, AlertsShowOneAtATimeInArrivalOrder) {
    engine::testing::EngineFixture fx;
    fx.Boot([](engine::Scene) {
        auto* sounds = engine::GameObject::Create("Sounds")->AddComponent<VantorSDK::Scripts::UI::SoundEffects>();
        sounds->uiButton1 = "click";
        sounds->uiAlert = "alert";
    });
    std::vector<std::string> trace;
    auto first = Alert::SomethingWentWrong([&] { trace.push_back("okay"); });
    first->SetOnDismiss([&] { trace.push_back("first dismissed"); });
    auto second = std::make_shared<Alert>("Second", "Body", false);
    second->SetNegativeButton("Close", nullptr, true).SetOnDismiss([&] { trace.push_back("second dismissed"); });
    auto third = std::make_shared<Alert>("Third", "Body", true);
    third->SetOnDismiss([&] { trace.push_back("third dismissed"); });

    first->Show();
    second->Show();
    third->Show();
    auto* panel = AlertPanel::Instance();
    EXPECT_EQ(panel->CurrentAlert(), first);
    EXPECT_EQ(first->Title, "Oops!");
    EXPECT_EQ(first->Message, "Something went wrong. Please try again later.");
    EXPECT_EQ(first->PositiveButton->Title, "Okay");
    EXPECT_TRUE(fx.HasLine(LogType::Log, "AlertManager.ShowNext(): 1 alerts in queue"));

    third->Dismiss(); // queued: taken out at once, its callback runs
    EXPECT_EQ(trace, std::vector<std::string>{"third dismissed"});
    EXPECT_EQ(panel->CurrentAlert(), first);

    panel->ClickPositiveButton(); // handler, then the dismissal, then the next alert
    EXPECT_EQ(trace, (std::vector<std::string>{"third dismissed", "okay", "first dismissed"}));
    EXPECT_EQ(panel->CurrentAlert(), second);
    panel->ClickPositiveButton(); // hidden: nothing
    EXPECT_EQ(panel->CurrentAlert(), second);
    panel->ClickNegativeButton(); // no handler: the tap only dismisses
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_EQ(trace.back(), "second dismissed");
    EXPECT_EQ(VantorSDK::Scripts::UI::SoundEffects::Instance()->PlayedClips(),
              (std::vector<std::string>{"alert", "click", "alert", "click"}));
    third->Dismiss(); // gone already: nothing
    EXPECT_EQ(trace.size(), 4u);
}
