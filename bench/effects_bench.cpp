// A frame of three rocket heads sweeping the largest board a level may have (12 × 12): each head's line
// cast of its whole way (a full row) against every item collider, with every cell already hit (the
// steady frames of a sweep, so the board stays as it is), in µs per frame; against a walk over the same
// grid cells that looks each cell's item up in the board and reads the head's hit map.
#include "bench/LargestBoard.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/Scripts/Effects/BonusRocketEffectData.h"
#include "game/Scripts/Effects/RocketTrigger.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

namespace {

using Tessary::Scripts::Effects::BonusRocketEffectData;
using Tessary::Scripts::Effects::RocketTrigger;
using Tessary::Scripts::Items::Item;
using Tessary::Scripts::LevelHandle::Field;

constexpr std::array<int, 3> kRows{2, 5, 9};

// The game scene with a full 12 × 12 board and three row heads, each at the row's right end and started
// from its left end, every cell marked hit.
class Sweep : public bench::LargestBoard {
public:
    Sweep() {
        auto* effect = engine::GameObject::Create("Effect")->AddComponent<BonusRocketEffectData>();
        for (size_t i = 0; i < kRows.size(); ++i) {
            auto* object = engine::GameObject::Create("Rocket", effect->transform());
            object->SetLayer(2); // not seen by the item casts
            object->AddComponent<engine::BoxCollider2D>()->SetEnabled(false);
            auto* head = object->AddComponent<RocketTrigger>();
            head->dir = {1, 0};
            object->transform()->SetPosition(field->GetWorldPosition({field->size.x - 1, kRows[i]}));
            head->StartTrigger(effect);
            const engine::Vector3 from = field->GetWorldPosition({0, kRows[i]});
            head->lastPosition = {from.x, from.y};
            for (auto& column : head->items) column.assign(column.size(), true);
            heads[i] = head;
        }
    }
    // The heads' frame.
    void Cast() {
        for (RocketTrigger* head : heads) head->Update();
    }
    // The same cells by the grid: each row's items looked up, each one's hit-map entry read.
    int Walk() const {
        int unhit = 0;
        for (size_t i = 0; i < heads.size(); ++i)
            for (int x = 0; x < field->size.x; ++x)
                if (Item* item = field->GetItem(x, kRows[i]); item && item->explodable && !heads[i]->IsItemCollided(item))
                    ++unhit;
        return unhit;
    }
    std::array<RocketTrigger*, kRows.size()> heads{};
};

void BM_HeadsLineCast(benchmark::State& state) {
    Sweep sweep;
    for (auto _ : state) sweep.Cast();
}

void BM_HeadsGridWalk(benchmark::State& state) {
    Sweep sweep;
    for (auto _ : state) benchmark::DoNotOptimize(sweep.Walk());
}

// Both in one run (same machine state), with their ratio.
void BM_LineCastOverGridWalk(benchmark::State& state) {
    Sweep sweep;
    std::chrono::nanoseconds cast{0}, walk{0};
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        sweep.Cast();
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sweep.Walk());
        auto t2 = std::chrono::steady_clock::now();
        cast += t1 - t0;
        walk += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cast_us"] = static_cast<double>(cast.count()) / 1000.0 / n;
    state.counters["walk_us"] = static_cast<double>(walk.count()) / 1000.0 / n;
    state.counters["ratio"] = walk.count() ? static_cast<double>(cast.count()) / static_cast<double>(walk.count()) : 0;
}

} // namespace

BENCHMARK(BM_HeadsLineCast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadsGridWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineCastOverGridWalk)->Unit(benchmark::kMicrosecond);
