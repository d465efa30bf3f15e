/*
 * Bridges tasks to frame-driven routines, turns cancellation tokens into tasks and times tasks in
 * development builds. CoroutineWait hands the routine of WaitForTask to the shared host, while
 * MeasureTime reads the stopwatch before attaching a continuation that logs and then passes the
 * outcome on.
 */
#include "SharedSDK/Scripts/Extensions/TaskExtensions.h"

#include "SharedSDK/Scripts/General/CoroutineHost.h"
#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "runtime/Text.h"

namespace SharedSDK::Scripts::Extensions {

// The task is tested before each yield, so one that has already completed costs no wait. Failure
// and cancellation end the routine normally; a caller who cares must look at the task.
engine::Routine TaskExtensions::WaitForTask(rt::Task<> task, std::shared_ptr<engine::YieldInstruction> customTiming) {
    if (!task) co_return;
    while (!task.IsCompleted()) co_yield customTiming;
}

engine::Coroutine TaskExtensions::CoroutineWait(rt::Task<> task) {
    return General::CoroutineHost::Start(WaitForTask(std::move(task), nullptr));
}

rt::Task<> TaskExtensions::MeasureTime(rt::Task<> task, std::string taskName) {
    // Returning here also skips the main-thread check in StartStopwatch, which therefore applies
    // to development builds only.
    if (!IsDevelopmentBuild()) return task;
    auto started = StartStopwatch();
    return task.ContinueWith([started, taskName = std::move(taskName)](rt::Task<> done) {
        // Logged before the outcome is examined, so failed and cancelled tasks are timed too.
        LogElapsed(taskName, started);
        if (done.IsFaulted()) {
            auto aggregate = done.Exception();
            // A lone failure is rethrown as itself, which keeps its type and message; several stay
            // together in an aggregate.
            if (aggregate->InnerExceptions().size() == 1) std::rethrow_exception(aggregate->InnerExceptions().front());
            throw rt::AggregateException(*aggregate);
        }
        // Cancellation would turn the continuation cancelled too; the timing wrapper reports it as a failure.
        if (done.IsCanceled()) throw rt::Exception("Task failed");
    });
}

rt::Task<> TaskExtensions::AsTask(rt::CancellationToken cancellationToken) {
    // A task that never ends by itself, until the token: once nobody holds the task, a long-lived token
    // forgets it.
    return rt::Until(rt::TaskCompletionSource<>().Task(), std::move(cancellationToken));
}

bool TaskExtensions::IsDevelopmentBuild() { return engine::Application::isDebugBuild(); }

std::chrono::steady_clock::time_point TaskExtensions::StartStopwatch() {
    General::ThreadDetect::ThrowIfNotMainThread();
    return std::chrono::steady_clock::now();
}

void TaskExtensions::LogElapsed(const std::string& taskName, std::chrono::steady_clock::time_point started) {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // The cast to milliseconds drops the fraction: 2.9 ms is logged as 2, and anything under one
    // as 0.
    engine::Console::Log(rt::Format("{0}: {1} ms", taskName, static_cast<long long>(elapsed.count())));
}

} // namespace SharedSDK::Scripts::Extensions
