/*
 * Raises the enable and disable events, either directly or through a coroutine that counts frames.
 * Each delayed raise is independent: a disable soon after an enable does not cancel it, and both
 * events come.
 */
#include "sdk/Scripts/Helper/Components/LifecycleEvents.h"

#include "engine/Ref.h"
#include "platform/navigation/RoutineHost.h"

namespace VantorSDK::Scripts::Helper::Components {

namespace {
engine::Routine RaiseAfterFrames(engine::Ref<LifecycleEvents> self, int frames, bool enabled) {
    // With frames = 2 it yields twice, then raises.
    for (int i = 0; i < frames; ++i) co_yield nullptr;
    // Runs on the shared routine host, which outlives the component.
    if (!self) co_return;
    (enabled ? self->onEnable : self->onDisable).Raise();
}
} // namespace

void LifecycleEvents::OnEnable() { RaiseLater(true); }
void LifecycleEvents::OnDisable() { RaiseLater(false); }

void LifecycleEvents::RaiseLater(bool enabled) {
    if (delayFrames <= 0) {
        (enabled ? onEnable : onDisable).Raise();
        return;
    }
    platform::navigation::RoutineHost::Start(RaiseAfterFrames(engine::Ref<LifecycleEvents>(this), delayFrames, enabled));
}

} // namespace VantorSDK::Scripts::Helper::Components
