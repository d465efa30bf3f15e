/*
 * Puts one alert at a time on the panel and takes it down again. Show fills in the texts and
 * buttons, plays the alert sound and may pause the level; a click then runs the button's
 * listeners, the last of which may be Dismiss. _pausedGame carries the pause from Show to Dismiss.
 * Dismiss calls onDismiss last, when the old alert is fully wound up, so a new one can be shown
 * from inside that call.
 */
#include "sdk/Scripts/Popups/AlertPanel.h"

#include "engine/Console.h"
#include "engine/SceneManager.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/UI/SoundEffects.h"

#include <utility>

namespace VantorSDK::Scripts::Popups {

namespace {
using Game::PlatformGameManager;
using Game::PlatformGameState;

// Takes a pointer to member, so the clip is read only once the sound service is known to exist;
// without the service nothing plays.
void PlayIfPresent(engine::Ref<engine::AudioClip> UI::SoundEffects::*clip) {
    if (auto* sounds = UI::SoundEffects::Instance()) sounds->PlaySound((sounds->*clip).Get());
}

std::string ActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }
} // namespace

// Null when there is no display and also when the display is of another type.
AlertPanel* AlertPanel::Instance() { return dynamic_cast<AlertPanel*>(AlertDisplay::Instance()); }

void AlertPanel::Show(std::shared_ptr<Alert> alert) {
    engine::Console::Log("AlertPanel.Show()");
    _currentAlert = std::move(alert);
    if (alertPanelObject) alertPanelObject->SetActive(true);
    if (titleText) titleText->SetText(_currentAlert ? _currentAlert->Title : std::string());
    if (messageText) messageText->SetText(_currentAlert ? _currentAlert->Message : std::string());
    SetupButton(positiveButton.Get(), _currentAlert ? _currentAlert->PositiveButton : std::nullopt);
    SetupButton(negativeButton.Get(), _currentAlert ? _currentAlert->NegativeButton : std::nullopt);
    PlayIfPresent(&UI::SoundEffects::uiAlert);
    if (ActiveSceneName() == ::Constants::Scenes::GAME_SCENE) {
        auto* lifecycle = PlatformGameManager::Instance();
        if (lifecycle && lifecycle->GameStatus() == PlatformGameState::Playing) {
            engine::Console::Log("AlertPanel: Pausing the game.");
            _pausedGame = true;
            lifecycle->GamePause();
        }
    }
}

void AlertPanel::SetupButton(engine::Button* button, const std::optional<Alert::AlertButton>& alertButton) {
    if (!button) return;
    // Comes before the early return, so that a hidden button loses the previous alert's listeners
    // too.
    button->onClick.Clear();
    if (!alertButton) {
        button->gameObject()->SetActive(false);
        return;
    }
    button->gameObject()->SetActive(true);
    if (alertButton->Handler) button->onClick += rt::Delegate<>(alertButton->Handler, "Handler");
    else button->onClick += rt::Delegate<>::Static<&AlertPanel::Noop>();
    button->onClick += rt::Delegate<>([] { PlayIfPresent(&UI::SoundEffects::uiButton1); }, "PlayClickSound");
    // The listener tests its Ref first, because the handler runs earlier in the same click and may
    // have destroyed the panel.
    if (alertButton->DismissOnClick)
        button->onClick += rt::Delegate<>(
            [self = engine::Ref<AlertPanel>(this)] {
                if (self) self->Dismiss();
            },
            "Dismiss");
    if (auto* label = button->GetComponentInChildren<engine::TextLabel>(true)) label->SetText(alertButton->Title);
}

void AlertPanel::Dismiss() {
    if (alertPanelObject) alertPanelObject->SetActive(false);
    // Emptied before the callback, so IsShowing is already false inside OnDismiss, while the local
    // pointer keeps the alert alive until the end.
    auto dismissed = std::move(_currentAlert);
    _currentAlert.reset();
    if (dismissed && dismissed->OnDismiss) dismissed->OnDismiss();
    // Pausing raises the pause event without changing the lifecycle state, so the state alone would
    // never let a level paused by this panel run on: the panel also resumes what it paused itself.
    bool pausedHere = std::exchange(_pausedGame, false);
    if (ActiveSceneName().find(::Constants::Scenes::GAME_SCENE) != std::string::npos) {
        auto* lifecycle = PlatformGameManager::Instance();
        if (lifecycle && (pausedHere || lifecycle->GameStatus() == PlatformGameState::Pause)) {
            engine::Console::Log("AlertPanel: Resuming the game.");
            lifecycle->GamePlaying();
        }
    }
    if (onDismiss) {
        auto action = onDismiss; // the action may set a new one
        action();
    }
}

} // namespace VantorSDK::Scripts::Popups
