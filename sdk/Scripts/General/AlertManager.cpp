/*
 * Feeds waiting alerts to the panel one by one. Show appends and calls ShowNext, which does
 * nothing while alertPanel is set; the panel's dismissal callback reaches OnDismiss, which clears
 * that mark and calls ShowNext again.
 */
#include "sdk/Scripts/General/AlertManager.h"

#include "engine/Console.h"
#include "sdk/Scripts/General/AlertDisplay.h"

#include <algorithm>

namespace VantorSDK::Scripts::Popups {

void AlertManager::Show(std::shared_ptr<Alert> alert) {
    engine::Console::Log("AlertManager.Show()");
    queue.push_back(std::move(alert));
    ShowNext();
}

void AlertManager::ShowNext() {
    engine::Console::Log("AlertManager.ShowNext(): " + std::to_string(queue.size()) + " alerts in queue");
    if (alertPanel) return;
    if (queue.empty()) return;
    auto* panel = AlertDisplay::Instance();
    // A later Show tries again, starting with this older alert.
    if (!panel) return; // nowhere to show it (the panel says why): the alert stays first in the queue
    currentAlert = queue.front();
    queue.pop_front();
    alertPanel = panel;
    // The panel outlives scenes and may outlive this manager, so the callback holds a Ref and
    // checks it.
    panel->SetOnDismiss([self = engine::Ref<AlertManager>(this)] {
        if (self) self->OnDismiss();
    });
    panel->Show(currentAlert);
}

void AlertManager::OnDismiss() {
    engine::Console::Log("AlertManager.OnDismiss()");
    // Both are cleared before ShowNext, which would otherwise take the panel for busy and stop the
    // queue.
    currentAlert.reset();
    alertPanel.Reset();
    ShowNext();
}

void AlertManager::Dismiss(const std::shared_ptr<Alert>& alert) {
    engine::Console::Log("AlertManager.Dismiss()");
    if (alert && alert == currentAlert) {
        // The panel runs the alert's own callback and then OnDismiss above, so neither is called
        // here.
        if (alertPanel) alertPanel->Dismiss();
        return;
    }
    auto it = std::find(queue.begin(), queue.end(), alert);
    if (it == queue.end()) return;
    // This copy keeps the alert alive after erase. The callback comes last, when the queue is
    // consistent again, so it may itself show or dismiss alerts.
    auto removed = *it;
    queue.erase(it);
    if (removed->OnDismiss) removed->OnDismiss();
}

} // namespace VantorSDK::Scripts::Popups
