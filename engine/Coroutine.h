#pragma once
// The handle of a started routine. It tells whether the routine is still running, how it ended (ran to
// its end, failed, or was stopped) and lets whoever started it wait for the end: as a task or with a
// callback.
#include "engine/Routine.h"
#include "runtime/Task.h"

#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;

class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<detail::RoutineState> state) : _state(std::move(state)) {}

    // False for the null handle (a routine that could not be started).
    explicit operator bool() const { return static_cast<bool>(_state); }
    bool IsRunning() const;
    // Ended in any way; a null handle counts as done.
    bool IsDone() const;
    bool IsCompletedSuccessfully() const;
    bool IsFaulted() const;
    bool IsStopped() const;
    // The failure that ended the routine, null otherwise.
    std::exception_ptr Exception() const;

    // Completes when the routine ends: successfully when it ran to its end, faulted with its failure,
    // cancelled when it was stopped (or never started).
    rt::Task<> Completion() const;
    // Runs the callback when the routine ends, or at once when it has ended already.
    void OnFinished(std::function<void(const Coroutine&)> callback) const;

    friend bool operator==(const Coroutine& a, const Coroutine& b) { return a._state == b._state; }
    const std::shared_ptr<detail::RoutineState>& State() const { return _state; }

private:
    std::shared_ptr<detail::RoutineState> _state;
};

namespace detail {

struct RoutineState {
    enum class Wait { None, NextFrame, Seconds, EndOfFrame, FixedUpdate, Custom, Async, Coroutine };
    enum class Outcome { Running, Succeeded, Faulted, Stopped };

    std::vector<std::coroutine_handle<RoutinePromise>> frames; // bottom: the started routine
    Component* owner = nullptr;
    Wait wait = Wait::None;
    long long waitFrame = 0;   // the frame count at the yield
    long long waitPass = 0;    // the end-of-frame or fixed-step pass count at the yield
    double resumeTime = 0;     // scaled time for WaitForSeconds
    std::shared_ptr<CustomYieldInstruction> custom;
    std::shared_ptr<YieldInstruction> instruction; // the awaited asynchronous operation
    std::shared_ptr<RoutineState> other;
    bool running = false;
    bool stopRequested = false;
    Outcome outcome = Outcome::Running;
    std::exception_ptr error;
    std::unique_ptr<rt::TaskCompletionSource<>> completion;
    std::vector<std::function<void(const Coroutine&)>> onFinished;

    ~RoutineState();
};

} // namespace detail

} // namespace engine
