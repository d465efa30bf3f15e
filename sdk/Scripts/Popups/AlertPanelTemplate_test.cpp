/*
 * Checks the real template with taps at screen points, so that layout, raycasting and button
 * listeners are tested together and not only the panel's code. SetUp registers the templates
 * between Create and Boot and gives both scenes an event system. The test shows one alert in the
 * first scene, changes scene and shows another, expecting the same panel to serve both.
 */
#include "sdk/Scripts/Popups/AlertPanelTemplate.h"

#include "sdk/Registration.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Popups/AlertPanel.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Popups::Alert;
using VantorSDK::Scripts::Popups::AlertPanel;

namespace {

class AlertTemplateTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Create();
        VantorSDK::RegisterTemplates();
        // This scene makes its own EventSystem so that taps still work after the change from
        // "splash".
        engine::SceneManager::RegisterScene("dashboard", [](engine::Scene) {
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        });
        fx.Boot([](engine::Scene) { engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>(); },
                "splash");
    }
    // A tap through the engine's input, as a player's finger.
    void Tap(engine::Vector2 screenPoint) {
        // The tap is only queued here; the frames that follow let the engine deliver it to the
        // button.
        engine::Input::QueueTap(screenPoint);
        fx.Frames(3);
    }
};

// On the 1080 × 1920 screen the window is centred; its two buttons sit below the message.
constexpr engine::Vector2 kPositive{340, 710};
// Screen centre plus the button's offset in the template, with y counted from the bottom: 540 +
// 200 = 740 and 960 - 250 = 710. The positive button uses 540 - 200 = 340.
constexpr engine::Vector2 kNegative{740, 710};
// The window is 720 high, so its lower edge is at 960 - 360 = 600; y 100 is well below it.
constexpr engine::Vector2 kBackdrop{540, 100};

} // namespace

TEST_F(AlertTemplateTest, ThePanelIsMadeOnceFromTheTemplateAndTappedThroughTheEngine) {
    std::vector<std::string> trace;
    auto first = std::make_shared<Alert>("Leave Game?", "Your progress will be lost.", true);
    first->SetPositiveButton("Leave", [&] { trace.push_back("leave"); }, true)
        .SetNegativeButton("Stay", [&] { trace.push_back("stay"); }, true);
    first->Show();
    auto* panel = AlertPanel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject()->name(), "Alert(Clone)");
    EXPECT_EQ(panel->gameObject()->scene().name(), engine::SceneManager::kPersistentSceneName);
    EXPECT_TRUE(panel->alertPanelObject->activeInHierarchy());
    EXPECT_EQ(panel->titleText->text(), "Leave Game?");
    EXPECT_EQ(panel->messageText->text(), "Your progress will be lost.");
    EXPECT_EQ(panel->positiveButton->GetComponentInChildren<engine::TextLabel>()->text(), "Leave");
    EXPECT_EQ(panel->negativeButton->GetComponentInChildren<engine::TextLabel>()->text(), "Stay");

    Tap(kBackdrop); // the backdrop takes the tap: a cancelable alert still closes only by its buttons
    EXPECT_EQ(panel->CurrentAlert(), first);
    Tap(kNegative);
    EXPECT_EQ(trace, std::vector<std::string>{"stay"});
    EXPECT_FALSE(panel->alertPanelObject->activeInHierarchy());

    engine::SceneManager::LoadScene("dashboard");
    fx.Frames(2);
    auto second = Alert::SomethingWentWrong([&] { trace.push_back("okay"); });
    second->Show();
    EXPECT_EQ(AlertPanel::Instance(), panel);
    EXPECT_EQ(engine::Object::FindObjectsOfType<AlertPanel>(true).size(), 1u);
    EXPECT_FALSE(panel->negativeButton->gameObject()->activeSelf());
    Tap(kNegative); // hidden: nothing there but the window
    EXPECT_EQ(panel->CurrentAlert(), second);
    Tap(kPositive);
    EXPECT_EQ(trace, (std::vector<std::string>{"stay", "okay"}));
    EXPECT_FALSE(panel->IsShowing());
}
