#pragma once
// The alert queue: shows alerts one at a time, oldest first, in the single alert panel (AlertDisplay).
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/General/Singleton.h"

#include <deque>
#include <memory>

namespace VantorSDK::Scripts::Popups {

class AlertDisplay;

class AlertManager : public General::Singleton<AlertManager> {
public:
    void Show(std::shared_ptr<Alert> alert);
    void Dismiss(const std::shared_ptr<Alert>& alert);

    const std::deque<std::shared_ptr<Alert>>& Queue() const { return queue; }
    const std::shared_ptr<Alert>& CurrentAlert() const { return currentAlert; }

private:
    void ShowNext();
    void OnDismiss();

    std::deque<std::shared_ptr<Alert>> queue;
    std::shared_ptr<Alert> currentAlert;
    engine::Ref<AlertDisplay> alertPanel;
};

} // namespace VantorSDK::Scripts::Popups

RT_TYPE_NAME(VantorSDK::Scripts::Popups::AlertManager, "VantorSDK.Scripts.Popups.AlertManager")
