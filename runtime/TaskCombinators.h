#pragma once
// Tasks made of tasks: all of them, the first of them, a task with its failure as a value (Settle), and
// a task that stops waiting when a token fires (Until).
#include "runtime/Cancellation.h"
#include "runtime/TaskFactories.h"

namespace rt {

// Completes when every task has completed: faulted with all failures in task order when any faulted,
// otherwise cancelled when any was cancelled, otherwise successful.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<Task<void>> plain(tasks.begin(), tasks.end());
    auto all = WhenAll(std::move(plain));
    TaskCompletionSource<std::vector<T>> source;
    detail::AddCallback(all.State(), [source, all, tasks = std::move(tasks)]() mutable {
        if (!all.IsCompletedSuccessfully()) {
            detail::CompleteAs<std::vector<T>, void>(source, all.State());
            return;
        }
        std::vector<T> values;
        values.reserve(tasks.size());
        for (auto& t : tasks) values.push_back(t.State()->Value());
        source.TrySetResult(std::move(values));
    });
    return source.Task();
}

template <class... Ts>
    requires(sizeof...(Ts) > 1)
Task<void> WhenAll(Ts... tasks) {
    return WhenAll(std::vector<Task<void>>{Task<void>(tasks)...});
}

// Completes with the first task to complete; the others keep running and nobody observes their failures.
template <class T>
Task<Task<T>> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.", "tasks");
    TaskCompletionSource<Task<T>> source;
    for (auto& task : tasks) {
        if (!task) throw ArgumentException("The tasks argument included a null value.", "tasks");
        std::weak_ptr<detail::StateOf_t<T>> weak = task.State();
        detail::AddCallback(task.State(), [source, weak]() mutable {
            if (auto s = weak.lock()) source.TrySetResult(Task<T>(s));
        });
    }
    return source.Task();
}

template <class... Ts>
    requires(sizeof...(Ts) > 1)
Task<Task<void>> WhenAny(Ts... tasks) {
    return WhenAny(std::vector<Task<void>>{Task<void>(tasks)...});
}

// --- Settle ------------------------------------------------------------------------------------------

// How an awaited task ended: its value, or the failure the await would have raised (a cancellation
// raises TaskCanceledException).
template <class T>
class Settled {
public:
    explicit Settled(T value) : _value(std::move(value)) {}
    Settled(std::exception_ptr failure, bool canceled) : _failure(std::move(failure)), _canceled(canceled) {}

    bool Succeeded() const { return !_failure; }
    explicit operator bool() const { return Succeeded(); }
    bool IsCanceled() const { return _canceled; }
    const std::exception_ptr& Failure() const { return _failure; }
    // The value; raises the failure when there is none.
    T& Value() & {
        ThrowIfFailed();
        return *_value;
    }
    T Value() && {
        ThrowIfFailed();
        return std::move(*_value);
    }
    void ThrowIfFailed() const {
        if (_failure) std::rethrow_exception(_failure);
    }

private:
    std::optional<T> _value;
    std::exception_ptr _failure;
    bool _canceled = false;
};

template <>
class Settled<void> {
public:
    Settled() = default;
    Settled(std::exception_ptr failure, bool canceled) : _failure(std::move(failure)), _canceled(canceled) {}

    bool Succeeded() const { return !_failure; }
    explicit operator bool() const { return Succeeded(); }
    bool IsCanceled() const { return _canceled; }
    const std::exception_ptr& Failure() const { return _failure; }
    void ThrowIfFailed() const {
        if (_failure) std::rethrow_exception(_failure);
    }

private:
    std::exception_ptr _failure;
    bool _canceled = false;
};

namespace detail {
template <class T>
struct SettleAwaiter {
    Task<T> task;

    bool await_ready() const { return !task || task.State()->IsReadyHere(); }
    bool await_suspend(std::coroutine_handle<> handle) { return Await(task.State(), handle, IsMainThread()); }
    Settled<T> await_resume() const {
        if (!task) return Settled<T>(std::make_exception_ptr(InvalidOperationException(kNullTaskAwaited)), false);
        try {
            if constexpr (std::is_void_v<T>) {
                task.State()->ThrowIfNotSuccessful();
                return Settled<T>();
            } else {
                task.State()->ThrowIfNotSuccessful();
                return Settled<T>(T(task.State()->Value()));
            }
        } catch (...) {
            return Settled<T>(std::current_exception(), task.IsCanceled());
        }
    }
};
} // namespace detail

// co_await rt::Settle(task): how the task ended, without raising, so that a failure can be handled where
// a co_await may stand (never in a catch block). Awaiting it observes the failure. A null task settles
// with InvalidOperationException.
template <class T>
detail::SettleAwaiter<T> Settle(Task<T> task) {
    return {std::move(task)};
}

// --- Until -------------------------------------------------------------------------------------------

// The task, until the token fires: cancelled then (at once when it has fired already), even though the
// task itself keeps running. A component awaiting rt::Until(task, destroyCancellationToken()) stops
// waiting when it is destroyed. Once the task has ended, the token's registration is dropped.
template <class T>
Task<T> Until(Task<T> task, CancellationToken token) {
    if (!task) throw ArgumentNullException("task");
    if (!token.CanBeCanceled() || task.IsCompleted()) return task;
    if (token.IsCancellationRequested()) return FromCanceled<T>();
    TaskCompletionSource<T> source;
    std::weak_ptr<detail::StateOf_t<T>> weak = source.State();
    auto registration = std::make_shared<CancellationTokenRegistration>(token.Register([weak] {
        if (auto state = weak.lock())
            TaskCompletionSource<T>(state).TrySetCanceled(std::make_exception_ptr(TaskCanceledException()));
    }));
    source.TrySetFrom(task);
    // The source owns the registration until it ends.
    detail::AddCallback(source.State(), [registration] { registration->Unregister(); });
    return source.Task();
}

} // namespace rt
