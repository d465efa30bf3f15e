// One frame of the engine: with 10,000 active components whose Update does nothing (reported per
// component), with an empty scene, and with 1,000 running tweens (reported per tween); and one read of a
// run static on the main thread (statics of the run are read on hot paths, every frame).
#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/RunStatic.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/tweening/Tweens.h"

#include <benchmark/benchmark.h>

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
