#include "app/scenes/SplashScene.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "platform/perfmonitor/PerformanceMonitor.h"
#include "sdk/Scripts/Helper/Components/OpenGraphyInTestScenarios.h"
#include "sdk/Scripts/TestLab/TestLoops.h"
#include "sdk/Scripts/UI/SplashHandler.h"
#include "sdk/Scripts/General/LoadingAnimation.h"

namespace app::scenes {

using VantorSDK::Scripts::UI::SplashHandler;
using VantorSDK::Scripts::Verification::LoadingAnimation;

namespace {
constexpr const char* kPopupName = "Terms Popup";
constexpr const char* kAgreeName = "Agree Button";

engine::TextLabel* Label(const char* name, engine::Transform* parent, const char* text) {
    auto* label = engine::GameObject::CreateUI(name, parent)->AddComponent<engine::TextLabel>();
    label->SetText(text);
    return label;
}
} // namespace

void BuildSplash() {
    // The test-lab launcher comes first: it publishes whether this is a test run before any other wake
    // (the splash controller's among them) reads it.
    engine::GameObject::Create("Test Loops")->AddComponent<VantorSDK::Scripts::TestScenarios::TestLoops>();
    // The performance monitor stays hidden unless this is a test run; it lives for the whole run.
    auto* monitor = engine::GameObject::Create("Performance Monitor");
    monitor->SetActive(false);
    monitor->AddComponent<platform::perfmonitor::PerformanceMonitor>();
    engine::Object::DontDestroyOnLoad(monitor);
    auto* monitorSwitch = engine::GameObject::Create("Performance Monitor Switch")
                              ->AddComponent<VantorSDK::Scripts::Helper::Components::OpenGraphyInTestScenarios>();
    monitorSwitch->graphyContainer = engine::Ref<engine::GameObject>(monitor);
    // The animation: idle until the controller sets "Splash", then one clip whose last moment reports
    // the end through the relay on the same object.
    auto* animated = engine::GameObject::Create("Splash Animation");
    animated->AddComponent<LoadingAnimation>();
    auto* animator = animated->AddComponent<engine::Animator>();
    auto* clip = engine::AnimationClip::Create("Splash", kSplashSeconds);
    clip->AddEvent({kSplashSeconds, "SplashAnimationDone"});
    const int layer = animator->AddLayer("Base Layer");
    animator->AddState(layer, "Idle", {}, 0.0f);
    animator->AddState(layer, "Splash", {clip});
    animator->AddTransition(layer, "Idle", "Splash", "Splash");

    auto* popup = engine::GameObject::CreateUI(kPopupName);
    Label("Title", popup->transform(), "Terms of Service");
    Label("Body", popup->transform(),
          "Before you play, please agree to our Terms of Service and Privacy Policy.");
    auto* agree = engine::GameObject::CreateUI(kAgreeName, popup->transform())->AddComponent<engine::Button>();
    Label("Label", agree->transform(), "I Agree");

    auto* splash = engine::GameObject::Create("Splash")->AddComponent<SplashHandler>();
    splash->TermsPopup = engine::Ref<engine::GameObject>(popup);
    splash->SplashAnimator = engine::Ref<engine::Animator>(animator);
    agree->onClick += rt::Delegate<>([handler = engine::Ref<SplashHandler>(splash)] {
        if (handler) handler->OnAgreeButtonPressed();
    });
    popup->SetActive(false);
}

engine::GameObject* ShowingTermsPopup() { return engine::GameObject::Find(kPopupName); }

bool PressTermsAgree() {
    auto* popup = ShowingTermsPopup();
    auto* agree = popup ? popup->transform()->Find(kAgreeName) : nullptr;
    auto* button = agree ? agree->gameObject()->GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
}

} // namespace app::scenes
