/*
 * Joins many tasks into one that ends when the last of them has ended. Each input gets a callback
 * on a shared Join record; the callback that brings the count to zero reads all outcomes and
 * completes the source.
 */
#include "runtime/TaskCombinators.h"

namespace rt {

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (auto& t : tasks)
        if (!t) throw ArgumentException("The tasks argument included a null value.", "tasks");
    if (tasks.empty()) return CompletedTask();
    struct Join {
        std::mutex mutex;
        size_t remaining;
        std::vector<Task<void>> tasks;
        TaskCompletionSource<> source;
    };
    auto join = std::make_shared<Join>();
    join->remaining = tasks.size();
    // The loop below walks the parameter rather than this copy: if every task has already ended,
    // the last callback runs inside the loop and clears the copy.
    join->tasks = tasks;
    auto result = join->source.Task();
    for (auto& task : tasks) {
        detail::AddCallback(task.State(), [join] {
            {
                std::lock_guard lock(join->mutex);
                if (--join->remaining > 0) return;
            }
            std::vector<std::exception_ptr> errors;
            bool cancelled = false;
            for (auto& t : join->tasks) {
                if (t.IsFaulted()) {
                    // Reading Exception also marks the input's failure as observed.
                    auto e = t.Exception();
                    for (auto& inner : e->InnerExceptions()) errors.push_back(inner);
                } else if (t.IsCanceled()) {
                    cancelled = true;
                }
            }
            join->tasks.clear();
            if (!errors.empty())
                join->source.TrySetException(std::move(errors));
            else if (cancelled)
                join->source.TrySetCanceled();
            else
                join->source.TrySetResult();
        });
    }
    return result;
}

} // namespace rt
