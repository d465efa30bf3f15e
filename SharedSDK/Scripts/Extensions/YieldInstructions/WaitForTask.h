#pragma once
// Wait objects over a task: a routine that yields one resumes once the task has completed (in any way).
// Made on the main thread only.
#include "engine/YieldInstruction.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Extensions::YieldInstructions {

// WaitForTask<> over a plain task, WaitForTask<T> over a task of T (which also gives the result).
template <class TTaskResult = void>
class WaitForTask;

template <>
class WaitForTask<void> : public engine::CustomYieldInstruction {
public:
    // A null task raises ArgumentNullException "task"; off the main thread the main-thread guard raises.
    explicit WaitForTask(rt::Task<> task);

    bool keepWaiting() override { return !_awaitedTask.IsCompleted(); }
    const rt::Task<>& AwaitedTask() const { return _awaitedTask; }
    // The task completed successfully.
    bool Success() const { return _awaitedTask.IsCompletedSuccessfully(); }

private:
    rt::Task<> _awaitedTask;
};

template <class TTaskResult>
class WaitForTask : public WaitForTask<void> {
public:
    explicit WaitForTask(rt::Task<TTaskResult> task) : WaitForTask<void>(task.AsTask()), _awaitedTask(task) {}

    const rt::Task<TTaskResult>& AwaitedTask() const { return _awaitedTask; }

    // The value of a successful task; a failed one raises its aggregate failure; a running or cancelled
    // one raises InvalidOperationException "task isn't completed".
    TTaskResult Result() const {
        if (_awaitedTask.IsCompletedSuccessfully()) return _awaitedTask.GetResult();
        if (_awaitedTask.IsFaulted()) {
            if (auto aggregate = _awaitedTask.Exception()) throw rt::AggregateException(*aggregate);
            throw rt::InvalidOperationException("did not complete successfully");
        }
        throw rt::InvalidOperationException("task isn't completed");
    }

    // A wait over one task cannot be rearmed.
    void Reset() { throw rt::InvalidOperationException(); }

private:
    rt::Task<TTaskResult> _awaitedTask;
};

} // namespace SharedSDK::Scripts::Extensions::YieldInstructions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::YieldInstructions::WaitForTask<void>,
             "SharedSDK.Scripts.Extensions.YieldInstructions.WaitForTask")
