// Costs of the task runtime against a plain std::function call.
#include "runtime/Task.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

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

} // namespace
