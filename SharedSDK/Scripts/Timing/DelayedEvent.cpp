#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForSecondsUnscaled.h"
#include "SharedSDK/Scripts/Timing/DelayedEvent.h"

#include "engine/Console.h"
#include "engine/Ref.h"

namespace SharedSDK::Scripts::Timing {

void DelayedEvent::Trigger() {
    if (!allowConcurrentPendingEvents && _pending) return;
    if (!gameObject()->activeInHierarchy()) {
        engine::Console::LogError(gameObject()->name() + " cannot trigger event because it is inactive", this);
        return;
    }
    auto started = StartCoroutine(DelayThenRaise(this));
    // A delay stopped by deactivation (or failing) never reaches its end: without this the component
    // would stay pending and refuse every later trigger.
    engine::Ref<DelayedEvent> self(this);
    started.OnFinished([self](const engine::Coroutine& finished) {
        if (!finished.IsCompletedSuccessfully() && self) self->_pending = false;
    });
}

engine::Routine DelayedEvent::DelayThenRaise(DelayedEvent* self) {
    self->_pending = true;
    if (self->useUnscaledTime)
        co_yield Extensions::YieldInstructions::WaitForSecondsUnscaled(self->delaySeconds);
    else
        co_yield engine::WaitForSeconds(self->delaySeconds);
    // The routine belongs to the component: it only resumes while the component is alive and active.
    self->_pending = false;
    self->onDelayComplete.Raise();
}

} // namespace SharedSDK::Scripts::Timing
