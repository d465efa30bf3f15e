#pragma once
// The game's levels as committed under assets/Resources/Levels: the first ones drawn by hand to teach
// the game (HandMadeLevels.cpp), the rest made by a small deterministic generator from the level number
// (the same number always gives the same level). Both are written in one fixed JSON layout, one board
// row per line.
#include <string>
#include <vector>

namespace levelgen {

// What a goal counts: blocks of a colour, or an obstacle kind.
enum class GoalKind { Color, Box, Glass, Jelly, Fish, Snail, Layered };

struct Goal {
    int color = 0; // a colour target: blocks of this colour
    int count = 0;
    GoalKind kind = GoalKind::Color;
};

struct LevelSpec {
    int num = 0;
    int moves = 20;
    int colorsMin = 0;
    int colors = 4;
    std::vector<int> stars;
    std::vector<Goal> goals;
    // Rows from the top: '.' an empty square, '#' no square, '0'-'5' a block of that colour placed in
    // the editor; obstacles: 'B' a box, 'G' glass over the cell's block, 'J' jelly, 'A' an aquarium, 'S' a
    // snail, 'a'-'f' a layered block of colour 0-5.
    std::vector<std::string> rows;
    // The layers of every layered block of the level (pops it takes).
    int layers = 2;
};

// The target kind asset of each colour, by colour.
extern const std::vector<std::string> kColorTargets;
// The target kind asset of an obstacle goal.
std::string ObstacleTarget(GoalKind kind);
// How many levels the game has (its row of the per-game configuration).
constexpr int kLevelCount = 300;

// The hand-made levels, 1 to HandMadeCount().
int HandMadeCount();
LevelSpec HandMade(int num);
// A generated level (num past the hand-made ones).
LevelSpec Generate(int num);
// The level with that number, hand-made or generated.
LevelSpec Level(int num);

// The asset's text.
std::string Format(const LevelSpec& level);

} // namespace levelgen
