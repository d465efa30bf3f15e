#include "tools/levelgen/LevelGenerator.h"

#include <stdexcept>

namespace levelgen {

namespace {
// Each one teaches a step: popping groups, a second colour to collect, boxes broken by pops beside them,
// glass over blocks, a placed group big enough for a rocket, jelly that spreads, layered blocks beside a
// placed bomb group, an aquarium releasing fish, snails beside a placed pinwheel group, then a mix.
const std::vector<LevelSpec>& Levels() {
    using K = GoalKind;
    static const std::vector<LevelSpec> levels{
        {1, 20, 0, 3, {1000, 2000, 3000}, {{0, 10}}, {".....", ".....", ".....", ".....", "....."}},
        {2, 20, 0, 3, {1500, 3000, 4500}, {{1, 15}}, {"......", "......", "......", "......", "......", "......"}},
        {3, 20, 0, 3, {1500, 3000, 4500}, {{0, 6, K::Box}},
         {"#....#", "......", "......", "......", ".BBBB.", "......", "B....B"}},
        {4, 24, 0, 4, {2000, 4000, 6000}, {{0, 12}, {0, 6, K::Glass}},
         {"......", "......", "......", ".GGG..", "......", "..GGG.", "......"}},
        {5, 20, 0, 4, {2000, 4000, 6000}, {{1, 20}},
         {".......", ".......", ".......", "..111..", "..111..", ".......", "......."}},
        {6, 24, 0, 4, {2500, 5000, 7500}, {{0, 2, K::Jelly}},
         {".......", ".......", ".......", "...#...", "..###..", "...#...", ".J...J.", "......."}},
        {7, 24, 0, 4, {2500, 5000, 7500}, {{3, 25}, {0, 4, K::Layered}},
         {".......", ".......", "....a..", ".3333..", ".3...b.", ".3.....", ".3..c..", ".d....."}},
        {8, 32, 0, 4, {3000, 6000, 9000}, {{0, 3, K::Fish}, {1, 20}},
         {"........", "........", "........", "...##...", "...##...", "........", "........", "....A..."}},
        {9, 27, 0, 4, {3000, 6000, 9000}, {{0, 25}, {0, 3, K::Snail}},
         {"........", "........", "..S..S..", "...000..", "...000..", "...000..", "....S...", "........",
          "........"}},
        {10, 32, 0, 5, {3500, 7000, 10500}, {{0, 12}, {0, 4, K::Box}, {0, 6, K::Glass}},
         {"##....##", "#......#", "........", "..B..B..", "........", ".GG..GG.", "........", "..B..B..",
          ".G....G."}},
    };
    return levels;
}
} // namespace

int HandMadeCount() { return static_cast<int>(Levels().size()); }

LevelSpec HandMade(int num) {
    if (num < 1 || num > HandMadeCount()) throw std::out_of_range("no hand-made level " + std::to_string(num));
    return Levels()[static_cast<size_t>(num - 1)];
}

} // namespace levelgen
