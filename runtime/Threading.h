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
// False before any main thread was recorded.
bool IsMainThread();
std::thread::id MainThreadId();
// A small number naming the calling thread in log lines: 1 for the first thread that asks, then 2, 3, ...
int CurrentThreadNumber();

// A first-in-first-out queue of actions for the main thread. Any thread may post; one thread (the main
// thread) takes. The lock is held for one queue operation at a time, never while an action runs; a drain
// takes everything posted so far in one step and runs it from its own batch.
class MainThreadQueue {
public:
    void Post(Action action);
    // The draining thread only.
    bool TryTake(Action& action);
    bool IsEmpty() const;
    size_t Count() const;
    // Runs actions until the queue is empty, actions posted meanwhile included. A failure of an action
    // goes to onError (or, without one, to the unhandled-failure hook) and the drain goes on. A drain
    // started from inside an action goes on with the same batch, so the order stays the order of posting.
    void DrainAll(const std::function<void(std::exception_ptr)>& onError = {});
    void Clear();

private:
    bool Refill();

    mutable std::mutex _mutex;
    std::vector<Action> _actions;
    std::atomic<size_t> _posted{0}; // actions waiting in _actions and the batch
    // The drain's own batch: touched by the draining thread only.
    std::vector<Action> _batch;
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

    // The action counts as work in flight until it has run.
    void Post(Action action);
    unsigned ThreadCount() const { return static_cast<unsigned>(_threads.size()); }
    static bool IsPoolThread();

private:
    struct Job {
        Action action;
        InFlightWork::Ticket ticket;
    };
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _work;
    bool _stopping = false;
    std::vector<std::thread> _threads;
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
