/*
 * Subscribes to the static StreakWindow::VisibilityChanged event in Awake and passes every change
 * on through the component's own events until OnDestroy unsubscribes.
 */
#include "sdk/Streak/Scripts/UI/Window/StreakWindowVisibilityEventSource.h"

#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

namespace VantorSDK::Streak::Scripts::UI {

void StreakWindowVisibilityEventSource::Awake() {
    StreakWindow::VisibilityChanged += rt::Delegate<bool>::Member<&StreakWindowVisibilityEventSource::OnVisibilityChanged>(this);
}

void StreakWindowVisibilityEventSource::OnDestroy() {
    // The event is static and can outlive this component, so the delegate bound to it has to come
    // off here.
    StreakWindow::VisibilityChanged -= rt::Delegate<bool>::Member<&StreakWindowVisibilityEventSource::OnVisibilityChanged>(this);
}

void StreakWindowVisibilityEventSource::OnVisibilityChanged(bool visible) {
    onVisibilityChanged.Raise(visible);
    if (visible) {
        onVisible.Raise();
    } else {
        onHidden.Raise();
    }
}

} // namespace VantorSDK::Streak::Scripts::UI
