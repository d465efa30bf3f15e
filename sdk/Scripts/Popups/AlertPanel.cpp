#include "sdk/Scripts/Popups/AlertPanel.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::Popups {

namespace {
void PlayIfPresent(UI::SoundEffects::AudioClip UI::SoundEffects::*clip) {
    if (auto* sounds = UI::SoundEffects::Instance()) sounds->PlaySound(sounds->*clip);
}
} // namespace

AlertPanel* AlertPanel::Instance() {
    if (alertPanel) return alertPanel.Get();
    auto* panel = engine::Object::FindObjectOfType<AlertPanel>();
    if (!panel) panel = engine::GameObject::Create("Alert")->AddComponent<AlertPanel>();
    engine::Object::DontDestroyOnLoad(panel->gameObject());
    alertPanel = panel;
    return panel;
}

void AlertPanel::Show(std::shared_ptr<Alert> alert) {
    engine::Console::Log("AlertPanel.Show()");
    _currentAlert = std::move(alert);
    PlayIfPresent(&UI::SoundEffects::uiAlert);
}

void AlertPanel::Dismiss() {
    auto dismissed = std::move(_currentAlert);
    _currentAlert.reset();
    if (dismissed && dismissed->OnDismiss) dismissed->OnDismiss();
    if (onDismiss) {
        auto action = onDismiss;
        action();
    }
}

void AlertPanel::ClickPositiveButton() { Click(_currentAlert ? _currentAlert->PositiveButton : std::nullopt); }

void AlertPanel::ClickNegativeButton() { Click(_currentAlert ? _currentAlert->NegativeButton : std::nullopt); }

void AlertPanel::Click(const std::optional<Alert::AlertButton>& button) {
    if (!button) return;
    // The listeners in their order: the caller's handler, the click sound, the dismissal.
    auto copy = *button;
    if (copy.Handler) copy.Handler();
    PlayIfPresent(&UI::SoundEffects::uiButton1);
    if (copy.DismissOnClick) Dismiss();
}

void AlertPanel::ResetStatics() { alertPanel.Reset(); }

ENGINE_STARTUP_HOOK(engine::StartupPhase::SubsystemRegistration, "AlertPanel reset", [] { AlertPanel::ResetStatics(); });

} // namespace VantorSDK::Scripts::Popups
