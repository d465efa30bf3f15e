#pragma once
// Continuations: f(task) run when the task completes, on the chosen scheduler, as a task of its own.
#include "runtime/TaskFactories.h"

namespace rt {

namespace detail {
// The continuation holds its task weakly: a task that never completes must not keep itself alive.
template <class TaskT, class F>
auto ContinueWith(const TaskT& task, F f, TaskScheduler scheduler) {
    using R = std::invoke_result_t<F, TaskT>;
    using U = typename Unwrapped<R>::type;
    using State = typename std::remove_reference_t<decltype(task.State())>::element_type;
    TaskCompletionSource<U> source;
    std::weak_ptr<State> weak = task.State();
    AddCallback(
        task.State(),
        [source, weak, f = std::move(f), scheduler]() mutable {
            auto state = weak.lock();
            if (!state) return;
            TaskT self(state);
            if (scheduler == TaskScheduler::ThreadPool)
                Pool().Post([source, self, f = std::move(f)]() mutable { CompleteFrom<R>(source, f, self); });
            else
                CompleteFrom<R>(source, f, self);
        },
        scheduler == TaskScheduler::MainThread);
    return source.Task();
}
} // namespace detail

template <class F>
auto Task<void>::ContinueWith(F f, TaskScheduler scheduler) const {
    return detail::ContinueWith(*this, std::move(f), scheduler);
}

template <class T>
template <class F>
auto Task<T>::ContinueWith(F f, TaskScheduler scheduler) const {
    return detail::ContinueWith(*this, std::move(f), scheduler);
}

} // namespace rt
