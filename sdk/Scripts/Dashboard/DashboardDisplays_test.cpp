/*
 * Runs the dashboard's small components in a booted engine and checks what a player would see:
 * formatted points, a fade in real time, clicks and typed text. Input is queued and takes effect
 * when a frame runs, so the tests advance frames between an action and its check.
 */
#include "sdk/Scripts/Dashboard/DashboardDisplays.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::Dashboard;

namespace {

class DashboardDisplaysTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        // A fixed size makes the pointer positions used below land at known places on the canvas.
        engine::Screen::SetResolution(1000, 1000);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
    }
    engine::GameObject* canvas = nullptr;
};

} // namespace

TEST_F(DashboardDisplaysTest, ThePointsDisplayFormatsItsPointsSwitchesItsCoinAndFadesInRealTime) {
    auto* display = engine::GameObject::CreateUI("Points", canvas->transform())->AddComponent<VantorPointsDashboardDisplay>();
    display->pointsText = engine::GameObject::CreateUI("Text", display->transform())->AddComponent<engine::TextLabel>();
    display->VantorCoin = engine::GameObject::CreateUI("Coin", display->transform())->rectTransform();
    display->SetPoints(1234567);
    EXPECT_EQ(display->pointsText->text(), "1 234 567");
    display->SetCoinVisible(false);
    EXPECT_FALSE(display->CoinVisible());
    display->SetCoinVisible(true);
    EXPECT_TRUE(display->CoinVisible());

    // The game's time stands still: the fade runs on real time all the same.
    engine::Time::SetTimeScale(0);
    // Shows that the group found after the fade was added by Fade itself.
    EXPECT_EQ(display->GetComponent<engine::CanvasGroup>(), nullptr);
    int ended = 0;
    display->Fade(0.0f, 1.0f, 0.5f, [&ended] { ++ended; });
    auto* group = display->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // Enough frames to outlast the 0.5 second fade, so both the final alpha and the single
    // completion call can be checked.
    fx.Frames(40);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(ended, 1);
    display->Fade(1.0f, 0.25f, 0.2f, nullptr); // the same canvas group again
    EXPECT_EQ(display->gameObject()->GetComponents<engine::CanvasGroup>().size(), 1u);
    fx.Frames(20);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    // The time scale is global, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1);
}

TEST_F(DashboardDisplaysTest, AClickHandlerFiresOnPressingDownOncePerPressEvenWhenDraggedOff) {
    auto* go = engine::GameObject::CreateUI("Relay", canvas->transform());
    auto* rect = go->rectTransform();
    // Anchors and pivot at the lower left corner make the relay cover x 100 to 300 and y 100 to
    // 200. The press at (150, 150) is therefore inside it and the later move to (900, 900) well
    // outside.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({200, 100});
    rect->SetAnchoredPosition({100, 100});
    // Gives the raycaster a graphic to hit; without one the press would not reach the relay.
    go->AddComponent<engine::Image>();
    auto* relay = go->AddComponent<ClickHandler>();
    int clicks = 0;
    relay->click += rt::Delegate<>([&clicks] { ++clicks; });

    engine::Input::QueuePointerDown({150, 150});
    fx.Frame();
    EXPECT_EQ(clicks, 1); // before the release
    engine::Input::QueuePointerMove({900, 900});
    engine::Input::QueuePointerUp();
    fx.Frames(3);
    EXPECT_EQ(clicks, 1);
    relay->Invoke();
    EXPECT_EQ(clicks, 2);
}

TEST_F(DashboardDisplaysTest, TheKeyboardOpensANumberPadWithItsTextAndKeepsWhatWasEntered) {
    auto* field = engine::GameObject::CreateUI("Field", canvas->transform());
    auto* keyboard = field->AddComponent<Keyboard>();
    keyboard->txt = engine::GameObject::CreateUI("Text", field->transform())->AddComponent<engine::TextLabel>();
    keyboard->text = "12";
    fx.Frame();
    auto open = engine::TouchScreenKeyboard::Current();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->type(), engine::TouchScreenKeyboardType::NumberPad);
    EXPECT_EQ(open->text(), "12");
    // The number pad drops the letter, and the typed text replaces the initial "12", so the
    // submitted result is "42". Until Submit the label stays empty, because the component waits
    // for the status Done.
    open->Type("4a2");
    fx.Frame();
    EXPECT_EQ(keyboard->txt->text(), ""); // not done yet
    open->Submit();
    fx.Frame();
    EXPECT_EQ(keyboard->text, "42");
    EXPECT_EQ(keyboard->txt->text(), "42");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "User input is: 42"));
    EXPECT_EQ(engine::TouchScreenKeyboard::Current(), nullptr);
}
