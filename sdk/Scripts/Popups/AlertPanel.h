#pragma once
// The one alert panel of the run, the alert queue's display (found and kept as AlertDisplay says). It
// shows one alert at a time with up to two buttons, plays the interface sounds, and pauses a running
// level in the "game" scene while it shows (resumed on dismissal).
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/General/AlertDisplay.h"

#include <functional>
#include <memory>
#include <optional>

namespace VantorSDK::Scripts::Popups {

class AlertPanel : public AlertDisplay {
public:
    // Editor-set parts of the panel.
    engine::Ref<engine::Button> positiveButton;
    engine::Ref<engine::Button> negativeButton;
    engine::Ref<engine::TextLabel> titleText;
    engine::Ref<engine::TextLabel> messageText;
    engine::Ref<engine::GameObject> alertPanelObject; // the visible panel

    // The run's alert display when it is this panel.
    static AlertPanel* Instance();

    void Show(std::shared_ptr<Alert> alert) override;
    // Hides the panel, runs the alert's dismiss callback, resumes a level it paused, then onDismiss.
    void Dismiss() override;
    // Hides the button without an alert button; otherwise shows it with the title on its label and its
    // click listeners in order: the handler (or Noop), the click sound, the dismissal when asked.
    void SetupButton(engine::Button* button, const std::optional<Alert::AlertButton>& alertButton);

    // The listener of a button without a handler.
    static void Noop() {}

    const std::shared_ptr<Alert>& CurrentAlert() const { return _currentAlert; }
    bool IsShowing() const { return _currentAlert != nullptr; }

private:
    std::shared_ptr<Alert> _currentAlert;
    bool _pausedGame = false; // the alert on screen paused a running level
};

} // namespace VantorSDK::Scripts::Popups

RT_TYPE_NAME(VantorSDK::Scripts::Popups::AlertPanel, "VantorSDK.Scripts.Popups.AlertPanel")
