#pragma once
// The completion source: a task that code completes by hand, from any thread.
//
//   rt::TaskCompletionSource<int> source;
//   source.TrySetFrom(other);                     // ends as other ends: value, failures or cancellation
//   source.TrySetFromCall([] { return Load(); }); // the call's value, or its failure
#include "runtime/TaskCore.h"

#include <functional>

namespace rt {

inline constexpr const char* kTaskAlreadyCompleted =
    "An attempt was made to transition a task to a final state when it had already completed.";

template <class T>
class TaskCompletionSource;

namespace detail {
// Completes the source as the completed task ended: its value, all its failures, or its cancellation.
template <class T, class U>
void CompleteAs(TaskCompletionSource<T>& source, const std::shared_ptr<StateOf_t<U>>& done);

// Runs f(args...) and completes the source with its value or its failure; with cancelOnCancellation an
// OperationCanceledException cancels the task instead of faulting it.
template <class T, class F, class... Args>
bool CompleteFromCall(TaskCompletionSource<T>& source, bool cancelOnCancellation, F& f, Args&&... args);
} // namespace detail

template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<detail::StateOf_t<T>>()) {}
    // A source for the state of a task (one held weakly elsewhere, for instance).
    explicit TaskCompletionSource(std::shared_ptr<detail::StateOf_t<T>> state) : _state(std::move(state)) {}

    rt::Task<T> Task() const { return rt::Task<T>(_state); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        return detail::TaskState<T>::TrySetResult(_state, std::move(value));
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return detail::TaskStateBase::TrySetResultVoid(_state);
    }
    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) {
        if (!TrySetResult(std::move(value))) throw InvalidOperationException(kTaskAlreadyCompleted);
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        if (!TrySetResult()) throw InvalidOperationException(kTaskAlreadyCompleted);
    }
    bool TrySetException(std::exception_ptr error) {
        return detail::TaskStateBase::TrySetException(_state, {std::move(error)});
    }
    bool TrySetException(std::vector<std::exception_ptr> errors) {
        return detail::TaskStateBase::TrySetException(_state, std::move(errors));
    }
    template <class E>
        requires std::is_base_of_v<std::exception, E>
    bool TrySetException(E error) {
        return TrySetException(std::make_exception_ptr(std::move(error)));
    }
    template <class E>
    void SetException(E error) {
        if (!TrySetException(std::move(error))) throw InvalidOperationException(kTaskAlreadyCompleted);
    }
    bool TrySetCanceled() { return detail::TaskStateBase::TrySetCanceled(_state); }
    // Cancelled with this cancellation (an OperationCanceledException), which awaiting then raises when it
    // is a TaskCanceledException.
    bool TrySetCanceled(std::exception_ptr cancellation) {
        return detail::TaskStateBase::TrySetCanceled(_state, std::move(cancellation));
    }
    void SetCanceled() {
        if (!TrySetCanceled()) throw InvalidOperationException(kTaskAlreadyCompleted);
    }

    // Completes this source as the task ends (at once when it has ended): with its value, all its
    // failures, or its cancellation; on the thread that completes the task. The task is held weakly
    // meanwhile: a task that never completes does not keep itself alive through this.
    template <class U>
        requires(std::is_void_v<T> == std::is_void_v<U>)
    void TrySetFrom(const rt::Task<U>& task) {
        if (!task) throw ArgumentNullException("task");
        std::weak_ptr<detail::StateOf_t<U>> weak = task.State();
        detail::AddCallback(task.State(), [source = *this, weak]() mutable {
            if (auto done = weak.lock()) detail::CompleteAs<T, U>(source, done);
        });
    }

    // Runs f(args...) now, on this thread, and completes this source with its value (nothing for a void
    // source) or its failure. False when the source had completed already.
    template <class F, class... Args>
    bool TrySetFromCall(F&& f, Args&&... args) {
        return detail::CompleteFromCall(*this, false, f, std::forward<Args>(args)...);
    }

    const std::shared_ptr<detail::StateOf_t<T>>& State() const { return _state; }

private:
    std::shared_ptr<detail::StateOf_t<T>> _state;
};

namespace detail {

template <class T, class U>
void CompleteAs(TaskCompletionSource<T>& source, const std::shared_ptr<StateOf_t<U>>& done) {
    switch (done->Status()) {
    case TaskStatus::RanToCompletion:
        if constexpr (std::is_void_v<T>)
            source.TrySetResult();
        else if constexpr (!std::is_void_v<U>)
            source.TrySetResult(T(done->Value()));
        return;
    case TaskStatus::Canceled: source.TrySetCanceled(done->Cancellation()); return;
    case TaskStatus::Faulted: source.TrySetException(done->Exception()->InnerExceptions()); return;
    case TaskStatus::WaitingForActivation: return;
    }
}

template <class T, class F, class... Args>
bool CompleteFromCall(TaskCompletionSource<T>& source, bool cancelOnCancellation, F& f, Args&&... args) {
    try {
        if constexpr (std::is_void_v<T>) {
            std::invoke(f, std::forward<Args>(args)...);
            return source.TrySetResult();
        } else {
            return source.TrySetResult(std::invoke(f, std::forward<Args>(args)...));
        }
    } catch (const OperationCanceledException&) {
        if (cancelOnCancellation) return source.TrySetCanceled(std::current_exception());
        return source.TrySetException(std::current_exception());
    } catch (...) {
        return source.TrySetException(std::current_exception());
    }
}

} // namespace detail

} // namespace rt
