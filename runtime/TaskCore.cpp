#include "runtime/TaskCore.h"

#include "runtime/InFlight.h"
#include "runtime/TaskForget.h"

#include <chrono>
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

// The resumption running on this thread, and the awaiter handed to it.
thread_local int t_resuming = 0;
thread_local std::coroutine_handle<> t_handedOff;

// How many plain callbacks may nest on one thread before further ones wait for the outermost.
constexpr int kMaxCallbackDepth = 64;
thread_local int t_callbackDepth = 0;
thread_local std::deque<Action>* t_deferred = nullptr;

void Execute(Action& callback) {
    try {
        callback();
    } catch (...) {
        ReportUnhandledFailure(std::current_exception(), "task continuation");
    }
}

} // namespace

void Resume(std::coroutine_handle<> handle) {
    auto outer = std::exchange(t_handedOff, nullptr);
    ++t_resuming;
    for (;;) {
        handle.resume();
        if (!t_handedOff) break;
        handle = std::exchange(t_handedOff, nullptr);
    }
    --t_resuming;
    t_handedOff = outer;
}

void HandOff(std::coroutine_handle<> handle) {
    if (t_resuming > 0 && !t_handedOff) {
        t_handedOff = handle;
        return;
    }
    Resume(handle);
}

void RunCallback(Action& callback) {
    if (t_callbackDepth >= kMaxCallbackDepth) {
        if (!t_deferred) t_deferred = new std::deque<Action>;
        t_deferred->push_back(std::move(callback));
        return;
    }
    ++t_callbackDepth;
    Execute(callback);
    if (t_callbackDepth == 1) {
        while (t_deferred && !t_deferred->empty()) {
            Action next = std::move(t_deferred->front());
            t_deferred->pop_front();
            Execute(next);
        }
    }
    --t_callbackDepth;
}

__attribute__((noinline)) void* AllocateCoroutineFrame(std::size_t size) { return ::operator new(size); }

__attribute__((noinline)) void FreeCoroutineFrame(void* frame, std::size_t size) noexcept {
    ::operator delete(frame, size);
}

TaskStateBase::~TaskStateBase() {
    if (_status.load(std::memory_order_relaxed) == TaskStatus::Faulted &&
        !_observed.load(std::memory_order_relaxed)) {
        ReportUnhandledFailure(std::make_exception_ptr(AggregateException(
                                   _aggregate->InnerExceptions(),
                                   "A Task's exception(s) were not observed either by Waiting on the Task or "
                                   "accessing its Exception property.")),
                               "unobserved task");
    }
}

std::uint64_t TaskStateBase::Id() const {
    auto id = _id.load(std::memory_order_acquire);
    if (id) return id;
    std::uint64_t fresh = g_nextTaskId.fetch_add(1, std::memory_order_relaxed);
    return _id.compare_exchange_strong(id, fresh, std::memory_order_acq_rel) ? fresh : id;
}

void TaskStateBase::ThrowNoErrors() { throw ArgumentException("The exceptions collection was empty.", "exceptions"); }

void TaskStateBase::Finish(const OwnerRef& owner, std::vector<Continuation>& continuations, Waiting* waiting,
                           std::coroutine_handle<>* tail) {
    if (waiting) {
        std::lock_guard lock(waiting->mutex);
        // The workers blocked in WaitFor count as work again before they wake.
        InFlightWork::PutBack(std::exchange(waiting->aside, 0));
        waiting->done.notify_all();
    }
    if (continuations.empty()) return;
    // A continuation may drop the last handle to this task.
    auto keepAlive = owner.Copy();
    const bool onMain = IsMainThread();
    for (size_t i = 0; i < continuations.size(); ++i) {
        auto& c = continuations[i];
        if (c.toMainThread && !onMain) {
            PostToMainThread(keepAlive, std::move(c));
        } else if (c.handle) {
            if (tail && i + 1 == continuations.size())
                *tail = c.handle; // the completing coroutine hands it off once it has finished
            else
                Resume(c.handle);
        } else {
            RunCallback(c.callback);
        }
    }
}

void TaskStateBase::PostToMainThread(std::shared_ptr<TaskStateBase> self, Continuation continuation) {
    // Handed on by the main thread for a completion that came from a worker within this frame: it waits
    // for the next frame boundary, as the worker's own post would have.
    auto& queue = MainQueue();
    const bool arrival = _completedOffMain && _completedEpoch == queue.Epoch();
    auto post = [&queue, arrival](Action action) {
        if (arrival)
            queue.PostArrival(std::move(action));
        else
            queue.Post(std::move(action));
    };
    post([self = std::move(self), c = std::move(continuation)]() mutable {
        // From now on main-thread awaiters of this task go on at once.
        self->_delivered.store(true, std::memory_order_release);
        if (c.handle)
            Resume(c.handle);
        else
            RunCallback(c.callback);
    });
}

bool TaskStateBase::Await(const OwnerRef& owner, std::coroutine_handle<> handle, bool onMainThread) {
    {
        std::lock_guard lock(_lock);
        if (_status.load(std::memory_order_relaxed) == TaskStatus::WaitingForActivation) {
            _continuations.push_back(Continuation{handle, nullptr, onMainThread});
            return true;
        }
    }
    if (onMainThread && _completedOffMain && !_delivered.load(std::memory_order_acquire)) {
        PostToMainThread(owner.Copy(), Continuation{handle, nullptr, true});
        return true;
    }
    return false;
}

void TaskStateBase::AddCallback(const OwnerRef& owner, Action callback, bool toMainThread) {
    {
        std::lock_guard lock(_lock);
        if (_status.load(std::memory_order_relaxed) == TaskStatus::WaitingForActivation) {
            _continuations.push_back(Continuation{{}, std::move(callback), toMainThread});
            return;
        }
    }
    if (toMainThread &&
        (!IsMainThread() || (_completedOffMain && !_delivered.load(std::memory_order_acquire)))) {
        PostToMainThread(owner.Copy(), Continuation{{}, std::move(callback), true});
        return;
    }
    RunCallback(callback);
}

bool TaskStateBase::WaitFor(double milliseconds) {
    if (IsCompleted()) return true;
    Waiting* waiting;
    {
        std::lock_guard lock(_lock);
        if (IsCompleted()) return true;
        if (!_waiting) _waiting = std::make_unique<Waiting>();
        waiting = _waiting.get(); // lives as long as the state
    }
    std::unique_lock lock(waiting->mutex);
    auto completed = [this] { return IsCompleted(); };
    if (completed()) return true;
    // A worker blocked here may wait for the main thread or the engine's clock: it is set aside from the
    // work in flight until the completion puts it back.
    const bool aside = !IsMainThread();
    if (aside) {
        ++waiting->aside;
        InFlightWork::SetAside(1);
    }
    bool done = true;
    ThreadPool::NoteWaiting(true); // the pool may go on meanwhile
    if (milliseconds < 0)
        waiting->done.wait(lock, completed);
    else
        done = waiting->done.wait_for(lock, std::chrono::duration<double, std::milli>(milliseconds), completed);
    ThreadPool::NoteWaiting(false);
    if (aside && !done) {
        --waiting->aside;
        InFlightWork::PutBack(1);
    }
    return done;
}

std::shared_ptr<AggregateException> TaskStateBase::Exception() {
    if (Status() != TaskStatus::Faulted) return nullptr;
    MarkObserved();
    return _aggregate; // written before the status was published, never again
}

std::exception_ptr TaskStateBase::Cancellation() const {
    if (Status() != TaskStatus::Canceled) return nullptr;
    return _cancellation; // written before the status was published, never again
}

void TaskStateBase::ThrowFailure() {
    switch (Status()) {
    case TaskStatus::Faulted: {
        MarkObserved();
        std::rethrow_exception(_aggregate->InnerExceptions().front());
    }
    case TaskStatus::Canceled: {
        auto cancellation = Cancellation();
        if (auto* e = ExceptionAs<TaskCanceledException>(cancellation)) throw *e;
        throw TaskCanceledException();
    }
    case TaskStatus::WaitingForActivation: throw InvalidOperationException("The task has not completed yet.");
    case TaskStatus::RanToCompletion: break;
    }
    throw InvalidOperationException("The task completed successfully.");
}

void ReportForgotten(TaskStateBase& state, const char* origin) {
    auto failure = state.Exception();
    if (!failure) return;
    const auto& inner = failure->InnerExceptions();
    ReportUnhandledFailure(inner.size() == 1 ? inner.front() : std::make_exception_ptr(*failure), origin);
}

} // namespace detail

void Task<void>::Wait() const {
    _state->Wait();
    if (IsCompletedSuccessfully()) return;
    if (IsCanceled()) throw AggregateException({std::make_exception_ptr(TaskCanceledException())});
    throw AggregateException(Exception()->InnerExceptions());
}

} // namespace rt
