/*
 * Turns pause and resume notifications into events: a pause raises them at once, a resume at once
 * or after a routine has waited some frames. Every notification advances the generation, and the
 * routine compares its own copy before raising, so an outdated wait ends without events.
 */
#include "SharedSDK/Scripts/Helper/AppPausedEventSource.h"

#include "SharedSDK/Scripts/General/CoroutineHost.h"
#include "engine/Console.h"
#include "engine/GameObject.h"

namespace SharedSDK::Scripts::Helper {

void AppPausedEventSource::OnApplicationPause(bool paused) {
    if (paused) {
        // Settled before Raise, so a handler that asks for a resume does not have its new state
        // overwritten.
        _waitingForResume = false;
        ++_resumeGeneration;
        Raise(true);
        return;
    }
    if (resumeDelayFrames <= 0) {
        _waitingForResume = false;
        ++_resumeGeneration;
        Raise(false);
        return;
    }
    // Set before the start because the routine tests it before its first wait.
    _waitingForResume = true;
    std::uint64_t generation = ++_resumeGeneration;
    General::CoroutineHost::Start(DelayedResume(engine::Ref<AppPausedEventSource>(this), resumeDelayFrames,
                                                destroyCancellationToken(), generation));
}

void AppPausedEventSource::InvokePause() { OnApplicationPause(true); }
void AppPausedEventSource::InvokeResume() { OnApplicationPause(false); }

void AppPausedEventSource::Raise(bool paused) {
    onPauseStateChanged.Raise(paused);
    if (paused)
        onPaused.Raise();
    else
        onResumed.Raise();
    engine::Console::Log((paused ? "pausing " : "resuming ") + gameObject()->name());
}

bool AppPausedEventSource::IsCurrent(const engine::Ref<AppPausedEventSource>& self,
                                     const rt::CancellationToken& destroyed, std::uint64_t generation) {
    // The reference is tested first, since the members cannot be read once the component is gone.
    // After resume 5, pause 6 and resume 7 the flag is set again, and only the generation stops
    // routine 5.
    return self && !destroyed.IsCancellationRequested() && self->_waitingForResume &&
           self->_resumeGeneration == generation;
}

engine::Routine AppPausedEventSource::DelayedResume(engine::Ref<AppPausedEventSource> self, int frames,
                                                    rt::CancellationToken destroyed, std::uint64_t generation) {
    // The routine runs on the hidden host, so it checks on its own whether the component went away.
    for (int remaining = frames; remaining > 0 && IsCurrent(self, destroyed, generation); --remaining)
        co_yield engine::WaitForEndOfFrame();
    if (!IsCurrent(self, destroyed, generation)) {
        engine::Console::LogError("delayed resume cancelled");
        co_return;
    }
    self->_waitingForResume = false;
    self->Raise(false);
}

} // namespace SharedSDK::Scripts::Helper
