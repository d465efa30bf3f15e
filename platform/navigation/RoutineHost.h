#pragma once
// The package's persistent host for frame-stepped routines: a hidden object in the persistent scene, so
// that work started from a scene (unloading it, for one) runs on after that scene is gone.
#include "engine/Component.h"
#include "engine/RunStatic.h"

namespace platform::navigation {

class RoutineHost : public engine::Component {
public:
    // Starts the routine on the host (created on first use).
    static engine::Coroutine Start(engine::Routine routine);
    static void Stop(const engine::Coroutine& coroutine);
    static RoutineHost* Instance();

private:
    static inline engine::RunStatic<engine::Ref<RoutineHost>> _instance;
};

} // namespace platform::navigation
