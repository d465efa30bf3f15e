#pragma once
// The one alert panel of the run, persistent across scenes. The engine has no UI buttons yet, so the
// panel's two buttons are its ClickPositiveButton and ClickNegativeButton: each runs what the button's
// click listeners run (the handler, the click sound, the dismissal when the button says so).
#include "runtime/TypeName.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "sdk/Scripts/Popups/Alert.h"

#include <functional>
#include <memory>

namespace VantorSDK::Scripts::Popups {

class AlertPanel : public engine::Component {
public:
    // The cached panel, else an active one of the loaded scenes, else a new one; kept across scenes.
    static AlertPanel* Instance();

    void Show(std::shared_ptr<Alert> alert);
    void Dismiss();
    void SetOnDismiss(std::function<void()> action) { onDismiss = std::move(action); }

    // The two buttons; a button the alert does not have is hidden and a click on it does nothing.
    void ClickPositiveButton();
    void ClickNegativeButton();

    const std::shared_ptr<Alert>& CurrentAlert() const { return _currentAlert; }
    bool IsShowing() const { return _currentAlert != nullptr; }

    std::function<void()> onDismiss;

    // Forgets the cached panel (every engine boot).
    static void ResetStatics();

private:
    void Click(const std::optional<Alert::AlertButton>& button);

    std::shared_ptr<Alert> _currentAlert;
    static inline engine::Ref<AlertPanel> alertPanel;
};

} // namespace VantorSDK::Scripts::Popups

RT_TYPE_NAME(VantorSDK::Scripts::Popups::AlertPanel, "VantorSDK.Scripts.Popups.AlertPanel")
