#pragma once
// The task: an eager coroutine task and the shared state behind it.
//
// A Task is a copyable handle to one shared state: pending, succeeded, faulted or cancelled. A coroutine
// returning Task runs synchronously until its first unfinished await. Many awaiters may wait on one task.
// A task is [[nodiscard]]: one that nobody waits for is handed to rt::Forget with its origin
// (TaskForget.h), so that dropping a task is never an accident.
//
// Where an await resumes. The state records whether it was completed on the main thread.
//  - An await made on the main thread always continues on the main thread. A task completed there
//    resumes it inline. A task completed on another thread resumes it through the main-thread queue,
//    in completion order, even when it had completed before the await: whether a reply finishes inside
//    its caller never depends on which thread won a race. Once such a completion has reached the main
//    thread through the queue, later awaits of the task on the main thread go on at once.
//  - An await made on any other thread resumes inline on whichever thread completes the task.
//
// Continuations run on the completing thread, in registration order, outside any lock. A coroutine
// that completes hands its last same-thread awaiter back to the resumption that is running on this
// thread instead of resuming it from inside itself (symmetric transfer, done by the runtime because
// g++ makes no tail call of it at -O0): await chains of any depth run in constant stack, in order, and a
// completion returns only after all of them ran. Plain callbacks (ContinueWith, combinators) nest up to
// a fixed depth; deeper ones run, still in order and on the same thread, when the outermost returns.
//
// Coroutine rules (g++ 12 miscompiles otherwise): parameters by value; no capturing lambda that is itself
// a coroutine; one co_await per statement with its result in a named local; no brace-initialised
// temporary inside a co_await operand; no co_await inside a catch block (see rt::Settle).
#include "runtime/Exceptions.h"
#include "runtime/Threading.h"

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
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
    Inline,     // on the completing thread (at once, when the task has completed already)
    ThreadPool, // on a pool thread
    MainThread, // on the main thread: inline when the task completed there, otherwise through the queue
};

namespace detail {

struct Continuation {
    std::coroutine_handle<> handle; // an awaiting coroutine, or
    Action callback;                // a plain callback
    bool toMainThread = false;      // it runs on the main thread
};

// Resumes a coroutine on this thread; the awaiters that coroutines completing inside it hand off are
// resumed here too, one after another.
void Resume(std::coroutine_handle<> handle);
// The last same-thread awaiter of a completing coroutine: resumed by the resumption running on this
// thread once the coroutine has finished, or now when none is running.
void HandOff(std::coroutine_handle<> handle);
// Runs a plain callback on this thread (its failure goes to the unhandled-failure hook).
void RunCallback(Action& callback);

// Every task coroutine's frame comes from here. A frame parked for good on a task that never completes
// is never freed (there is no collector); the leak check knows such frames by this function.
void* AllocateCoroutineFrame(std::size_t size);
void FreeCoroutineFrame(void* frame, std::size_t size) noexcept;

// The lock of a task state: held for the few instructions that register a continuation or publish the
// outcome, so one exchange takes it and one store gives it back.
class SpinLock {
public:
    void lock() noexcept {
        while (_held.exchange(true, std::memory_order_acquire))
            while (_held.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() noexcept { _held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> _held{false};
};

class TaskStateBase;

// The handle that owns a state, passed by whoever completes or registers on it and copied only when a
// continuation must travel to the main thread (a state does not point to itself: that would cost every
// task two atomic operations).
class OwnerRef {
public:
    template <class S>
    explicit OwnerRef(const std::shared_ptr<S>& owner)
        : _owner(&owner), _copy([](const void* o) {
              return std::shared_ptr<TaskStateBase>(*static_cast<const std::shared_ptr<S>*>(o));
          }) {}
    std::shared_ptr<TaskStateBase> Copy() const { return _copy(_owner); }

private:
    const void* _owner;
    std::shared_ptr<TaskStateBase> (*_copy)(const void*);
};

class TaskStateBase {
public:
    TaskStateBase() = default;
    ~TaskStateBase();
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    TaskStatus Status() const { return _status.load(std::memory_order_acquire); }
    bool IsCompleted() const { return Status() != TaskStatus::WaitingForActivation; }
    std::uint64_t Id() const;

    // Completions, given the state's own handle. tail: a coroutine completing its own task takes its
    // last same-thread awaiter back to hand off.
    template <class S>
    static bool TrySetResultVoid(const std::shared_ptr<S>& self, std::coroutine_handle<>* tail = nullptr) {
        return self->TryComplete(OwnerRef(self), TaskStatus::RanToCompletion, [] {}, tail);
    }
    template <class S>
    static bool TrySetException(const std::shared_ptr<S>& self, std::vector<std::exception_ptr> errors,
                                std::coroutine_handle<>* tail = nullptr) {
        if (errors.empty()) ThrowNoErrors();
        return self->TryComplete(
            OwnerRef(self), TaskStatus::Faulted,
            [&] { self->_aggregate = std::make_shared<AggregateException>(std::move(errors)); }, tail);
    }
    template <class S>
    static bool TrySetCanceled(const std::shared_ptr<S>& self, std::exception_ptr cancellation = nullptr,
                               std::coroutine_handle<>* tail = nullptr) {
        return self->TryComplete(OwnerRef(self), TaskStatus::Canceled,
                                 [&] { self->_cancellation = std::move(cancellation); }, tail);
    }

    // Whether an awaiter on this thread may go on at once.
    bool IsReadyHere() const {
        return IsCompleted() && (!_completedOffMain || _delivered.load(std::memory_order_acquire) || !IsMainThread());
    }
    // Registers an awaiting coroutine; false when it may go on at once instead.
    bool Await(const OwnerRef& owner, std::coroutine_handle<> handle, bool onMainThread);
    // Registers a plain callback, or runs it now when the task has completed (through the main-thread
    // queue when it runs on the main thread and may not run inline here).
    void AddCallback(const OwnerRef& owner, Action callback, bool toMainThread = false);

    void Wait() { WaitFor(-1); }
    // Negative: no limit. A worker blocked here does not count as work in flight.
    bool WaitFor(double milliseconds);

    // The aggregate of the failures (null unless faulted); marks the failure observed.
    std::shared_ptr<AggregateException> Exception();
    // The cancellation the task ended with (null unless cancelled, or when it ended without one).
    std::exception_ptr Cancellation() const;
    // Raises the first failure, or TaskCanceledException; marks the failure observed.
    void ThrowIfNotSuccessful() {
        if (Status() != TaskStatus::RanToCompletion) ThrowFailure();
    }
    void MarkObserved() { _observed.store(true, std::memory_order_relaxed); }
    // Main-thread awaiters may go on at once, wherever the task completed (a constant of the process).
    void MarkDelivered() { _delivered.store(true, std::memory_order_release); }

protected:
    // Stores the outcome (store writes it under the lock) and runs the continuations.
    template <class Store>
    bool TryComplete(const OwnerRef& owner, TaskStatus status, Store&& store, std::coroutine_handle<>* tail) {
        std::vector<Continuation> continuations;
        Waiting* waiting;
        {
            std::lock_guard lock(_lock);
            if (_status.load(std::memory_order_relaxed) != TaskStatus::WaitingForActivation) return false;
            store();
            if (!IsMainThread()) {
                _completedOffMain = true;
                _completedEpoch = MainQueue().Epoch();
            }
            continuations.swap(_continuations);
            waiting = _waiting.get();
            _status.store(status, std::memory_order_release);
        }
        if (waiting || !continuations.empty()) Finish(owner, continuations, waiting, tail);
        return true;
    }

private:
    // Threads blocked in WaitFor (made for the first of them).
    struct Waiting {
        std::mutex mutex;
        std::condition_variable done;
        size_t aside = 0; // workers among them, set aside from the work in flight
    };

    void Finish(const OwnerRef& owner, std::vector<Continuation>& continuations, Waiting* waiting,
                std::coroutine_handle<>* tail);
    void PostToMainThread(std::shared_ptr<TaskStateBase> self, Continuation continuation);
    [[noreturn]] void ThrowFailure();
    [[noreturn]] static void ThrowNoErrors();

    mutable SpinLock _lock;
    std::atomic<TaskStatus> _status{TaskStatus::WaitingForActivation};
    bool _completedOffMain = false;      // written before the status is published
    std::uint64_t _completedEpoch = 0;   // the main queue's frame epoch of an off-main completion
    std::atomic<bool> _delivered{false}; // a completion from another thread reached the main thread
    std::atomic<bool> _observed{false};
    std::vector<Continuation> _continuations;
    std::unique_ptr<Waiting> _waiting;
    std::shared_ptr<AggregateException> _aggregate; // the failures, in order
    std::exception_ptr _cancellation;
    mutable std::atomic<std::uint64_t> _id{0}; // given when first asked
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    static bool TrySetResult(const std::shared_ptr<TaskState>& self, U&& value, std::coroutine_handle<>* tail = nullptr) {
        return self->TryComplete(OwnerRef(self), TaskStatus::RanToCompletion,
                                 [&] { self->_value.emplace(std::forward<U>(value)); }, tail);
    }
    // Only after a successful completion.
    const T& Value() const { return *_value; }

private:
    std::optional<T> _value;
};

// Registers on a state through its handle.
template <class S>
bool Await(const std::shared_ptr<S>& state, std::coroutine_handle<> handle, bool onMainThread) {
    return state->Await(OwnerRef(state), handle, onMainThread);
}
template <class S>
void AddCallback(const std::shared_ptr<S>& state, Action callback, bool toMainThread = false) {
    state->AddCallback(OwnerRef(state), std::move(callback), toMainThread);
}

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

inline constexpr const char* kNullTaskAwaited = "A null task cannot be awaited.";

// The awaiter of co_await task. The awaited handle outlives the await (it is the operand of the full
// expression), so the awaiter keeps a plain pointer to it.
template <class T>
struct TaskAwaiter {
    const std::shared_ptr<StateOf_t<T>>* state;

    bool await_ready() const {
        if (!*state) throw InvalidOperationException(kNullTaskAwaited);
        return (*state)->IsReadyHere();
    }
    bool await_suspend(std::coroutine_handle<> handle) { return Await(*state, handle, IsMainThread()); }
    decltype(auto) await_resume() const {
        (*state)->ThrowIfNotSuccessful();
        if constexpr (!std::is_void_v<T>) return T((*state)->Value());
    }
};

template <class T>
struct PromiseBase {
    std::shared_ptr<StateOf_t<T>> state = std::make_shared<StateOf_t<T>>();
    std::exception_ptr error;

    static void* operator new(std::size_t size) { return AllocateCoroutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeCoroutineFrame(frame, size); }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        // Completes the task, hands its last same-thread awaiter off, then lets the coroutine run off its
        // end so that its frame is freed.
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            auto& promise = handle.promise();
            std::coroutine_handle<> next;
            if (promise.error) {
                if (ExceptionAs<OperationCanceledException>(promise.error))
                    TaskStateBase::TrySetCanceled(promise.state, promise.error, &next);
                else
                    TaskStateBase::TrySetException(promise.state, {promise.error}, &next);
            } else {
                promise.Publish(&next);
            }
            if (next) HandOff(next);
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
    void Publish(std::coroutine_handle<>* tail) { TaskState<T>::TrySetResult(this->state, std::move(*value), tail); }
};

template <>
struct TaskPromise<void> : PromiseBase<void> {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void Publish(std::coroutine_handle<>* tail) { TaskStateBase::TrySetResultVoid(state, tail); }
};

} // namespace detail

// --- Task<> ------------------------------------------------------------------------------------------

template <>
class [[nodiscard]] Task<void> {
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

    // Awaiting a null task raises InvalidOperationException.
    detail::TaskAwaiter<void> operator co_await() const { return {&_state}; }

    // f(Task<>) -> U or Task<U>; the continuation's task. Defined in TaskContinuations.h.
    template <class F>
    auto ContinueWith(F f, TaskScheduler scheduler = TaskScheduler::Inline) const;

    friend bool operator==(const Task& a, const Task& b) { return a._state == b._state; }
    const std::shared_ptr<detail::TaskStateBase>& State() const { return _state; }

private:
    std::shared_ptr<detail::TaskStateBase> _state;
};

// --- Task<T> -----------------------------------------------------------------------------------------

template <class T>
class [[nodiscard]] Task {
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

    detail::TaskAwaiter<T> operator co_await() const { return {&_state}; }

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

} // namespace rt
