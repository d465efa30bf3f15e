#pragma once
// A scene component that raises its editor-wired event a set time after Trigger().
#include "engine/Component.h"
#include "engine/Routine.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Timing {

class DelayedEvent : public engine::Component {
public:
    float delaySeconds = 0;
    // Counts the SDK clock (TimeEx, which leaves out time in the background) instead of scaled game time.
    bool useUnscaledTime = false;
    bool allowConcurrentPendingEvents = false;
    rt::Event<> onDelayComplete;

    // Starts a delay on this component; when it has passed, onDelayComplete is raised. The delay ends
    // without raising when the object is deactivated or destroyed meanwhile.
    void Trigger();
    bool IsPending() const { return _pending; }

private:
    static engine::Routine DelayThenRaise(DelayedEvent* self);

    bool _pending = false;
};

} // namespace SharedSDK::Scripts::Timing

RT_TYPE_NAME(SharedSDK::Scripts::Timing::DelayedEvent, "SharedSDK.Scripts.Timing.DelayedEvent")
