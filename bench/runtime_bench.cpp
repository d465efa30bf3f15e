// Costs of the task runtime, each beside the floor it is held to in this same program:
//   AwaitCompletedTask     <= 2 x Floor_AwaitCompletedTask   (a minimal eager coroutine task with a shared state)
//   PostAndDrainOneAction  <= 2 x Floor_PostAndDrainOneAction (a mutex-guarded vector of actions)
//   PostAndDrainOneAction_WorkerStarted <= 2 x Floor_PostAndDrainOneAction_WorkerStarted (the same once
//                          the process has started a second thread, as the program always has: from then
//                          on the C++ library makes its reference counts atomic)
// After the table the program prints each cost as a multiple of its floor (CPU time per iteration; the
// medians when run with --benchmark_repetitions, which a loaded machine needs).
#include "runtime/Task.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

void PlainFunctionCall(benchmark::State& state) {
    int counter = 0;
    std::function<void()> fn = [&] { ++counter; };
    for (auto _ : state) {
        fn();
        benchmark::DoNotOptimize(counter);
    }
}
BENCHMARK(PlainFunctionCall);

// --- floors ------------------------------------------------------------------------------------------

// The least an eager coroutine task with a shared state does: one frame, one shared state, a value, a
// completion flag and one awaiter slot; no failures, no second completion, no threads.
namespace minimal {
struct State {
    std::atomic<bool> done{false};
    int value = 0;
    std::coroutine_handle<> awaiter;
};

struct Task {
    struct promise_type {
        std::shared_ptr<State> state = std::make_shared<State>();
        Task get_return_object() { return Task{state}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            bool await_suspend(std::coroutine_handle<promise_type> handle) noexcept {
                auto& s = *handle.promise().state;
                s.done.store(true, std::memory_order_release);
                if (s.awaiter) s.awaiter.resume();
                return false;
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_value(int v) { state->value = v; }
        void unhandled_exception() { std::terminate(); }
    };
    std::shared_ptr<State> state;

    bool await_ready() const noexcept { return state->done.load(std::memory_order_acquire); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { state->awaiter = handle; }
    int await_resume() const noexcept { return state->value; }
};

Task Completed() { co_return 1; }

// Its parameter by value, as the runtime's coroutines take theirs.
Task AwaitOnce(Task task) {
    int value = co_await task;
    co_return value;
}

// A mutex-guarded vector of actions: post appends under the lock; a drain swaps the batch out and runs it.
class Queue {
public:
    void Post(std::function<void()> action) {
        std::lock_guard lock(_mutex);
        _actions.push_back(std::move(action));
    }
    void Drain() {
        {
            std::lock_guard lock(_mutex);
            _batch.swap(_actions);
        }
        for (auto& action : _batch) action();
        _batch.clear();
    }

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _actions, _batch;
};
} // namespace minimal

void Floor_AwaitCompletedTask(benchmark::State& state) {
    auto done = minimal::Completed();
    for (auto _ : state) {
        auto t = minimal::AwaitOnce(done);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(Floor_AwaitCompletedTask);

void Floor_PostAndDrainOneAction(benchmark::State& state) {
    minimal::Queue queue;
    int counter = 0;
    for (auto _ : state) {
        queue.Post([&] { ++counter; });
        queue.Drain();
        benchmark::DoNotOptimize(counter);
    }
}
BENCHMARK(Floor_PostAndDrainOneAction);

// --- the runtime -------------------------------------------------------------------------------------

rt::Task<int> AwaitOnce(rt::Task<int> task) {
    int value = co_await task;
    co_return value;
}

void AwaitCompletedTask(benchmark::State& state) {
    rt::SetMainThread();
    auto done = rt::FromResult(1);
    for (auto _ : state) {
        auto t = AwaitOnce(done);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(AwaitCompletedTask);

void PostAndDrainOneAction(benchmark::State& state) {
    rt::MainThreadQueue queue;
    int counter = 0;
    for (auto _ : state) {
        queue.Post([&] { ++counter; });
        queue.DrainAll();
        benchmark::DoNotOptimize(counter);
    }
}
BENCHMARK(PostAndDrainOneAction);

// A worker completes the task; the await resumes through the main-thread queue, drained here.
void AwaitTaskCompletedByWorker(benchmark::State& state) {
    rt::SetMainThread();
    rt::MainQueue().Clear();
    std::atomic<rt::TaskCompletionSource<int>*> pending{nullptr};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop.load(std::memory_order_acquire)) {
            if (auto* source = pending.exchange(nullptr, std::memory_order_acq_rel)) source->SetResult(1);
        }
    });
    for (auto _ : state) {
        rt::TaskCompletionSource<int> source;
        auto t = AwaitOnce(source.Task());
        pending.store(&source, std::memory_order_release);
        while (!t.IsCompleted()) rt::MainQueue().DrainAll();
        benchmark::DoNotOptimize(t);
    }
    stop = true;
    worker.join();
}
BENCHMARK(AwaitTaskCompletedByWorker)->UseRealTime();

// --- once a worker has started ------------------------------------------------------------------------

// A process that has started a second thread stays multi-threaded for the C++ library from then on.
void StartAWorker() {
    static const bool started = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)started;
}

void Floor_PostAndDrainOneAction_WorkerStarted(benchmark::State& state) {
    StartAWorker();
    Floor_PostAndDrainOneAction(state);
}
BENCHMARK(Floor_PostAndDrainOneAction_WorkerStarted);

void PostAndDrainOneAction_WorkerStarted(benchmark::State& state) {
    StartAWorker();
    PostAndDrainOneAction(state);
}
BENCHMARK(PostAndDrainOneAction_WorkerStarted);

// --- the ratios --------------------------------------------------------------------------------------

struct HeldTo {
    const char* cost;
    const char* floor;
    double limit;
};
constexpr HeldTo kHeldTo[] = {
    {"AwaitCompletedTask", "Floor_AwaitCompletedTask", 2.0},
    {"PostAndDrainOneAction", "Floor_PostAndDrainOneAction", 2.0},
    {"PostAndDrainOneAction_WorkerStarted", "Floor_PostAndDrainOneAction_WorkerStarted", 2.0},
};

// The console table, then each cost as a multiple of its floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            auto& seen = _cpuTimes[run.run_name.function_name];
            if (median || (run.run_type == Run::RT_Iteration && !seen.fromMedian))
                seen = {run.GetAdjustedCPUTime(), median};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& held : kHeldTo) {
            auto cost = _cpuTimes.find(held.cost), floor = _cpuTimes.find(held.floor);
            if (cost == _cpuTimes.end() || floor == _cpuTimes.end() || floor->second.time <= 0) continue;
            const double ratio = cost->second.time / floor->second.time;
            char line[256];
            std::snprintf(line, sizeof line, "%s: %.2f x %s (held to at most %.0f x%s)\n", held.cost, ratio, held.floor,
                          held.limit, ratio <= held.limit ? "" : ", missed");
            GetOutputStream() << line;
        }
    }

private:
    struct Seen {
        double time = 0;
        bool fromMedian = false;
    };
    std::map<std::string, Seen> _cpuTimes;
};

} // namespace

int main(int argc, char** argv) {
    // Another output format keeps the library's own reporter, without the ratio lines.
    bool console = true;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 && std::strcmp(argv[i] + 19, "console") != 0)
            console = false;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (console) {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
