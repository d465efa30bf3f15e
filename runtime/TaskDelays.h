#pragma once
// Time as tasks: delays and timeouts on the timer queue's clock (the engine's clock in a running
// program), and the next frame.
#include "runtime/Cancellation.h"
#include "runtime/TaskCompletionSource.h"

namespace rt {

// Completes after the delay; -1 waits forever; cancelled when the token fires first.
Task<void> Delay(double milliseconds, CancellationToken token = {});
// Completes at the start of the next frame.
Task<void> NextFrame();

// The task itself, or a TimeoutException failure when it has not completed within the time. The task
// keeps running either way.
template <class T>
Task<T> WithTimeout(Task<T> task, double milliseconds) {
    if (task.IsCompleted() || milliseconds < 0) return task;
    TaskCompletionSource<T> source;
    auto timer = Timers().Schedule(milliseconds, [source]() mutable { source.TrySetException(TimeoutException()); });
    source.TrySetFrom(task);
    detail::AddCallback(task.State(), [timer] { Timers().Cancel(timer); });
    return source.Task();
}

} // namespace rt
