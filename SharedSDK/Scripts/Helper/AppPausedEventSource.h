#pragma once
// A scene component that turns the app's pause and resume into editor-wired events, optionally raising
// the resume events only after some end-of-frame waits.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "runtime/Cancellation.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <cstdint>

namespace SharedSDK::Scripts::Helper {

class AppPausedEventSource : public engine::Component {
public:
    rt::Event<bool> onPauseStateChanged; // first on every pause (true) and resume (false)
    rt::Event<> onPaused;
    rt::Event<> onResumed;
    // End-of-frame waits before the resume events; 0 raises them at once.
    int resumeDelayFrames = 0;

    void OnApplicationPause(bool paused) override;
    // Act as a pause or resume notification would.
    void InvokePause();
    void InvokeResume();

    bool IsWaitingForResume() const { return _waitingForResume; }

private:
    void Raise(bool paused);
    static bool IsCurrent(const engine::Ref<AppPausedEventSource>& self, const rt::CancellationToken& destroyed,
                          std::uint64_t generation);
    static engine::Routine DelayedResume(engine::Ref<AppPausedEventSource> self, int frames,
                                         rt::CancellationToken destroyed, std::uint64_t generation);

    bool _waitingForResume = false;
    // Which delayed resume is the current one: a pause or a newer resume supersedes an older one, so one
    // resume never raises its events twice nor on behalf of a later pause.
    std::uint64_t _resumeGeneration = 0;
};

} // namespace SharedSDK::Scripts::Helper

RT_TYPE_NAME(SharedSDK::Scripts::Helper::AppPausedEventSource, "SharedSDK.Scripts.Helper.AppPausedEventSource")
