/*
 * Carries a task from pending to its one final state and runs whatever was waiting for it.
 * Completion goes through TryComplete, which under the state's mutex stores the outcome, takes the
 * continuations and publishes the status, then wakes blocked waiters and hands the continuations
 * to Dispatch, to run here or on the main thread. The combinators and delays further down build on
 * this: they hang callbacks on tasks, timers or tokens and let the first TrySet call on a
 * completion source decide. A failure that nobody reads is reported when the state is destroyed.
 */
#include "runtime/Task.h"

#include <deque>

namespace rt {

const char* ToString(TaskStatus status) {
    switch (status) {
    case TaskStatus::WaitingForActivation: return "WaitingForActivation";
    case TaskStatus::RanToCompletion: return "RanToCompletion";
    case TaskStatus::Canceled: return "Canceled";
    case TaskStatus::Faulted: return "Faulted";
    }
    return "Unknown";
}

namespace detail {
namespace {

std::atomic<std::uint64_t> g_nextTaskId{1};

// How many inline resumptions may nest on one thread before further ones are queued behind them.
constexpr int kMaxInlineDepth = 64;
// Counts the RunInline calls nested on this thread. The queue below is created at the first
// overflow and drained by the outermost call.
thread_local int t_inlineDepth = 0;
thread_local std::deque<Continuation>* t_deferred = nullptr;

// A callback's exception is reported here because it would otherwise unwind into the code
// completing the task and keep the remaining continuations from running.
void Execute(Continuation& continuation) {
    if (continuation.handle) {
        continuation.handle.resume();
        return;
    }
    try {
        continuation.callback();
    } catch (...) {
        ReportUnhandledFailure(std::current_exception(), "task continuation");
    }
}

} // namespace

// Bounds stack growth when continuations complete further tasks. In a chain of 100, the first 64
// nest and the 65th is queued; once the stack has unwound to depth 1 it runs there, and the other
// 35 nest beneath it. A queued continuation therefore runs after RunInline has returned to its
// caller.
void RunInline(Continuation continuation) {
    if (t_inlineDepth >= kMaxInlineDepth) {
        if (!t_deferred) t_deferred = new std::deque<Continuation>;
        t_deferred->push_back(std::move(continuation));
        return;
    }
    ++t_inlineDepth;
    Execute(continuation);
    if (t_inlineDepth == 1) {
        while (t_deferred && !t_deferred->empty()) {
            // Taken off the queue before it runs, as it may itself nest to the limit and append
            // more, which this loop then picks up.
            Continuation next = std::move(t_deferred->front());
            t_deferred->pop_front();
            Execute(next);
        }
    }
    --t_inlineDepth;
}

void Dispatch(Continuation continuation) {
    if (continuation.toMainThread && !IsMainThread()) {
        MainQueue().Post([c = std::move(continuation)]() mutable { RunInline(std::move(c)); });
        return;
    }
    RunInline(std::move(continuation));
}

// Inline, and MainThread when already on it, run the action before returning, so an exception from
// it reaches the caller; the other cases only post it.
void Schedule(TaskScheduler scheduler, Action action) {
    switch (scheduler) {
    case TaskScheduler::Inline: action(); return;
    case TaskScheduler::ThreadPool: Pool().Post(std::move(action)); return;
    case TaskScheduler::MainThread:
        if (IsMainThread())
            action();
        else
            MainQueue().Post(std::move(action));
        return;
    }
}

// Relaxed order is enough: the ids need only be distinct, and they order no other memory.
TaskStateBase::TaskStateBase() : _id(g_nextTaskId.fetch_add(1, std::memory_order_relaxed)) {}

TaskStateBase::~TaskStateBase() {
    // Only a fault that neither Exception nor ThrowIfNotSuccessful has marked as observed is
    // reported; a cancelled task goes quietly. The inner failures are wrapped anew so that the
    // report carries its own message.
    if (_status.load(std::memory_order_relaxed) == TaskStatus::Faulted &&
        !_observed.load(std::memory_order_relaxed)) {
        auto aggregate = _aggregate ? _aggregate : std::make_shared<AggregateException>(_errors);
        ReportUnhandledFailure(std::make_exception_ptr(AggregateException(
                                   aggregate->InnerExceptions(),
                                   "A Task's exception(s) were not observed either by Waiting on the Task or "
                                   "accessing its Exception property.")),
                               "unobserved task");
    }
}

bool TaskStateBase::TrySetException(std::vector<std::exception_ptr> errors) {
    // ThrowIfNotSuccessful takes the front of _errors, so a faulted task must hold at least one
    // failure.
    if (errors.empty()) throw ArgumentException("The exceptions collection was empty.", "exceptions");
    return TryComplete(TaskStatus::Faulted, std::move(errors), nullptr);
}

bool TaskStateBase::TrySetCanceled(std::exception_ptr cancellation) {
    return TryComplete(TaskStatus::Canceled, {}, std::move(cancellation));
}

// The first caller wins; later ones get false and change nothing. The outcome is written before
// the status, so whoever sees a final status under the mutex also finds its data. If store throws,
// the status is untouched and the task can still be completed.
bool TaskStateBase::TryComplete(TaskStatus status, std::vector<std::exception_ptr> errors,
                                std::exception_ptr cancellation, const std::function<void()>& store) {
    std::vector<Continuation> continuations;
    {
        std::lock_guard lock(_mutex);
        if (_status.load(std::memory_order_relaxed) != TaskStatus::WaitingForActivation) return false;
        if (store) store();
        _errors = std::move(errors);
        if (status == TaskStatus::Faulted) _aggregate = std::make_shared<AggregateException>(_errors);
        _cancellation = std::move(cancellation);
        // Adding a continuation takes the same mutex, so it either lands in the list before this
        // swap or finds the final status: none is lost and none runs twice.
        continuations.swap(_continuations);
        _status.store(status, std::memory_order_release);
        // Puts back all set-aside waiters at once, before they wake; zeroing the count keeps them
        // from being put back twice.
        InFlightWork::PutBack(std::exchange(_asideWaiters, 0));
    }
    _done.notify_all();
    if (continuations.empty()) return true;
    // A continuation may drop the last handle to this task.
    auto keepAlive = shared_from_this();
    // Runs outside the lock, because a continuation that reads this task's outcome locks _mutex
    // again.
    for (auto& continuation : continuations) Dispatch(std::move(continuation));
    return true;
}

// False means the task has already completed and the continuation was dropped without running, so
// the caller has to carry on by itself.
bool TaskStateBase::TryAddContinuation(Continuation continuation) {
    std::lock_guard lock(_mutex);
    if (_status.load(std::memory_order_relaxed) != TaskStatus::WaitingForActivation) return false;
    _continuations.push_back(std::move(continuation));
    return true;
}

// The main-thread wish is cleared for a queued continuation too: it later runs on whichever thread
// completes the task.
void TaskStateBase::AddContinuation(Continuation continuation) {
    // A completed task runs the continuation now, on this thread.
    continuation.toMainThread = false;
    {
        std::lock_guard lock(_mutex);
        if (_status.load(std::memory_order_relaxed) == TaskStatus::WaitingForActivation) {
            _continuations.push_back(std::move(continuation));
            return;
        }
    }
    RunInline(std::move(continuation));
}

void TaskStateBase::Wait() { WaitFor(-1); }

// A negative time waits without limit. The result is false only when the time ran out with the
// task still pending.
bool TaskStateBase::WaitFor(double milliseconds) {
    if (IsCompleted()) return true;
    std::unique_lock lock(_mutex);
    // A worker blocked here may wait for the main thread or the engine's clock: it is set aside until
    // the completion puts it back.
    bool aside = !IsMainThread() && !IsCompleted();
    // Completion is checked again under the lock, since it may have come after the first check; a
    // waiter counted then would miss the put-back in TryComplete.
    if (aside) {
        ++_asideWaiters;
        InFlightWork::SetAside(1);
    }
    bool done = true;
    if (milliseconds < 0)
        _done.wait(lock, [this] { return IsCompleted(); });
    else
        done = _done.wait_for(lock, std::chrono::duration<double, std::milli>(milliseconds),
                              [this] { return IsCompleted(); });
    // After a completion TryComplete has already put this waiter back; only one that timed out
    // undoes its own count, still under the lock.
    if (aside && !done) {
        --_asideWaiters;
        InFlightWork::PutBack(1);
    }
    return done;
}

// Asking for the failure counts as observing it and silences the report in the destructor. The
// result is null unless the task faulted.
std::shared_ptr<AggregateException> TaskStateBase::Exception() {
    if (Status() != TaskStatus::Faulted) return nullptr;
    MarkObserved();
    std::lock_guard lock(_mutex);
    return _aggregate;
}

// Raises the first failure itself, not the aggregate; the others stay readable through Exception.
void TaskStateBase::ThrowIfNotSuccessful() {
    switch (Status()) {
    case TaskStatus::RanToCompletion: return;
    case TaskStatus::Faulted: {
        MarkObserved();
        std::exception_ptr first;
        {
            std::lock_guard lock(_mutex);
            first = _errors.front();
        }
        std::rethrow_exception(first);
    }
    case TaskStatus::Canceled: {
        std::exception_ptr cancellation;
        {
            std::lock_guard lock(_mutex);
            cancellation = _cancellation;
        }
        // A stored cancellation of another type is replaced by a plain TaskCanceledException, so
        // callers have one type to catch.
        if (auto* e = ExceptionAs<TaskCanceledException>(cancellation)) throw *e;
        throw TaskCanceledException();
    }
    case TaskStatus::WaitingForActivation:
        throw InvalidOperationException("The task has not completed yet.");
    }
}

} // namespace detail

// Unlike ThrowIfNotSuccessful, this raises failures and cancellation alike wrapped in an
// AggregateException.
void Task<void>::Wait() const {
    _state->Wait();
    if (IsCompletedSuccessfully()) return;
    if (IsCanceled()) throw AggregateException({std::make_exception_ptr(TaskCanceledException())});
    throw AggregateException(Exception()->InnerExceptions());
}

Task<void> CompletedTask() {
    // One state is shared by all callers; being complete already, it runs added continuations at
    // once and stores none.
    static const Task<void> completed = [] {
        TaskCompletionSource<> source;
        source.SetResult();
        return source.Task();
    }();
    return completed;
}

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
    // Count and list must be set before the first callback is added, since a finished task runs it
    // at once. The loop below walks the parameter, not this copy, because the last callback clears
    // the copy.
    join->tasks = tasks;
    auto result = join->source.Task();
    for (auto& task : tasks) {
        task.State()->AddContinuation(detail::Continuation{{},
                                                           [join] {
                                                               {
                                                                   // Only the last task to end gets past this: with
                                                                   // three tasks the count goes 2, 1, 0. Failures are
                                                                   // then gathered in argument order, and one fault
                                                                   // outweighs any cancellation.
                                                                   std::lock_guard lock(join->mutex);
                                                                   if (--join->remaining > 0) return;
                                                               }
                                                               std::vector<std::exception_ptr> errors;
                                                               bool cancelled = false;
                                                               for (auto& t : join->tasks) {
                                                                   if (t.IsFaulted()) {
                                                                       auto e = t.Exception();
                                                                       for (auto& inner : e->InnerExceptions())
                                                                           errors.push_back(inner);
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
                                                           },
                                                           false});
    }
    return result;
}

// The result succeeds with the first finished task as its value, even if that one faulted. The
// callback holds its task weakly, as the task itself stores the callback.
Task<Task<void>> WhenAny(std::vector<Task<void>> tasks) {
    if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.", "tasks");
    TaskCompletionSource<Task<void>> source;
    for (auto& task : tasks) {
        if (!task) throw ArgumentException("The tasks argument included a null value.", "tasks");
        std::weak_ptr<detail::TaskStateBase> weak = task.State();
        task.State()->AddContinuation(detail::Continuation{{},
                                                           [source, weak]() mutable {
                                                               if (auto s = weak.lock()) source.TrySetResult(Task<void>(s));
                                                           },
                                                           false});
    }
    return source.Task();
}

// A delay of -1 sets no timer and ends only through the token. A token that has already fired
// cancels even a delay of 0.
Task<void> Delay(double milliseconds, CancellationToken token) {
    if (milliseconds < -1) throw ArgumentOutOfRangeException("millisecondsDelay");
    if (token.IsCancellationRequested()) return FromCanceled();
    if (milliseconds == 0) return CompletedTask();
    struct DelayState {
        TaskCompletionSource<> source;
        TimerQueue::TimerId timer = 0;
        CancellationTokenRegistration registration;
    };
    auto state = std::make_shared<DelayState>();
    auto result = state->source.Task();
    if (milliseconds > 0) {
        state->timer = Timers().Schedule(milliseconds, [state] {
            // Drops the token's callback, which would otherwise hold this state for as long as it
            // stays registered.
            state->registration.Unregister();
            state->source.TrySetResult();
        });
    }
    if (token.CanBeCanceled()) {
        // The token keeps the delay alive while registered: an endless delay ends only through it.
        state->registration = token.Register([state] {
            if (state->timer) Timers().Cancel(state->timer);
            state->source.TrySetCanceled();
        });
    }
    return result;
}

Task<void> NextFrame() {
    TaskCompletionSource<> source;
    OnNextFrame([source]() mutable { source.TrySetResult(); });
    return source.Task();
}

// A timeout ends only the returned task; the original keeps running. If it faults later, reading
// its Exception below still marks the failure as observed, so it is neither delivered nor
// reported.
Task<void> WithTimeout(Task<void> task, double milliseconds) {
    if (task.IsCompleted() || milliseconds < 0) return task;
    TaskCompletionSource<> source;
    auto timer = Timers().Schedule(milliseconds, [source]() mutable {
        source.TrySetException(TimeoutException());
    });
    // Weak: a task that never completes must not keep itself alive through its own continuation.
    std::weak_ptr<detail::TaskStateBase> weak = task.State();
    task.State()->AddContinuation(detail::Continuation{{},
                                                       [source, weak, timer]() mutable {
                                                           Timers().Cancel(timer);
                                                           auto state = weak.lock();
                                                           if (!state) return;
                                                           Task<void> task(state);
                                                           if (task.IsCompletedSuccessfully())
                                                               source.TrySetResult();
                                                           else if (task.IsCanceled())
                                                               source.TrySetCanceled();
                                                           else
                                                               source.TrySetException(task.Exception()->InnerExceptions());
                                                       },
                                                       false});
    return source.Task();
}

} // namespace rt
