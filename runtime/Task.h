#pragma once
// Eager coroutine tasks.
//
// A Task is a copyable handle to one shared state: pending, succeeded, faulted or cancelled. A coroutine
// returning Task runs synchronously until its first unfinished await. Many awaiters may wait on one task.
//
// Where an await resumes: an await made on the main thread always continues on the main thread — inline
// when the task completes there, otherwise posted to the main-thread queue. An await made on any other
// thread resumes inline on whichever thread completes the task.
//
// Continuations run synchronously on the completing thread, in registration order, outside any lock.
// Nested inline resumptions are bounded: past a fixed depth they are queued and run, still in order and
// on the same thread, once the outermost resumption unwinds, so a long chain of synchronously completing
// awaits never exhausts the stack.
//
// Coroutine rules (g++ 12 miscompiles otherwise): parameters by value; no capturing lambda that is itself
// a coroutine; one co_await per statement with its result in a named local; no brace-initialised
// temporary inside a co_await operand; no co_await inside a catch block.
#include "runtime/Cancellation.h"
#include "runtime/Exceptions.h"
#include "runtime/Threading.h"

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

enum class TaskStatus { WaitingForActivation, RanToCompletion, Canceled, Faulted };
const char* ToString(TaskStatus status);

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

enum class TaskScheduler {
    Inline,     // on the completing thread
    ThreadPool, // on a pool thread
    MainThread, // on the main thread: inline when completing there, otherwise posted
};

namespace detail {

struct Continuation {
    std::coroutine_handle<> handle; // an awaiting coroutine, or
    Action callback;                // a plain callback
    bool toMainThread = false;      // the await was made on the main thread
};

// Runs a continuation inline on this thread, queueing it when the nesting is too deep.
void RunInline(Continuation continuation);
// Applies the resumption rule of a continuation.
void Dispatch(Continuation continuation);

class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    TaskStateBase();
    virtual ~TaskStateBase();
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    TaskStatus Status() const { return _status.load(std::memory_order_acquire); }
    bool IsCompleted() const { return Status() != TaskStatus::WaitingForActivation; }
    std::uint64_t Id() const { return _id; }

    bool TrySetResultVoid() { return TryComplete(TaskStatus::RanToCompletion, {}, nullptr); }
    bool TrySetException(std::vector<std::exception_ptr> errors);
    bool TrySetCanceled(std::exception_ptr cancellation = nullptr);

    // Registers a continuation; false (and nothing registered) when the task has completed already.
    bool TryAddContinuation(Continuation continuation);
    // Registers a continuation, or runs it inline at once when the task has completed already.
    void AddContinuation(Continuation continuation);

    void Wait();
    bool WaitFor(double milliseconds);

    // The aggregate of the failures (null unless faulted); marks the failure observed.
    std::shared_ptr<AggregateException> Exception();
    // Raises the first failure, or TaskCanceledException; marks the failure observed.
    void ThrowIfNotSuccessful();
    void MarkObserved() { _observed.store(true, std::memory_order_relaxed); }

protected:
    // Stores the outcome and runs the continuations; store writes the value under the lock.
    bool TryComplete(TaskStatus status, std::vector<std::exception_ptr> errors, std::exception_ptr cancellation,
                     const std::function<void()>& store = {});

private:
    mutable std::mutex _mutex;
    std::condition_variable _done;
    std::atomic<TaskStatus> _status{TaskStatus::WaitingForActivation};
    std::vector<std::exception_ptr> _errors;
    std::exception_ptr _cancellation;
    std::shared_ptr<AggregateException> _aggregate;
    std::vector<Continuation> _continuations;
    std::atomic<bool> _observed{false};
    size_t _asideWaiters = 0; // workers blocked in WaitFor, set aside from the work in flight
    std::uint64_t _id;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    bool TrySetResult(U&& value) {
        return TryComplete(TaskStatus::RanToCompletion, {}, nullptr,
                           [&] { _value.emplace(std::forward<U>(value)); });
    }
    // Only after a successful completion.
    const T& Value() const { return *_value; }

private:
    std::optional<T> _value;
};

template <class T>
struct StateOf {
    using type = TaskState<T>;
};
template <>
struct StateOf<void> {
    using type = TaskStateBase;
};
template <class T>
using StateOf_t = typename StateOf<T>::type;

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

// The awaiter of co_await task.
template <class T>
struct TaskAwaiter {
    std::shared_ptr<StateOf_t<T>> state;

    bool await_ready() const noexcept { return state->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> handle) {
        return state->TryAddContinuation(Continuation{handle, nullptr, IsMainThread()});
    }
    decltype(auto) await_resume() const {
        state->ThrowIfNotSuccessful();
        if constexpr (!std::is_void_v<T>) return T(state->Value());
    }
};

template <class T>
struct PromiseBase {
    std::shared_ptr<StateOf_t<T>> state = std::make_shared<StateOf_t<T>>();
    std::exception_ptr error;

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        // Completes the task, then lets the coroutine run off its end so that its frame is freed.
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            auto& promise = handle.promise();
            auto state = promise.state;
            if (promise.error) {
                if (ExceptionAs<OperationCanceledException>(promise.error))
                    state->TrySetCanceled(promise.error);
                else
                    state->TrySetException({promise.error});
            } else {
                promise.Publish();
            }
            return false;
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct TaskPromise : PromiseBase<T> {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    void Publish() { this->state->TrySetResult(std::move(*value)); }
};

template <>
struct TaskPromise<void> : PromiseBase<void> {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void Publish() { state->TrySetResultVoid(); }
};

} // namespace detail

// --- Task<> ------------------------------------------------------------------------------------------

template <>
class Task<void> {
public:
    using promise_type = detail::TaskPromise<void>;
    using ValueType = void;

    Task() = default; // a null task
    explicit Task(std::shared_ptr<detail::TaskStateBase> state) : _state(std::move(state)) {}

    explicit operator bool() const { return static_cast<bool>(_state); }
    TaskStatus Status() const { return _state->Status(); }
    bool IsCompleted() const { return _state->IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    std::uint64_t Id() const { return _state->Id(); }

    // The aggregate of the failures, null unless faulted. Reading it observes the failure.
    std::shared_ptr<AggregateException> Exception() const { return _state->Exception(); }
    // Blocks until completed. Raises the aggregate failure (or TaskCanceledException inside one).
    void Wait() const;
    bool Wait(double milliseconds) const { return _state->WaitFor(milliseconds); }
    // Blocks until completed; raises the first failure itself.
    void GetResult() const {
        _state->Wait();
        _state->ThrowIfNotSuccessful();
    }

    detail::TaskAwaiter<void> operator co_await() const { return {_state}; }

    // f(Task<>) -> U or Task<U>; the continuation's task.
    template <class F>
    auto ContinueWith(F f, TaskScheduler scheduler = TaskScheduler::Inline) const;

    friend bool operator==(const Task& a, const Task& b) { return a._state == b._state; }
    const std::shared_ptr<detail::TaskStateBase>& State() const { return _state; }

private:
    std::shared_ptr<detail::TaskStateBase> _state;
};

// --- Task<T> -----------------------------------------------------------------------------------------

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    explicit operator bool() const { return static_cast<bool>(_state); }
    TaskStatus Status() const { return _state->Status(); }
    bool IsCompleted() const { return _state->IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    std::uint64_t Id() const { return _state->Id(); }
    std::shared_ptr<AggregateException> Exception() const { return _state->Exception(); }

    // Blocks until completed; the value, or the aggregate failure.
    const T& Result() const {
        AsTask().Wait();
        return _state->Value();
    }
    void Wait() const { AsTask().Wait(); }
    bool Wait(double milliseconds) const { return _state->WaitFor(milliseconds); }
    // Blocks until completed; the value, or the first failure itself.
    T GetResult() const {
        _state->Wait();
        _state->ThrowIfNotSuccessful();
        return _state->Value();
    }

    detail::TaskAwaiter<T> operator co_await() const { return {_state}; }

    // The same task seen without its value: it compares equal to this one.
    Task<void> AsTask() const { return Task<void>(_state); }
    operator Task<void>() const { return AsTask(); }

    template <class F>
    auto ContinueWith(F f, TaskScheduler scheduler = TaskScheduler::Inline) const;

    friend bool operator==(const Task& a, const Task& b) { return a._state == b._state; }
    friend bool operator==(const Task& a, const Task<void>& b) { return a._state == b.State(); }
    const std::shared_ptr<detail::TaskState<T>>& State() const { return _state; }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(this->state);
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept { return Task<void>(state); }
} // namespace detail

// --- completion sources ------------------------------------------------------------------------------

inline constexpr const char* kTaskAlreadyCompleted =
    "An attempt was made to transition a task to a final state when it had already completed.";

template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<detail::StateOf_t<T>>()) {}

    rt::Task<T> Task() const { return rt::Task<T>(_state); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        return _state->TrySetResult(std::move(value));
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return _state->TrySetResultVoid();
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
    bool TrySetException(std::exception_ptr error) { return _state->TrySetException({std::move(error)}); }
    bool TrySetException(std::vector<std::exception_ptr> errors) {
        return _state->TrySetException(std::move(errors));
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
    bool TrySetCanceled() { return _state->TrySetCanceled(); }
    void SetCanceled() {
        if (!TrySetCanceled()) throw InvalidOperationException(kTaskAlreadyCompleted);
    }

private:
    std::shared_ptr<detail::StateOf_t<T>> _state;
};

// --- factories ---------------------------------------------------------------------------------------

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    TaskCompletionSource<std::decay_t<T>> source;
    source.SetResult(std::forward<T>(value));
    return source.Task();
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    TaskCompletionSource<T> source;
    source.TrySetException(std::move(error));
    return source.Task();
}

template <class T = void, class E>
    requires std::is_base_of_v<std::exception, E>
Task<T> FromException(E error) {
    return FromException<T>(std::make_exception_ptr(std::move(error)));
}

template <class T = void>
Task<T> FromCanceled() {
    TaskCompletionSource<T> source;
    source.TrySetCanceled();
    return source.Task();
}

Task<void> CompletedTask();

// --- combinators -------------------------------------------------------------------------------------

// Completes when every task has completed: faulted with all failures in task order when any faulted,
// otherwise cancelled when any was cancelled, otherwise successful.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<Task<void>> plain(tasks.begin(), tasks.end());
    auto all = WhenAll(std::move(plain));
    TaskCompletionSource<std::vector<T>> source;
    all.State()->AddContinuation(detail::Continuation{
        {},
        [source, all, tasks = std::move(tasks)]() mutable {
            if (all.IsCompletedSuccessfully()) {
                std::vector<T> values;
                values.reserve(tasks.size());
                for (auto& t : tasks) values.push_back(t.State()->Value());
                source.TrySetResult(std::move(values));
            } else if (all.IsCanceled()) {
                source.TrySetCanceled();
            } else {
                source.TrySetException(all.Exception()->InnerExceptions());
            }
        },
        false});
    return source.Task();
}

template <class... Ts>
    requires(sizeof...(Ts) > 1)
Task<void> WhenAll(Ts... tasks) {
    return WhenAll(std::vector<Task<void>>{Task<void>(tasks)...});
}

// Completes with the first task to complete; the others keep running and nobody observes their failures.
Task<Task<void>> WhenAny(std::vector<Task<void>> tasks);

template <class T>
    requires(!std::is_void_v<T>)
Task<Task<T>> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.", "tasks");
    TaskCompletionSource<Task<T>> source;
    for (auto& task : tasks) {
        std::weak_ptr<detail::TaskState<T>> weak = task.State();
        task.State()->AddContinuation(detail::Continuation{{},
                                                           [source, weak]() mutable {
                                                               if (auto s = weak.lock()) source.TrySetResult(Task<T>(s));
                                                           },
                                                           false});
    }
    return source.Task();
}

template <class... Ts>
    requires(sizeof...(Ts) > 1)
Task<Task<void>> WhenAny(Ts... tasks) {
    return WhenAny(std::vector<Task<void>>{Task<void>(tasks)...});
}

// --- delays and timeouts -----------------------------------------------------------------------------

// Completes after the delay on the timer queue's clock (the engine's clock in a running program); -1 waits
// forever; cancelled when the token fires first.
Task<void> Delay(double milliseconds, CancellationToken token = {});
// Completes at the start of the next frame.
Task<void> NextFrame();

// The task itself, or a TimeoutException failure when it has not completed within the time. The task
// keeps running either way.
Task<void> WithTimeout(Task<void> task, double milliseconds);
template <class T>
    requires(!std::is_void_v<T>)
Task<T> WithTimeout(Task<T> task, double milliseconds) {
    auto plain = WithTimeout(task.AsTask(), milliseconds);
    TaskCompletionSource<T> source;
    plain.State()->AddContinuation(detail::Continuation{{},
                                                        [source, plain, task]() mutable {
                                                            if (plain.IsCompletedSuccessfully())
                                                                source.TrySetResult(task.State()->Value());
                                                            else if (plain.IsCanceled())
                                                                source.TrySetCanceled();
                                                            else
                                                                source.TrySetException(plain.Exception()->InnerExceptions());
                                                        },
                                                        false});
    return source.Task();
}

// --- running work ------------------------------------------------------------------------------------

namespace detail {
template <class F, class Arg>
using ContinuationResult = std::invoke_result_t<F, Arg>;

template <class R>
struct Unwrapped {
    using type = R;
};
template <class U>
struct Unwrapped<Task<U>> {
    using type = U;
};

// Runs f(args...) and completes the source with its value, its failure, or the outcome of the task it
// returned.
template <class R, class F, class... Args>
void CompleteFrom(TaskCompletionSource<typename Unwrapped<R>::type> source, F& f, Args&&... args) {
    using U = typename Unwrapped<R>::type;
    try {
        if constexpr (IsTask<R>::value) {
            R inner = f(std::forward<Args>(args)...);
            if (!inner) {
                source.TrySetCanceled();
                return;
            }
            inner.State()->AddContinuation(Continuation{{},
                                                        [source, inner]() mutable {
                                                            if (inner.IsCompletedSuccessfully()) {
                                                                if constexpr (std::is_void_v<U>)
                                                                    source.TrySetResult();
                                                                else
                                                                    source.TrySetResult(inner.State()->Value());
                                                            } else if (inner.IsCanceled()) {
                                                                source.TrySetCanceled();
                                                            } else {
                                                                source.TrySetException(inner.Exception()->InnerExceptions());
                                                            }
                                                        },
                                                        false});
        } else if constexpr (std::is_void_v<R>) {
            f(std::forward<Args>(args)...);
            source.TrySetResult();
        } else {
            source.TrySetResult(f(std::forward<Args>(args)...));
        }
    } catch (const OperationCanceledException&) {
        source.TrySetCanceled();
    } catch (...) {
        source.TrySetException(std::current_exception());
    }
}

void Schedule(TaskScheduler scheduler, Action action);
} // namespace detail

// Runs f() on a pool thread; f may return a value, nothing, or a task (which is unwrapped).
template <class F>
auto Run(F f) {
    using R = std::invoke_result_t<F>;
    using U = typename detail::Unwrapped<R>::type;
    TaskCompletionSource<U> source;
    Pool().Post([source, f = std::move(f)]() mutable { detail::CompleteFrom<R>(source, f); });
    return source.Task();
}

namespace detail {
// The continuation holds its task weakly: a task that never completes must not keep itself alive.
template <class TaskT, class F>
auto ContinueWith(const TaskT& task, F f, TaskScheduler scheduler) {
    using R = std::invoke_result_t<F, TaskT>;
    using U = typename Unwrapped<R>::type;
    using State = typename std::remove_reference_t<decltype(task.State())>::element_type;
    TaskCompletionSource<U> source;
    std::weak_ptr<State> weak = task.State();
    task.State()->AddContinuation(Continuation{{},
                                               [source, weak, f = std::move(f), scheduler]() mutable {
                                                   auto state = weak.lock();
                                                   if (!state) return;
                                                   TaskT self(state);
                                                   Schedule(scheduler, [source, self, f = std::move(f)]() mutable {
                                                       CompleteFrom<R>(source, f, self);
                                                   });
                                               },
                                               false});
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
