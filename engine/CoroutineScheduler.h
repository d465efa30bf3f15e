#pragma once
// Drives started routines: runs each at once to its first yield, then resumes it when what it waits
// for is due (next frame, scaled seconds, a custom wait's poll, an asynchronous operation, another
// routine: in the routines pass after Update; end of frame: after late update; fixed update: after each
// fixed step). Engine-internal.
#include "engine/Coroutine.h"
#include "engine/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;

class CoroutineScheduler {
public:
    ~CoroutineScheduler();
    Coroutine Start(Component* owner, Routine routine);
    void Stop(const std::shared_ptr<detail::RoutineState>& state);
    void StopAll(Component* owner);
    void StopEverything();

    void ResumeFrame();
    void ResumeEndOfFrame();
    void ResumeFixed();
    // Routines still running.
    size_t Count() const;

private:
    void Advance(const std::shared_ptr<detail::RoutineState>& state);
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    void Finish(const std::shared_ptr<detail::RoutineState>& state, detail::RoutineState::Outcome outcome,
                std::exception_ptr error);
    void DestroyFrames(detail::RoutineState& state);
    void Detach(detail::RoutineState& state);
    template <class Due>
    void Walk(Due&& due);
    void Compact();

    std::vector<std::shared_ptr<detail::RoutineState>> _routines;
    int _walking = 0;
};

} // namespace engine
