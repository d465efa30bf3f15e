// The board's per-frame group search on the largest board a level may have (12 × 12), in µs per frame,
// against a plain flood fill that labels the same board's same-colour groups and nothing else. Three
// boards: random colours (a usual board), one colour (one group of every cell) and a checkerboard
// (every block alone). Target: at most 1.5 times the flood fill, and under 1 % of a 16.7 ms frame.
#include "bench/LargestBoard.h"
#include "engine/Random.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Tessary::Scripts::LevelManager;
using Tessary::Scripts::Items::Item;
using Tessary::Scripts::LevelHandle::Field;

enum class Pattern { Random = 0, OneColour = 1, Checkerboard = 2 };

// The largest board with its blocks in the pattern's colours.
class Board : public bench::LargestBoard {
public:
    explicit Board(Pattern pattern) {
        for (int y = 0; y < field->size.y; ++y)
            for (int x = 0; x < field->size.x; ++x) {
                Item* item = field->GetItem(x, y);
                int color = pattern == Pattern::OneColour      ? 0
                            : pattern == Pattern::Checkerboard ? (x + y) % 2
                                                               : engine::Random::Range(0, 4);
                item->SetColor(color);
            }
    }
};

// Labels 4-connected groups of matchable, settled items of one colour: one visit per cell.
class FloodFill {
public:
    explicit FloodFill(const Field* field) : _field(field) {
        const size_t cells = field->items.size();
        _label.resize(cells);
        _size.resize(cells);
        _stack.reserve(cells);
    }
    int Run() {
        const int w = _field->size.x, h = _field->size.y;
        std::fill(_label.begin(), _label.end(), -1);
        int groups = 0;
        for (int start = 0; start < w * h; ++start) {
            const Item* first = _field->items[static_cast<size_t>(start)].Get();
            if (_label[static_cast<size_t>(start)] >= 0 || !first || !first->matchable || first->falling) continue;
            const int color = first->Color();
            int count = 0;
            _stack.clear();
            _stack.push_back(start);
            _label[static_cast<size_t>(start)] = groups;
            while (!_stack.empty()) {
                const int cell = _stack.back();
                _stack.pop_back();
                ++count;
                const int x = cell % w, y = cell / w;
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                    const int i = n[0] + w * n[1];
                    const Item* item = _field->items[static_cast<size_t>(i)].Get();
                    if (_label[static_cast<size_t>(i)] >= 0 || !item || !item->matchable || item->falling ||
                        item->Color() != color)
                        continue;
                    _label[static_cast<size_t>(i)] = groups;
                    _stack.push_back(i);
                }
            }
            _size[static_cast<size_t>(groups)] = count;
            ++groups;
        }
        return groups;
    }

private:
    const Field* _field;
    std::vector<int> _label, _size, _stack;
};

void BM_BoardGroupSearch(benchmark::State& state) {
    Board board(static_cast<Pattern>(state.range(0)));
    for (auto _ : state) {
        board.field->CheckMatches(2);
        benchmark::DoNotOptimize(LevelManager::Instance()->matches.data());
    }
}

void BM_PlainFloodFill(benchmark::State& state) {
    Board board(static_cast<Pattern>(state.range(0)));
    FloodFill fill(board.field);
    for (auto _ : state) benchmark::DoNotOptimize(fill.Run());
}

// Both on the same board, one after the other in every iteration, so that a loaded machine slows both
// alike: "ratio" is the search's time over the flood fill's.
void BM_SearchOverFloodFill(benchmark::State& state) {
    Board board(static_cast<Pattern>(state.range(0)));
    FloodFill fill(board.field);
    std::chrono::nanoseconds search{0}, flood{0};
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        board.field->CheckMatches(2);
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fill.Run());
        auto t2 = std::chrono::steady_clock::now();
        search += t1 - t0;
        flood += t2 - t1;
    }
    state.counters["ratio"] = flood.count() ? static_cast<double>(search.count()) / static_cast<double>(flood.count()) : 0;
    state.counters["search_us"] = static_cast<double>(search.count()) / 1000.0 / static_cast<double>(state.iterations());
    state.counters["flood_us"] = static_cast<double>(flood.count()) / 1000.0 / static_cast<double>(state.iterations());
}

// Times are per frame, in µs.
BENCHMARK(BM_BoardGroupSearch)->ArgName("pattern")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFloodFill)->ArgName("pattern")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchOverFloodFill)->ArgName("pattern")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
