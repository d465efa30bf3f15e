// One frame of the engine: with 10,000 active components whose Update does nothing (reported per
// component, and against two floors: a loop of virtual calls over compact objects, and the same over
// objects spaced as the engine's components lie in memory; target at most 1.5 times the compact one),
// with an empty scene, and with 1,000 running tweens (reported per tween); and one read of a run static
// on the main thread (statics of the run are read on hot paths, every frame).
#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/RunStatic.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/tweening/Tweens.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

class Idle : public engine::Component {
public:
    void Update() override {}
};

engine::EngineOptions BenchOptions() {
    engine::EngineOptions options;
    options.clock = engine::ClockMode::FixedStep;
    options.frameDelta = 1.0 / 60.0;
    return options;
}

void BM_FrameWithIdleComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Console::SetStderrEnabled(false);
    engine::Engine engine(BenchOptions());
    engine::SceneManager::RegisterScene("bench", [count](engine::Scene) {
        for (int i = 0; i < count; ++i) engine::GameObject::Create("idle")->AddComponent<Idle>();
    });
    engine.Boot("bench");
    engine.RunFrame(); // Start runs in the first frame
    for (auto _ : state) engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * count);
    // Nanoseconds of one frame divided by the components it updated.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

// The floors: objects with a virtual update that does nothing, called in a loop through base pointers.
// Outside the unnamed namespace and not final, so the compiler cannot know every class that may stand
// behind a pointer and must make each call through the object.
namespace bench_floor {
struct FloorBase {
    virtual ~FloorBase() = default;
    virtual void Update() = 0;
};
struct FloorIdle : FloorBase {
    void Update() override;
};
__attribute__((noinline)) void FloorIdle::Update() { benchmark::ClobberMemory(); }
} // namespace bench_floor

namespace {
using bench_floor::FloorBase;
using bench_floor::FloorIdle;

// count such objects, stride bytes apart (at least their size) in one block.
class FloorObjects {
public:
    FloorObjects(int count, size_t stride) : _stride(std::max(stride, sizeof(FloorIdle))) {
        _block = std::make_unique<std::byte[]>(_stride * static_cast<size_t>(count) + alignof(FloorIdle));
        for (int i = 0; i < count; ++i) _objects.push_back(new (&_block[_stride * static_cast<size_t>(i)]) FloorIdle);
    }
    ~FloorObjects() {
        for (auto* o : _objects) o->~FloorBase();
    }
    FloorObjects(const FloorObjects&) = delete;
    FloorObjects& operator=(const FloorObjects&) = delete;
    void Run() {
        for (FloorBase* o : _objects) o->Update();
        benchmark::ClobberMemory();
    }

private:
    size_t _stride;
    std::unique_ptr<std::byte[]> _block;
    std::vector<FloorBase*> _objects;
};

// The engine's frame and both floors, one after the other in every iteration, so that a loaded machine
// slows all alike: the ratios are the frame's time over each floor's.
void BM_FrameOverFloors(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Console::SetStderrEnabled(false);
    engine::Engine engine(BenchOptions());
    std::vector<std::uintptr_t> addresses;
    engine::SceneManager::RegisterScene("bench", [count, &addresses](engine::Scene) {
        for (int i = 0; i < count; ++i)
            addresses.push_back(reinterpret_cast<std::uintptr_t>(engine::GameObject::Create("idle")->AddComponent<Idle>()));
    });
    engine.Boot("bench");
    engine.RunFrame();
    // The engine's spacing: the median distance between components made one after the other.
    std::vector<std::uintptr_t> gaps;
    for (size_t i = 1; i < addresses.size(); ++i)
        gaps.push_back(addresses[i] > addresses[i - 1] ? addresses[i] - addresses[i - 1] : addresses[i - 1] - addresses[i]);
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    const size_t spacing = gaps.empty() ? sizeof(FloorIdle) : gaps[gaps.size() / 2];
    FloorObjects compact(count, sizeof(FloorIdle)), spaced(count, spacing);
    std::chrono::nanoseconds frame{0}, compactTime{0}, spacedTime{0};
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame();
        auto t1 = std::chrono::steady_clock::now();
        compact.Run();
        auto t2 = std::chrono::steady_clock::now();
        spaced.Run();
        auto t3 = std::chrono::steady_clock::now();
        frame += t1 - t0;
        compactTime += t2 - t1;
        spacedTime += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = static_cast<double>(frame.count()) / 1000.0 / n;
    state.counters["compact_us"] = static_cast<double>(compactTime.count()) / 1000.0 / n;
    state.counters["spaced_us"] = static_cast<double>(spacedTime.count()) / 1000.0 / n;
    state.counters["spacing_bytes"] = static_cast<double>(spacing);
    state.counters["over_compact"] = static_cast<double>(frame.count()) / static_cast<double>(std::max<std::int64_t>(1, compactTime.count()));
    state.counters["over_spaced"] = static_cast<double>(frame.count()) / static_cast<double>(std::max<std::int64_t>(1, spacedTime.count()));
}
BENCHMARK(BM_FrameOverFloors)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithEmptyScene(benchmark::State& state) {
    engine::Console::SetStderrEnabled(false);
    engine::Engine engine(BenchOptions());
    engine::SceneManager::RegisterScene("empty", [](engine::Scene) {});
    engine.Boot("empty");
    for (auto _ : state) engine.RunFrame();
}
BENCHMARK(BM_FrameWithEmptyScene)->Unit(benchmark::kNanosecond);

// 1,000 objects, each moved by an endless back-and-forth tween of its position with an eased curve
// (what a board of falling, squeezing and flying pieces keeps busy).
void BM_FrameWithRunningTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Console::SetStderrEnabled(false);
    engine::Engine engine(BenchOptions());
    engine::SceneManager::RegisterScene("tweens", [count](engine::Scene) {
        for (int i = 0; i < count; ++i) {
            auto* go = engine::GameObject::Create("piece");
            engine::Tweens::LocalMove(go->transform(), {static_cast<float>(i % 9), 5, 0}, 0.5f + (i % 7) * 0.1f)
                .SetEase(engine::Ease::OutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    });
    engine.Boot("tweens");
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
    if (engine::Tweens::TotalPlayingTweens() != count) state.SkipWithError("tweens stopped running");
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

engine::RunStatic<int> g_benchCounter{1};

void BM_ReadRunStatic(benchmark::State& state) {
    engine::Console::SetStderrEnabled(false);
    engine::Engine engine(BenchOptions());
    engine.Boot("");
    for (auto _ : state) {
        int& value = g_benchCounter.Value();
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ReadRunStatic)->Unit(benchmark::kNanosecond);

} // namespace
