/*
 * Runs started routines as stacks of coroutine frames, each held in a RoutineState that the
 * handles, the owning component and the scheduler share. Start registers the state and calls
 * Advance, which resumes the innermost frame until a yield really has to wait and records what it
 * waits for. The resume passes walk the scheduler's list, test those records against the engine's
 * time counters and let due routines advance again. Endings go through Finish once the frames are
 * gone, and it tells the completion task and the callbacks. Ended states linger in the list until
 * Compact runs outside a walk.
 */
#include "engine/Coroutine.h"

#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/CoroutineScheduler.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "runtime/TypeName.h"

#include <algorithm>

namespace engine {

using detail::RoutineState;
using Outcome = RoutineState::Outcome;
using Wait = RoutineState::Wait;

// --- the handle --------------------------------------------------------------------------------------

RoutineState::~RoutineState() {
    // Frames remain here only when the state is dropped unfinished. The innermost goes first, as a
    // nested routine may refer to locals of the frame below it.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) it->destroy();
}

bool Coroutine::IsRunning() const { return _state && _state->outcome == Outcome::Running; }
bool Coroutine::IsDone() const { return !IsRunning(); }
bool Coroutine::IsCompletedSuccessfully() const { return _state && _state->outcome == Outcome::Succeeded; }
bool Coroutine::IsFaulted() const { return _state && _state->outcome == Outcome::Faulted; }
bool Coroutine::IsStopped() const { return _state && _state->outcome == Outcome::Stopped; }
std::exception_ptr Coroutine::Exception() const { return _state ? _state->error : nullptr; }

// While the routine runs, the first call creates the one source that all later callers share and
// Finish settles. After the end, the answer comes from the outcome alone.
rt::Task<> Coroutine::Completion() const {
    if (!_state) return rt::FromCanceled();
    switch (_state->outcome) {
    case Outcome::Succeeded: return rt::CompletedTask();
    case Outcome::Faulted: return rt::FromException(_state->error);
    case Outcome::Stopped: return rt::FromCanceled();
    case Outcome::Running: break;
    }
    if (!_state->completion) _state->completion = std::make_unique<rt::TaskCompletionSource<>>();
    return _state->completion->Task();
}

// A callback that runs at once throws into the caller, while one run later by Finish has its
// exception logged.
void Coroutine::OnFinished(std::function<void(const Coroutine&)> callback) const {
    if (!callback) return;
    if (IsDone()) {
        callback(*this);
        return;
    }
    _state->onFinished.push_back(std::move(callback));
}

// --- the scheduler -----------------------------------------------------------------------------------

CoroutineScheduler::~CoroutineScheduler() { StopEverything(); }

// The owner must not be null. Both lists know the state before its first step, so a StopAll made
// inside that step finds it. The returned handle may already be done when the routine never had to
// wait.
Coroutine CoroutineScheduler::Start(Component* owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    state->frames.push_back(routine.Release());
    owner->_routines.push_back(state);
    if (_walking == 0) Compact();
    _routines.push_back(state);
    Advance(state);
    return Coroutine(state);
}

void CoroutineScheduler::DestroyFrames(RoutineState& state) {
    for (auto it = state.frames.rbegin(); it != state.frames.rend(); ++it) it->destroy();
    state.frames.clear();
}

// Clearing the owner makes a second call harmless and leaves no pointer to a component that may be
// freed next.
void CoroutineScheduler::Detach(RoutineState& state) {
    if (!state.owner) return;
    auto& list = state.owner->_routines;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& s) { return s.get() == &state; }), list.end());
    state.owner = nullptr;
}

// The frames must be gone before this call. The owner's name is read first because Detach forgets
// the owner, and the outcome is set before anyone is told, so listeners see the routine as done.
void CoroutineScheduler::Finish(const std::shared_ptr<RoutineState>& state, Outcome outcome, std::exception_ptr error) {
    std::string ownerName = state->owner ? rt::TypeNameOf(*state->owner).Name : std::string("a destroyed component");
    Detach(*state);
    state->outcome = outcome;
    state->error = error;
    state->wait = Wait::None;
    state->custom.reset();
    state->instruction.reset();
    state->other.reset();
    if (outcome == Outcome::Faulted) Console::LogException(error, nullptr, "routine of " + ownerName);
    if (state->completion) {
        auto completion = std::move(state->completion);
        if (outcome == Outcome::Succeeded)
            completion->TrySetResult();
        else if (outcome == Outcome::Faulted)
            completion->TrySetException(error);
        else
            completion->TrySetCanceled();
    }
    // The list is taken out before the calls. A callback that registers another one finds the
    // routine done, so the new one runs at once and the list being walked does not change.
    auto callbacks = std::move(state->onFinished);
    state->onFinished.clear();
    Coroutine handle(state);
    for (auto& callback : callbacks) {
        try {
            callback(handle);
        } catch (...) {
            Console::LogException(std::current_exception(), nullptr, "routine completion callback");
        }
    }
}

// A frame cannot be destroyed while it executes, so a routine that is on the stack is only marked,
// and Advance ends it once the step returns. The owner is let go at once, since it may not live
// that long.
void CoroutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->outcome != Outcome::Running) return;
    if (state->running) {
        // It is on the stack: it ends when its current step returns.
        state->stopRequested = true;
        Detach(*state);
        return;
    }
    DestroyFrames(*state);
    Finish(state, Outcome::Stopped, nullptr);
}

void CoroutineScheduler::StopAll(Component* owner) {
    if (!owner || owner->_routines.empty()) return;
    // A copy, because each Stop erases its state from the owner's list.
    auto routines = owner->_routines;
    for (auto& state : routines) Stop(state);
}

void CoroutineScheduler::StopEverything() {
    auto routines = _routines;
    for (auto& state : routines) Stop(state);
    _routines.clear();
}

size_t CoroutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(_routines.begin(), _routines.end(),
                                             [](auto& s) { return s->outcome == Outcome::Running; }));
}

// Loops as long as a yield needs no waiting. If a parent yields a nested routine that ends without
// waiting, the nested frame is pushed, run and popped and the parent goes on, all within one call.
void CoroutineScheduler::Advance(const std::shared_ptr<RoutineState>& state) {
    auto& time = Engine::Current().time(detail::Key());
    state->running = true;
    while (true) {
        auto frame = state->frames.back();
        frame.resume();
        // Tested before done(), so a routine that stops itself in its last step ends as stopped,
        // not as succeeded.
        if (state->stopRequested) {
            state->running = false;
            DestroyFrames(*state);
            Finish(state, Outcome::Stopped, nullptr);
            return;
        }
        if (frame.done()) {
            // The error is copied out first because the promise dies with the frame.
            std::exception_ptr error = frame.promise().error;
            frame.destroy();
            state->frames.pop_back();
            if (state->frames.empty()) {
                state->running = false;
                Finish(state, error ? Outcome::Faulted : Outcome::Succeeded, error);
                return;
            }
            // The nested routine's failure is raised at the parent's yield.
            state->frames.back().promise().childError = error;
            continue;
        }
        detail::YieldValue yielded = std::move(frame.promise().yielded);
        frame.promise().yielded = {};
        using Kind = detail::YieldValue::Kind;
        bool waits = true;
        switch (yielded.kind) {
        case Kind::Nested:
            if (yielded.nested) state->frames.push_back(yielded.nested);
            waits = false;
            break;
        case Kind::NextFrame:
            state->wait = Wait::NextFrame;
            // ResumeFrame needs a higher frame count than this, so a yield in frame 5 goes on in
            // frame 6 at the earliest, even if the pass of frame 5 is still to come.
            state->waitFrame = time.frameCount;
            break;
        case Kind::Instruction: {
            auto* instruction = yielded.instruction.get();
            if (auto* seconds = dynamic_cast<WaitForSeconds*>(instruction)) {
                state->wait = Wait::Seconds;
                state->waitFrame = time.frameCount;
                // At time 2.0 a wait of 0.5 is due at 2.5. The frame count is checked as well, so
                // a wait of 0 seconds still takes a frame.
                state->resumeTime = time.time + seconds->seconds();
            } else if (dynamic_cast<WaitForEndOfFrame*>(instruction)) {
                state->wait = Wait::EndOfFrame;
                state->waitPass = time.endOfFramePasses;
            } else if (dynamic_cast<WaitForFixedUpdate*>(instruction)) {
                state->wait = Wait::FixedUpdate;
                state->waitPass = time.fixedPasses;
            } else if (auto* op = dynamic_cast<AsyncOperation*>(instruction)) {
                if (op->isDone()) {
                    waits = false;
                } else {
                    state->wait = Wait::Async;
                    state->waitFrame = time.frameCount;
                    // Keeps the operation alive during the wait. ResumeFrame casts it back without
                    // a check, so Wait::Async may only be set with an AsyncOperation here.
                    state->instruction = std::move(yielded.instruction);
                }
            } else {
                // An unrecognised or null instruction waits one frame.
                state->wait = Wait::NextFrame;
                state->waitFrame = time.frameCount;
            }
            break;
        }
        case Kind::Custom: {
            bool keep = false;
            try {
                keep = yielded.custom->keepWaiting();
            } catch (...) {
                // As keep stays false, the loop resumes the frame at once with this error instead
                // of waiting.
                state->frames.back().promise().childError = std::current_exception();
            }
            if (keep) {
                state->wait = Wait::Custom;
                state->waitFrame = time.frameCount;
                state->custom = std::move(yielded.custom);
            } else {
                waits = false;
            }
            break;
        }
        case Kind::Wait:
            // Waiting for itself would never end, so that, a null routine and an ended one all
            // count as no wait.
            if (yielded.other && yielded.other->outcome == Outcome::Running && yielded.other != state) {
                state->wait = Wait::Coroutine;
                state->waitFrame = time.frameCount;
                state->other = std::move(yielded.other);
            } else {
                waits = false;
            }
            break;
        }
        if (waits) break;
    }
    state->running = false;
}

void CoroutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    state->wait = Wait::None;
    state->custom.reset();
    state->instruction.reset();
    state->other.reset();
    Advance(state);
}

// Resumed routines may start others, which can reallocate the list, hence the index and the copied
// pointer. The counter holds off Compact, which would shift entries under the index, and the
// second bound covers a list emptied by StopEverything.
template <class Due>
void CoroutineScheduler::Walk(Due&& due) {
    ++_walking;
    size_t count = _routines.size(); // routines started during the walk have run already
    for (size_t i = 0; i < count && i < _routines.size(); ++i) {
        auto state = _routines[i];
        if (state->outcome != Outcome::Running || state->running) continue;
        if (due(*state)) Resume(state);
    }
    --_walking;
    if (_walking == 0) Compact();
}

void CoroutineScheduler::Compact() {
    std::erase_if(_routines, [](auto& s) { return s->outcome != Outcome::Running; });
}

void CoroutineScheduler::ResumeFrame() {
    auto& time = Engine::Current().time(detail::Key());
    Walk([&](RoutineState& s) {
        if (s.waitFrame >= time.frameCount) return false;
        switch (s.wait) {
        case Wait::NextFrame: return true;
        case Wait::Seconds: return time.time >= s.resumeTime;
        case Wait::Async: return static_cast<AsyncOperation*>(s.instruction.get())->isDone();
        // List order decides the frame. If A waits for B and B ends in the pass of frame 10, A
        // goes on in that pass when it stands after B, otherwise in frame 11.
        case Wait::Coroutine: return !s.other || s.other->outcome != Outcome::Running;
        case Wait::Custom: {
            auto wait = s.custom; // the poll may stop the routine
            try {
                if (wait->keepWaiting()) return false;
            } catch (...) {
                // A poll that throws counts as due, so the failure reaches the routine at its
                // yield.
                s.frames.back().promise().childError = std::current_exception();
            }
            return s.outcome == Outcome::Running;
        }
        default: return false;
        }
    });
}

// A yield made at pass count 7 is due once the count is 8, so a routine that waits for the end of
// frame again during this pass is left for the next one.
void CoroutineScheduler::ResumeEndOfFrame() {
    auto& time = Engine::Current().time(detail::Key());
    Walk([&](RoutineState& s) { return s.wait == Wait::EndOfFrame && s.waitPass < time.endOfFramePasses; });
}

void CoroutineScheduler::ResumeFixed() {
    auto& time = Engine::Current().time(detail::Key());
    Walk([&](RoutineState& s) { return s.wait == Wait::FixedUpdate && s.waitPass < time.fixedPasses; });
}

} // namespace engine
