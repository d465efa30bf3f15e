// One frame of the busiest authored level while it is in play, played by the automatic player through
// the engine's input: the board's group search, the moves, falls and refills, bonuses, target flights and
// obstacles, in µs per frame against the 16.7 ms budget of a frame at 60 a second. The busiest level is
// the one with the most obstacles and overlays, then the most playable cells (the last of equals). Only
// frames that start in Playing count; the camera's pan, the end of a level and the restart of the level
// (once it is won or lost, or out of moves) run between the timed frames. Pin it to one core for figures
// that repeat (taskset -c N).
#include "app/GameScene.h"
#include "app/PlayBot.h"
#include "bench/GameBoot.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "game/Templates/BoardTemplates.h"
#include "game/Scripts/Gameplay/LevelHandle/Level.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <tuple>

namespace {

using Tessary::Scripts::GameState;
using Tessary::Scripts::LevelManager;
using Tessary::Scripts::LevelHandle::BlocksTypes;
using Tessary::Scripts::LevelHandle::Level;

constexpr double kFrameBudgetUs = 1e6 / 60.0;
// Frames a level may take to come back into play before the run gives up.
constexpr int kReplayFrameLimit = 60 * 60;

// The busiest level of the assets, and what made it so.
struct Busiest {
    int level = 0;
    int obstacles = 0;
    int cells = 0;
};

Busiest FindBusiest() {
    Busiest best;
    for (int n = 1;; ++n) {
        auto* level = engine::Resources::Load<Level>(Level::PathFor(n));
        if (!level) break;
        int obstacles = 0, cells = 0;
        for (const auto& block : level->Blocks) {
            if (block.type == BlocksTypes::None) continue;
            ++cells;
            const bool plain = block.type != BlocksTypes::Overlap &&
                               (!block.block || block.block.name() == Tessary::Templates::BoardTemplates::kBlock);
            if (!plain || block.overlapBlockObject || block.layer > 0) ++obstacles;
        }
        if (std::tie(obstacles, cells) >= std::tie(best.obstacles, best.cells)) best = {n, obstacles, cells};
    }
    return best;
}

class Play {
public:
    Play() {
        _engine = bench::BootGameScene();
        busiest = FindBusiest();
        Restart();
    }
    // Runs untimed frames until the level is in play with the player at it.
    bool ToPlay() {
        for (int frame = 0; frame < kReplayFrameLimit; ++frame) {
            auto* manager = LevelManager::Instance();
            if (manager && manager->levelLoaded) {
                const GameState state = manager->GameState();
                if (state == GameState::Playing && manager->MovesLeft() > 0) return true;
                if (state == GameState::Win || state == GameState::GameOver || state == GameState::Prefailed) Restart();
            }
            _engine->RunFrames(1);
        }
        return false;
    }
    void Frame() { _engine->RunFrames(1); }
    int plays() const { return _plays; }
    Busiest busiest;

private:
    // The busiest level again in a fresh scene, on the same seed, with a new player.
    void Restart() {
        VantorSDK::Scripts::Helper::DisplayLevelManager::SetCurrentLevel(busiest.level);
        engine::SceneManager::LoadScene(app::GameScene::kSceneName);
        _engine->RunFrames(1);
        engine::Random::InitState(1);
        engine::GameObject::Create("Player")->AddComponent<app::PlayBot>();
        ++_plays;
    }
    std::unique_ptr<engine::Engine> _engine;
    int _plays = 0;
};

void BM_BusiestLevelFrameInPlay(benchmark::State& state) {
    Play play;
    double total = 0, longest = 0;
    for (auto _ : state) {
        if (!play.ToPlay()) {
            state.SkipWithError("the level did not come back into play");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        play.Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        longest = std::max(longest, seconds);
    }
    const double perFrameUs = state.iterations() ? total * 1e6 / static_cast<double>(state.iterations()) : 0;
    state.counters["level"] = play.busiest.level;
    state.counters["obstacles"] = play.busiest.obstacles;
    state.counters["cells"] = play.busiest.cells;
    state.counters["frame_us"] = perFrameUs;
    state.counters["budget_%"] = perFrameUs / kFrameBudgetUs * 100;
    // The longest single frame (a move's start: the group's removal, the bonus and the flights begin).
    state.counters["longest_us"] = longest * 1e6;
    state.counters["plays"] = play.plays();
}

} // namespace

BENCHMARK(BM_BusiestLevelFrameInPlay)->UseManualTime()->Unit(benchmark::kMicrosecond);
