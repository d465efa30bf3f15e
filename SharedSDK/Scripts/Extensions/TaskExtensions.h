#pragma once
// Tasks seen from routines (wait for a task frame by frame), cancellation tokens as tasks, and the
// development-build timing of tasks.
#include "engine/Coroutine.h"
#include "engine/Routine.h"
#include "engine/YieldInstruction.h"
#include "runtime/Cancellation.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

#include <chrono>
#include <memory>
#include <string>

namespace SharedSDK::Scripts::Extensions {

class TaskExtensions {
public:
    TaskExtensions() = delete;

    // A routine that ends once the task has completed (in any way), looking again after every
    // customTiming (null: every frame). A null task ends at once.
    static engine::Routine WaitForTask(rt::Task<> task, std::shared_ptr<engine::YieldInstruction> customTiming = nullptr);
    // WaitForTask(task) started on the hidden routine host.
    static engine::Coroutine CoroutineWait(rt::Task<> task);

    // Outside development builds (the engine's debug-build flag) the task itself. In a development build
    // (main thread only) a continuation that logs "{name}: {ms} ms" when the task ends and then ends as
    // the task did; a cancelled task makes it fail with "Task failed".
    static rt::Task<> MeasureTime(rt::Task<> task, std::string taskName);
    template <class T>
        requires(!std::is_void_v<T>)
    static rt::Task<T> MeasureTime(rt::Task<T> task, std::string taskName) {
        if (!IsDevelopmentBuild()) return task;
        auto started = StartStopwatch();
        return task.ContinueWith([started, taskName = std::move(taskName)](rt::Task<T> done) -> T {
            LogElapsed(taskName, started);
            if (done.IsCanceled())
                throw rt::AggregateException({std::make_exception_ptr(rt::TaskCanceledException())});
            if (done.IsFaulted()) throw rt::AggregateException(*done.Exception());
            return done.GetResult();
        });
    }

    // A task that becomes cancelled when the token fires (never, for a token that cannot be cancelled).
    static rt::Task<> AsTask(rt::CancellationToken cancellationToken);

private:
    static bool IsDevelopmentBuild();
    // Checks the main thread and starts the watch.
    static std::chrono::steady_clock::time_point StartStopwatch();
    static void LogElapsed(const std::string& taskName, std::chrono::steady_clock::time_point started);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::TaskExtensions, "SharedSDK.Scripts.Extensions.TaskExtensions")
