#include "runtime/Threading.h"

#include "runtime/Exceptions.h"

#include <atomic>
#include <cstdio>

namespace rt {

// --- main thread -------------------------------------------------------------------------------------

std::atomic<std::thread::id> detail::g_mainThread{};

void SetMainThread() { SetMainThread(std::this_thread::get_id()); }

void SetMainThread(std::thread::id id) { detail::g_mainThread.store(id, std::memory_order_release); }

std::thread::id MainThreadId() { return detail::g_mainThread.load(std::memory_order_acquire); }

int CurrentThreadNumber() {
    static std::atomic<int> next{1};
    thread_local int number = next.fetch_add(1, std::memory_order_relaxed);
    return number;
}

// --- runs --------------------------------------------------------------------------------------------

namespace {
std::atomic<std::uint64_t> g_run{1};
std::mutex g_runMutex; // the run's number and its context change together
std::shared_ptr<void>* g_context = new std::shared_ptr<void>; // of the current run; read until the process ends
const std::shared_ptr<void> kNoContext;
// Of the pool job this thread runs: its run (0 outside jobs) and its run's context (null outside jobs).
thread_local std::uint64_t t_jobRun = 0;
thread_local const std::shared_ptr<void>* t_jobContext = nullptr;

// Every pool, so that the end of a run drops the jobs of that run that have not started.
std::mutex g_poolsMutex;
std::vector<ThreadPool*>* g_pools = new std::vector<ThreadPool*>; // pools may outlive static destruction

std::atomic<JobContextObserver> g_jobObserver{nullptr};

bool IsCurrentRun(std::uint64_t run) { return run == g_run.load(std::memory_order_acquire); }

// The calling worker's job: its run and its run's context (null: not in a job).
void SetJob(std::uint64_t run, const std::shared_ptr<void>* context) {
    t_jobRun = run;
    t_jobContext = context;
    if (auto observer = g_jobObserver.load(std::memory_order_acquire))
        observer(context != nullptr, context ? context->get() : nullptr);
}

// The run and context that what the calling code posts to the pool belongs to.
std::uint64_t CaptureRun(std::shared_ptr<void>& context) {
    if (t_jobContext) {
        context = *t_jobContext;
        return t_jobRun;
    }
    std::lock_guard lock(g_runMutex);
    context = *g_context;
    return g_run.load(std::memory_order_relaxed);
}
} // namespace

void BeginRun(std::shared_ptr<void> context) {
    std::lock_guard lock(g_runMutex);
    g_run.fetch_add(1, std::memory_order_acq_rel);
    g_context->swap(context); // an earlier context goes outside the lock, at the end of this call
}

void EndRun() {
    std::shared_ptr<void> context;
    std::uint64_t ended;
    {
        std::lock_guard lock(g_runMutex);
        ended = g_run.load(std::memory_order_relaxed);
        context.swap(*g_context); // what is posted from here on carries none
    }
    std::vector<ThreadPool::Job> dropped;
    {
        std::lock_guard lock(g_poolsMutex);
        for (auto* pool : *g_pools) pool->TakeJobsOf(ended, dropped);
    }
    dropped.clear();
    // The context goes here unless a job of the run still runs; what it posts at its end still belongs to
    // the ended run and is dropped with it.
    context.reset();
    std::lock_guard lock(g_runMutex);
    g_run.fetch_add(1, std::memory_order_acq_rel);
}

std::uint64_t CurrentRun() { return t_jobRun != 0 ? t_jobRun : g_run.load(std::memory_order_acquire); }

JobContext CurrentJobContext() { return t_jobContext ? JobContext{true, t_jobContext->get()} : JobContext{}; }

void SetJobContextObserver(JobContextObserver observer) { g_jobObserver.store(observer, std::memory_order_release); }

// --- main-thread queue -------------------------------------------------------------------------------

void MainThreadQueue::Post(Action action) {
    // Who posts matters only while arrivals are held.
    Append(std::move(action), _holding.load(std::memory_order_relaxed) && !IsMainThread());
}

void MainThreadQueue::PostArrival(Action action) { Append(std::move(action), true); }

void MainThreadQueue::Append(Action&& action, bool arrival) {
    const std::uint64_t run = CurrentRun();
    std::lock_guard lock(_mutex);
    if (arrival && _holding.load(std::memory_order_relaxed)) {
        _arrivals.emplace_back(std::move(action), run);
        _held.store(_arrivals.size(), std::memory_order_relaxed);
        _totalPosted.store(_totalPosted.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return;
    }
    _actions.emplace_back(std::move(action), run);
    // Plain stores under the lock: only the drain reads them without it.
    _waiting.store(_actions.size(), std::memory_order_relaxed);
    _totalPosted.store(_totalPosted.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void MainThreadQueue::HoldArrivals(bool hold) {
    if (!hold) BeginFrame(); // nothing held stays behind
    std::lock_guard lock(_mutex);
    _holding.store(hold, std::memory_order_release);
}

void MainThreadQueue::BeginFrame() {
    std::lock_guard lock(_mutex);
    if (!_arrivals.empty()) {
        for (auto& action : _arrivals) _actions.push_back(std::move(action));
        _arrivals.clear();
        _held.store(0, std::memory_order_relaxed);
        _waiting.store(_actions.size(), std::memory_order_relaxed);
    }
    _epoch.store(_epoch.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

// Moves what was posted into the drain's batch; false when nothing is waiting anywhere.
bool MainThreadQueue::Refill() {
    if (_next < _batch.size()) return true;
    _batch.clear();
    _next = 0;
    _inBatch.store(0, std::memory_order_relaxed);
    if (_waiting.load(std::memory_order_relaxed) == 0) return false;
    {
        std::lock_guard lock(_mutex);
        _batch.swap(_actions);
        _waiting.store(0, std::memory_order_relaxed);
    }
    _inBatch.store(_batch.size(), std::memory_order_relaxed);
    return !_batch.empty();
}

bool MainThreadQueue::NextOfBatch(Action& action) {
    while (_next < _batch.size()) {
        // Taken out first: an action may start a drain of its own, which goes on with this batch.
        Posted& posted = _batch[_next++];
        _inBatch.store(_batch.size() - _next, std::memory_order_relaxed);
        if (!IsCurrentRun(posted.run)) {
            posted.action = nullptr; // its engine is gone
            continue;
        }
        action = std::move(posted.action);
        return true;
    }
    return false;
}

bool MainThreadQueue::TryTake(Action& action) {
    while (Refill())
        if (NextOfBatch(action)) return true;
    return false;
}

bool MainThreadQueue::IsEmpty() const { return Count() == 0; }

size_t MainThreadQueue::Count() const {
    return _waiting.load(std::memory_order_relaxed) + _inBatch.load(std::memory_order_relaxed) +
           _held.load(std::memory_order_relaxed);
}

void MainThreadQueue::DrainAll(const std::function<void(std::exception_ptr)>& onError) {
    while (Refill()) {
        while (_next < _batch.size()) {
            Posted& posted = _batch[_next++];
            _inBatch.store(_batch.size() - _next, std::memory_order_relaxed);
            // Taken out first (NextOfBatch says why); what it captured goes when it has run.
            Action action = std::move(posted.action);
            if (!IsCurrentRun(posted.run)) continue; // its engine is gone
            try {
                action();
            } catch (...) {
                if (onError)
                    onError(std::current_exception());
                else
                    ReportUnhandledFailure(std::current_exception(), "main-thread queue");
            }
        }
    }
}

void MainThreadQueue::Clear() {
    std::vector<Posted> dropped, arrivals, batch;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_actions);
        arrivals.swap(_arrivals);
        _held.store(0, std::memory_order_relaxed);
        _waiting.store(0, std::memory_order_relaxed);
    }
    // Clear is called by the draining thread (an engine boot, a test's set-up), like the drain itself.
    batch.swap(_batch);
    _next = 0;
    _inBatch.store(0, std::memory_order_relaxed);
}

MainThreadQueue& MainQueue() {
    static MainThreadQueue* queue = new MainThreadQueue; // outlives every thread that may still post
    return *queue;
}

// --- thread pool -------------------------------------------------------------------------------------

namespace {
thread_local ThreadPool* t_pool = nullptr;
}

ThreadPool::ThreadPool(unsigned threads) {
    if (threads == 0) threads = 1;
    {
        std::lock_guard lock(g_poolsMutex);
        g_pools->push_back(this);
    }
    for (unsigned i = 0; i < threads; ++i) _threads.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(g_poolsMutex);
        std::erase(*g_pools, this);
    }
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void ThreadPool::TakeJobsOf(std::uint64_t run, std::vector<Job>& taken) {
    std::lock_guard lock(_mutex);
    for (auto it = _work.begin(); it != _work.end();) {
        if (it->run == run) {
            taken.push_back(std::move(*it));
            it = _work.erase(it);
        } else {
            ++it;
        }
    }
}

void ThreadPool::Post(Action action) {
    auto ticket = InFlightWork::Begin();
    std::shared_ptr<void> context;
    const std::uint64_t run = CaptureRun(context);
    bool wake;
    {
        std::lock_guard lock(_mutex);
        _work.push_back(Job{std::move(action), std::move(ticket), run, std::move(context)});
        _totalPosted.fetch_add(1, std::memory_order_relaxed);
        // In step, a job posted during a frame (or behind a running one) cannot start yet: the change
        // that lets it start wakes a worker then, so waking one now would only put it back to sleep.
        wake = MayStart();
    }
    if (wake) _wake.notify_one();
}

bool ThreadPool::IsPoolThread() { return t_pool != nullptr; }

// Wakes one worker when, in step, this change may let the next job start (a worker that ends a job
// takes the next one itself).
void ThreadPool::Change(int ThreadPool::*counter, int delta) {
    bool wake;
    {
        std::lock_guard lock(_mutex);
        this->*counter += delta;
        wake = _inStep && !_work.empty() && MayStart();
    }
    if (wake) _wake.notify_one();
}

void ThreadPool::SetInStep(bool inStep) {
    {
        std::lock_guard lock(_mutex);
        _inStep = inStep;
        if (!inStep) _mainInFrame = false;
    }
    _wake.notify_all();
}

void ThreadPool::SetMainThreadInFrame(bool inFrame) {
    bool wake;
    {
        std::lock_guard lock(_mutex);
        _mainInFrame = inFrame;
        wake = _inStep && !_work.empty() && MayStart();
    }
    if (wake) _wake.notify_one();
}

void ThreadPool::NoteWaiting(bool waiting) {
    if (t_pool)
        t_pool->Change(&ThreadPool::_running, waiting ? -1 : 1);
    else if (IsMainThread())
        Pool().Change(&ThreadPool::_mainWaiting, waiting ? 1 : -1);
}

void ThreadPool::Work() {
    t_pool = this;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || (!_work.empty() && MayStart()); });
            if (_stopping) return;
            job = std::move(_work.front());
            _work.pop_front();
            ++_running;
        }
        // The job belongs to its run while it runs and while what it captured goes.
        SetJob(job.run, &job.context);
        if (IsCurrentRun(job.run)) {
            try {
                job.action();
            } catch (...) {
                ReportUnhandledFailure(std::current_exception(), "thread pool");
            }
        }
        // What the action captured goes before the work stops counting.
        job.action = nullptr;
        // When this was the last job of an ended run, its context goes here; what that does at its end
        // reads no run's context.
        SetJob(job.run, &kNoContext);
        job.context.reset();
        SetJob(0, nullptr);
        {
            std::lock_guard lock(_mutex);
            --_running; // this worker looks for the next job itself
        }
        job.ticket.End();
    }
}

ThreadPool& Pool() {
    static ThreadPool pool(std::min(4u, std::max(2u, std::thread::hardware_concurrency())));
    return pool;
}

// --- timers ------------------------------------------------------------------------------------------

TimerQueue::TimerId TimerQueue::Schedule(double delayMs, Action callback) {
    std::lock_guard lock(_mutex);
    TimerId id = _next++;
    double due = _now + std::max(0.0, delayMs);
    _byDue.emplace(std::make_pair(due, id), std::move(callback));
    _due.emplace(id, due);
    return id;
}

bool TimerQueue::Cancel(TimerId id) {
    Action dropped;
    std::lock_guard lock(_mutex);
    auto it = _due.find(id);
    if (it == _due.end()) return false;
    auto node = _byDue.find(std::make_pair(it->second, id));
    if (node != _byDue.end()) {
        dropped = std::move(node->second);
        _byDue.erase(node);
    }
    _due.erase(it);
    return true;
}

void TimerQueue::AdvanceTo(double nowMs) {
    for (;;) {
        Action callback;
        {
            std::lock_guard lock(_mutex);
            if (nowMs > _now) _now = nowMs;
            auto first = _byDue.begin();
            if (first == _byDue.end() || first->first.first > _now) return;
            callback = std::move(first->second);
            _due.erase(first->first.second);
            _byDue.erase(first);
        }
        try {
            callback();
        } catch (...) {
            ReportUnhandledFailure(std::current_exception(), "timer");
        }
    }
}

void TimerQueue::AdvanceBy(double deltaMs) { AdvanceTo(NowMs() + deltaMs); }

double TimerQueue::NowMs() const {
    std::lock_guard lock(_mutex);
    return _now;
}

size_t TimerQueue::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _due.size();
}

void TimerQueue::Reset() {
    std::multimap<std::pair<double, TimerId>, Action> dropped;
    std::lock_guard lock(_mutex);
    dropped.swap(_byDue);
    _due.clear();
    _now = 0;
}

TimerQueue& Timers() {
    static TimerQueue* timers = new TimerQueue;
    return *timers;
}

// --- frames ------------------------------------------------------------------------------------------

namespace {
std::mutex g_frameMutex;
std::vector<Action>* g_frameCallbacks = new std::vector<Action>;
} // namespace

void OnNextFrame(Action callback) {
    std::lock_guard lock(g_frameMutex);
    g_frameCallbacks->push_back(std::move(callback));
}

void RunFrameCallbacks() {
    std::vector<Action> due;
    {
        std::lock_guard lock(g_frameMutex);
        due.swap(*g_frameCallbacks);
    }
    for (auto& callback : due) {
        try {
            callback();
        } catch (...) {
            ReportUnhandledFailure(std::current_exception(), "next-frame callback");
        }
    }
}

void ClearFrameCallbacks() {
    std::vector<Action> dropped;
    std::lock_guard lock(g_frameMutex);
    dropped.swap(*g_frameCallbacks);
}

// --- unhandled failures ------------------------------------------------------------------------------

namespace {
std::mutex g_handlerMutex;
UnhandledFailureHandler* g_handler = new UnhandledFailureHandler;
} // namespace

void SetUnhandledFailureHandler(UnhandledFailureHandler handler) {
    std::lock_guard lock(g_handlerMutex);
    *g_handler = std::move(handler);
}

void ReportUnhandledFailure(std::exception_ptr error, const char* origin) {
    UnhandledFailureHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        handler = *g_handler;
    }
    try {
        if (handler) {
            handler(error, origin);
            return;
        }
    } catch (...) {
    }
    std::fprintf(stderr, "Unhandled failure (%s): %s\n", origin, ExceptionToString(error).c_str());
}

// --- diagnostics -------------------------------------------------------------------------------------

namespace {
std::mutex g_diagnosticMutex;
DiagnosticHandler* g_diagnostic = new DiagnosticHandler;
} // namespace

void SetDiagnosticHandler(DiagnosticHandler handler) {
    std::lock_guard lock(g_diagnosticMutex);
    *g_diagnostic = std::move(handler);
}

void ReportDiagnostic(const std::string& line) {
    DiagnosticHandler handler;
    {
        std::lock_guard lock(g_diagnosticMutex);
        handler = *g_diagnostic;
    }
    try {
        if (handler) {
            handler(line);
            return;
        }
    } catch (...) {
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace rt
