#pragma once
// The threads the system knows: the main thread (recorded once), the main-thread queue that the engine
// drains once per frame, a small thread pool, the timer queue that the engine's clock drives, and the
// one-shot callbacks of the next frame.
#include "runtime/InFlight.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt {

using Action = std::function<void()>;

// --- main thread -------------------------------------------------------------------------------------

// Records the calling thread as the main thread (the engine does it at boot; tests may do it again).
void SetMainThread();
void SetMainThread(std::thread::id id);
namespace detail {
// Asked on every await and completion: one atomic load, no lock. The default id names no thread.
extern std::atomic<std::thread::id> g_mainThread;
} // namespace detail

// False before any main thread was recorded.
inline bool IsMainThread() {
    auto main = detail::g_mainThread.load(std::memory_order_acquire);
    return main != std::thread::id() && main == std::this_thread::get_id();
}
std::thread::id MainThreadId();
// A small number naming the calling thread in log lines: 1 for the first thread that asks, then 2, 3, ...
int CurrentThreadNumber();

// --- runs --------------------------------------------------------------------------------------------

// A run is the life of one engine. The main-thread queue and the pool stamp what is posted with the run
// it belongs to and drop it when that run is over, so late work of one engine (a pool job that finishes
// after its engine is gone) never reaches the next one. Outside any engine the time between runs counts
// as a run of its own.
//
// A run may carry a context that its work keeps alive (the engine's table of run statics): a pool job
// holds the context of its run from its posting until it has run or been dropped, so a job still running
// when its run ends reads its own run's context, never a freed one or the next run's.
//
// Starts a new run (the engine, when made) and ends it (the engine, when gone). The end drops the pool
// jobs of the run that have not started and then lets the context go: it is destroyed there, or by the
// last job of the run still running, once that job is done.
void BeginRun(std::shared_ptr<void> context = {});
void EndRun();
// The run the calling code belongs to: a pool job's is the run of the code that posted it, anyone
// else's is the current one.
std::uint64_t CurrentRun();
// In a pool job (true), the context of the job's run (null for a run without one).
struct JobContext {
    bool inJob = false;
    void* context = nullptr;
};
JobContext CurrentJobContext();
// For code that reads the job's context on a hot path and keeps its own thread-local copy (the engine's
// run statics): told on the worker when a job starts belonging to its run (true, the run's context), when
// its context goes (true, null) and when it is done (false, null).
using JobContextObserver = void (*)(bool inJob, void* context);
void SetJobContextObserver(JobContextObserver observer);

// --- main-thread queue -------------------------------------------------------------------------------

// A first-in-first-out queue of actions for the main thread. Any thread may post; one thread (the main
// thread) takes. The lock is held for one queue operation at a time, never while an action runs; a drain
// takes everything posted so far in one step and runs it from its own batch.
//
// Frame boundaries: while arrivals are held (the engine's fixed step), what other threads post waits for
// the next frame boundary (BeginFrame) instead of landing in the middle of a frame, so whether a worker
// finished before or after some point of a frame never decides what that frame sees. Arrivals join the
// queue in the order they came. Posts made on the main thread go in at once. What was posted for a run
// that has ended is dropped unrun.
class MainThreadQueue {
public:
    void Post(Action action);
    // Posted as if by another thread: what the main thread hands on for a worker's completion.
    void PostArrival(Action action);
    void HoldArrivals(bool hold);
    bool HoldsArrivals() const { return _holding.load(std::memory_order_acquire); }
    // The frame boundary: held arrivals join the queue and the epoch goes up by one.
    void BeginFrame();
    // Frame boundaries so far (a completion stamps it to know whether it came within the current frame).
    std::uint64_t Epoch() const { return _epoch.load(std::memory_order_acquire); }
    // The draining thread only.
    bool TryTake(Action& action);
    bool IsEmpty() const;
    size_t Count() const;
    // Every action ever posted (hops to the main thread, for benchmarks).
    std::uint64_t TotalPosted() const { return _totalPosted.load(std::memory_order_relaxed); }
    // Runs actions until the queue is empty, actions posted meanwhile included. A failure of an action
    // goes to onError (or, without one, to the unhandled-failure hook) and the drain goes on. A drain
    // started from inside an action goes on with the same batch, so the order stays the order of posting.
    void DrainAll(const std::function<void(std::exception_ptr)>& onError = {});
    void Clear();

private:
    struct Posted {
        Action action;
        std::uint64_t run = 0;
    };
    bool Refill();
    // The next action of the batch for the current run; false at the batch's end.
    bool NextOfBatch(Action& action);

    void Append(Action&& action, bool arrival);

    mutable std::mutex _mutex;
    std::vector<Posted> _actions;
    std::vector<Posted> _arrivals; // held until the next frame boundary
    std::atomic<size_t> _held{0};  // in _arrivals
    std::atomic<bool> _holding{false};
    std::atomic<std::uint64_t> _epoch{0};
    std::atomic<size_t> _waiting{0}; // in _actions
    std::atomic<size_t> _inBatch{0}; // in the batch, not yet run
    std::atomic<std::uint64_t> _totalPosted{0};
    // The drain's own batch: touched by the draining thread only.
    std::vector<Posted> _batch;
    size_t _next = 0;
};

MainThreadQueue& MainQueue();

// --- thread pool -------------------------------------------------------------------------------------

class ThreadPool {
public:
    explicit ThreadPool(unsigned threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The action counts as work in flight until it has run. An action of a run that has ended by the
    // time a worker takes it is dropped unrun.
    void Post(Action action);
    unsigned ThreadCount() const { return static_cast<unsigned>(_threads.size()); }
    // Every action ever posted (hops to the pool, for benchmarks).
    std::uint64_t TotalPosted() const { return _totalPosted.load(std::memory_order_relaxed); }
    static bool IsPoolThread();

    // In step with the frames (the engine's fixed step): one action runs at a time, in the order they
    // were posted, and none starts while the main thread runs a frame, unless the main thread waits in
    // it. What workers do then never interleaves with a frame, so a run repeats whatever the machine's
    // load. An action blocked in a task's wait lets the next one start.
    void SetInStep(bool inStep);
    // The engine marks the frame it runs.
    void SetMainThreadInFrame(bool inFrame);
    // The calling thread blocks in a wait now (a pool thread or the main thread), or is back.
    static void NoteWaiting(bool waiting);

private:
    struct Job {
        Action action;
        InFlightWork::Ticket ticket;
        std::uint64_t run = 0;
        std::shared_ptr<void> context; // of its run
    };
    void Work();
    friend void EndRun();
    // Takes out the jobs of the run that have not started.
    void TakeJobsOf(std::uint64_t run, std::vector<Job>& taken);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _work;
    std::atomic<std::uint64_t> _totalPosted{0};
    bool _stopping = false;
    bool _inStep = false;
    bool _mainInFrame = false;
    int _mainWaiting = 0;
    int _running = 0; // actions running and not blocked in a wait
    std::vector<std::thread> _threads;

    bool MayStart() const { return !_inStep || (_running == 0 && (!_mainInFrame || _mainWaiting > 0)); }
    void Change(int ThreadPool::*counter, int delta);
};

ThreadPool& Pool();

// --- timers ------------------------------------------------------------------------------------------

// Timers on a clock that somebody advances: the engine advances it every frame to its clock's time, tests
// advance it by hand. Callbacks run on the advancing thread, outside the lock, in due order.
class TimerQueue {
public:
    using TimerId = std::uint64_t;

    TimerId Schedule(double delayMs, Action callback);
    // True when the timer was still waiting.
    bool Cancel(TimerId id);
    void AdvanceTo(double nowMs);
    void AdvanceBy(double deltaMs);
    double NowMs() const;
    size_t PendingCount() const;
    // Drops every timer and sets the clock back to zero (a new engine boot).
    void Reset();

private:
    mutable std::mutex _mutex;
    double _now = 0;
    TimerId _next = 1;
    std::multimap<std::pair<double, TimerId>, Action> _byDue;
    std::map<TimerId, double> _due;
};

TimerQueue& Timers();

// --- frames ------------------------------------------------------------------------------------------

// Runs a callback at the start of the next frame (the engine calls RunFrameCallbacks once per frame).
void OnNextFrame(Action callback);
void RunFrameCallbacks();
void ClearFrameCallbacks();

// --- failures nobody handled -------------------------------------------------------------------------

// Receives failures that nobody observes: faulted tasks dropped unobserved, failing continuations,
// failing actions of a drain without its own handler. The engine routes it to its console; the default
// writes to stderr. Called from any thread.
using UnhandledFailureHandler = std::function<void(std::exception_ptr error, const char* origin)>;
void SetUnhandledFailureHandler(UnhandledFailureHandler handler);
void ReportUnhandledFailure(std::exception_ptr error, const char* origin);

// --- diagnostics -------------------------------------------------------------------------------------

// Receives the runtime's debug lines (a handler of a destroyed target skipped and removed, ...). The
// engine routes them to its console; the default writes to stderr. Called from any thread.
using DiagnosticHandler = std::function<void(const std::string& line)>;
void SetDiagnosticHandler(DiagnosticHandler handler);
void ReportDiagnostic(const std::string& line);

} // namespace rt
