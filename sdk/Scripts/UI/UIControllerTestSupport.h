#pragma once
// Test support: a booted engine with the view controller, its views and the slide presets.
#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "platform/navigation/AnimationPresets.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/UI/UIController.h"

namespace VantorSDK::Scripts::UI::testing {

// Each preset has its own length, so that a loaded one can be told apart: 0.125 s (FromLeft) to 1 s
// (ToBottom), in steps of 0.125 s.
class UIControllerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        const char* names[] = {"FromLeft", "FromRight", "FromTop", "FromBottom", "ToLeft", "ToRight", "ToTop", "ToBottom"};
        float duration = 0.125f;
        for (const char* name : names) {
            platform::navigation::AnimationPresets::Register({UIController::kSLIDE_PRESET_CATEGORY, name, duration});
            duration += 0.125f;
        }
        controller = engine::GameObject::Create("UI")->AddComponent<UIController>();
        controller->Dashboard = MakeView("Dashboard");
        controller->Background = MakeView("Background");
        controller->Account = MakeView("Account");
        controller->Auth = MakeView("Auth");
        controller->Verification = MakeView("Verification");
        controller->CashOut = MakeView("CashOut");
        platform::navigation::GameEventMessages::ClearRecord();
    }
    static platform::navigation::View* MakeView(const char* name) {
        auto* view = engine::GameObject::Create(name)->AddComponent<platform::navigation::View>();
        view->category = "Vantor";
        view->viewName = name;
        return view;
    }
    UIController* controller = nullptr;
};

} // namespace VantorSDK::Scripts::UI::testing
