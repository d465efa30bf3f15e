#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace levelgen {

const std::vector<std::string> kColorTargets{"Targets/Red",  "Targets/Green",  "Targets/Yellow",
                                             "Targets/Blue", "Targets/Purple", "Targets/Orange"};

std::string ObstacleTarget(GoalKind kind) {
    switch (kind) {
    case GoalKind::Box:
        return "Targets/Box";
    case GoalKind::Glass:
        return "Targets/Glass";
    case GoalKind::Jelly:
        return "Targets/Jelly";
    case GoalKind::Fish:
        return "Targets/Fish";
    case GoalKind::Snail:
        return "Targets/Snail";
    case GoalKind::Layered:
        return "Targets/Layered";
    case GoalKind::Color:
        break;
    }
    throw std::invalid_argument("a colour goal has no obstacle target");
}

namespace {

// splitmix64: the same sequence on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number in [lo, hi], both ends included.
    int Range(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }

private:
    std::uint64_t _state;
};

int RoundTo(int value, int step) {
    return (value + step / 2) / step * step;
}

void Cut(std::vector<std::string>& rows, int x, int y) {
    const int w = static_cast<int>(rows[0].size());
    rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    rows[static_cast<size_t>(y)][static_cast<size_t>(w - 1 - x)] = '#'; // boards are mirrored left to right
}

std::vector<std::string> Board(Rng& rng, int width, int height) {
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    const int midY = height / 2, midX = width / 2;
    switch (rng.Range(0, 5)) {
    case 0: // full
        break;
    case 1: // the top corners cut
        Cut(rows, 0, 0);
        Cut(rows, 1, 0);
        Cut(rows, 0, 1);
        break;
    case 2: // the bottom corners cut
        Cut(rows, 0, height - 1);
        Cut(rows, 1, height - 1);
        break;
    case 3: // a hole in the middle
        Cut(rows, midX - 1, midY);
        Cut(rows, midX - 1, midY - 1);
        break;
    case 4: // notches in both sides
        Cut(rows, 0, midY);
        Cut(rows, 0, midY - 1);
        break;
    default: // a cross-shaped hole
        Cut(rows, midX - 1, midY);
        Cut(rows, midX - 2 < 1 ? 1 : midX - 2, midY);
        Cut(rows, midX - 1, midY - 1);
        Cut(rows, midX - 1, midY + 1);
        break;
    }
    return rows;
}

// A rectangle of one colour placed in the editor, big enough to form a bonus when popped.
void PlaceGroup(Rng& rng, std::vector<std::string>& rows, int colors) {
    const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
    static const int shapes[][2] = {{2, 3}, {3, 2}, {2, 4}, {3, 3}};
    const auto& shape = shapes[rng.Range(0, 3)];
    const int w = shape[0], h = shape[1];
    const char color = static_cast<char>('0' + rng.Range(0, colors - 1));
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int x0 = rng.Range(0, width - w), y0 = rng.Range(height / 3, height - h);
        bool fits = true;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] != '.') fits = false;
        if (!fits) continue;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = color;
        return;
    }
}

// The free squares ('.') of rows [fromRow, height), in reading order.
std::vector<std::pair<int, int>> FreeCells(const std::vector<std::string>& rows, int fromRow) {
    std::vector<std::pair<int, int>> cells;
    for (int y = std::max(fromRow, 0); y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[0].size()); ++x)
            if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.') cells.emplace_back(x, y);
    return cells;
}

// Puts up to n of the cell character on free squares of rows [fromRow, height); how many it placed.
int Scatter(Rng& rng, std::vector<std::string>& rows, int n, int fromRow, const std::function<char()>& cell) {
    auto free = FreeCells(rows, fromRow);
    int placed = 0;
    for (; placed < n && !free.empty(); ++placed) {
        const size_t pick = static_cast<size_t>(rng.Range(0, static_cast<int>(free.size()) - 1));
        const auto [x, y] = free[pick];
        rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = cell();
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return placed;
}

// The aquarium stands on the bottom row (nothing can fall past it), as near the middle as a square is.
bool PlaceAquarium(std::vector<std::string>& rows) {
    std::string& bottom = rows.back();
    const int width = static_cast<int>(bottom.size());
    for (int d = 0; d < width; ++d)
        for (int x : {width / 2 - d, width / 2 + d})
            if (x >= 0 && x < width && bottom[static_cast<size_t>(x)] == '.') {
                bottom[static_cast<size_t>(x)] = 'A';
                return true;
            }
    return false;
}

// The obstacle kinds open at a level number, in the order they come into the game.
std::vector<GoalKind> OpenKinds(int num) {
    std::vector<GoalKind> kinds;
    const std::pair<int, GoalKind> from[] = {{11, GoalKind::Box},   {11, GoalKind::Glass},
                                             {14, GoalKind::Jelly}, {17, GoalKind::Layered},
                                             {20, GoalKind::Fish},  {23, GoalKind::Snail}};
    for (const auto& [first, kind] : from)
        if (num >= first) kinds.push_back(kind);
    return kinds;
}

// Places one obstacle kind on the level and adds its goal; false when it found no room.
bool AddObstacle(Rng& rng, LevelSpec& level, GoalKind kind, int tier) {
    auto& rows = level.rows;
    const int height = static_cast<int>(rows.size());
    int placed = 0;
    switch (kind) {
    case GoalKind::Box:
        placed = Scatter(rng, rows, 3 + tier / 3 + rng.Range(0, 2), height / 3, [] { return 'B'; });
        break;
    case GoalKind::Glass:
        placed = Scatter(rng, rows, 3 + tier / 3 + rng.Range(0, 3), 0, [] { return 'G'; });
        break;
    case GoalKind::Jelly:
        placed = Scatter(rng, rows, 1 + (tier >= 3) + rng.Range(0, 1), height / 2, [] { return 'J'; });
        break;
    case GoalKind::Layered:
        level.layers = 1; // a layered block is reached only by a group of its own colour
        placed = Scatter(rng, rows, 2 + tier / 4 + rng.Range(0, 1), 0, [&] {
            return static_cast<char>('a' + rng.Range(level.colorsMin, level.colors - 1));
        });
        break;
    case GoalKind::Snail:
        placed = Scatter(rng, rows, 1 + rng.Range(0, 2), height / 3, [] { return 'S'; });
        break;
    case GoalKind::Fish:
        if (!PlaceAquarium(rows)) return false;
        level.goals.push_back({0, 2 + rng.Range(0, 1), GoalKind::Fish}); // few: groups seldom reach the bottom row
        level.moves += 10;
        return true;
    case GoalKind::Color:
        return false;
    }
    if (placed == 0) return false;
    level.goals.push_back({0, placed, kind});
    level.moves += kind == GoalKind::Jelly ? 10 : kind == GoalKind::Layered ? 9 : 6;
    return true;
}

// The generated levels that the automatic player, on its five seeds, won on fewer than two or could not
// play out, and what their playtest gave them: moves, whether their goals were eased (a fish fewer, a
// quarter off the other goals that are not counted from the board), or another draw of the generator
// (the first is draw 0). Otherwise the board stays as generated.
struct Playtested {
    int num, extraMoves;
    bool eased;
    int draw = 0;
};
constexpr Playtested kPlaytested[] = {{149, 0, false, 1}, {182, 9, false}, {185, 12, false}, {188, 9, false},
                                      {200, 9, false},    {223, 3, false}, {238, 0, true},   {250, 21, false},
                                      {261, 6, false},    {272, 0, true},  {286, 0, true},   {292, 0, true},
                                      {293, 18, false},   {294, 3, true},  {296, 0, true}};

const Playtested* PlaytestOf(int num) {
    for (const Playtested& p : kPlaytested)
        if (p.num == num) return &p;
    return nullptr;
}

void ApplyPlaytest(LevelSpec& level) {
    if (const Playtested* found = PlaytestOf(level.num)) {
        const Playtested& p = *found;
        level.moves += p.extraMoves;
        if (p.eased)
            for (Goal& goal : level.goals) {
                if (goal.kind == GoalKind::Fish)
                    goal.count = std::max(1, goal.count - 1);
                else if (goal.kind == GoalKind::Color)
                    goal.count = std::max(8, RoundTo(goal.count * 3 / 4, 5));
                else if (goal.kind != GoalKind::Jelly)
                    goal.count = std::max(1, goal.count * 3 / 4);
            }
    }
}

} // namespace

LevelSpec Generate(int num) {
    if (num <= HandMadeCount() || num > kLevelCount)
        throw std::out_of_range("no generated level " + std::to_string(num));
    const Playtested* playtest = PlaytestOf(num);
    const std::uint64_t draw = playtest ? static_cast<std::uint64_t>(playtest->draw) : 0;
    Rng rng(0xC0FFEE1234ull + static_cast<std::uint64_t>(num) * 0x100000001B3ull + draw * 0x9E3779B97F4A7C15ull);
    const int tier = (num - HandMadeCount() - 1) / 40; // 0 to 7: boards, colours and goals grow with it
    LevelSpec level;
    level.num = num;
    const int width = std::min(9, 6 + tier / 2 + rng.Range(0, 1));
    const int height = std::min(11, width + rng.Range(0, 2));
    level.colors = std::min(6, 3 + (tier >= 1) + (tier >= 4) + (tier >= 7 ? rng.Range(0, 1) : 0));
    level.rows = Board(rng, width, height);
    if (rng.Range(0, 3) == 0) PlaceGroup(rng, level.rows, level.colors);
    level.moves = 18 + rng.Range(0, 6) + 2 * tier;

    const int goals =
        std::min(level.colors - 1, 1 + (rng.Range(0, 2) == 0) + (tier >= 3 && rng.Range(0, 2) == 0));
    std::vector<int> colors;
    for (int c = level.colorsMin; c < level.colors; ++c)
        colors.push_back(c);
    for (int i = 0; i < goals; ++i) {
        const int pick = rng.Range(i, static_cast<int>(colors.size()) - 1);
        std::swap(colors[static_cast<size_t>(i)], colors[static_cast<size_t>(pick)]);
        const int count = std::max(8, RoundTo(level.moves * (22 + tier / 2) / (20 * goals), 5));
        level.goals.push_back({colors[static_cast<size_t>(i)], count});
    }
    // Obstacles come in with the level numbers: none, one or (from the second tier on) two kinds, each with
    // its goal, a colour goal dropped for every obstacle goal past the first.
    const std::vector<GoalKind> open = OpenKinds(num);
    // The level that opens a kind shows it.
    const bool opens = num == 11 || num == 14 || num == 17 || num == 20 || num == 23;
    const int roll = rng.Range(0, 7);
    const int kinds = roll < 2 && !opens ? 0 : roll < 6 || tier == 0 ? 1 : 2;
    std::vector<GoalKind> chosen;
    for (int i = 0; i < kinds; ++i) {
        GoalKind kind = open[static_cast<size_t>(rng.Range(0, static_cast<int>(open.size()) - 1))];
        if (i == 0 && opens) kind = open.back();
        if (std::find(chosen.begin(), chosen.end(), kind) != chosen.end()) continue;
        chosen.push_back(kind);
    }
    int obstacleGoals = 0;
    for (GoalKind kind : chosen)
        obstacleGoals += AddObstacle(rng, level, kind, tier) ? 1 : 0;
    if (obstacleGoals > 1 && level.goals.front().kind == GoalKind::Color)
        level.goals.erase(level.goals.begin());
    // The colour goals beside obstacles are a quarter smaller.
    if (obstacleGoals > 0)
        for (Goal& goal : level.goals)
            if (goal.kind == GoalKind::Color) goal.count = std::max(8, RoundTo(goal.count * 3 / 4, 5));
    ApplyPlaytest(level);
    level.stars = {RoundTo(level.moves * 150, 100), RoundTo(level.moves * 250, 100),
                   RoundTo(level.moves * 350, 100)};
    return level;
}

LevelSpec Level(int num) {
    return num <= HandMadeCount() ? HandMade(num) : Generate(num);
}

std::string Format(const LevelSpec& level) {
    const int height = static_cast<int>(level.rows.size());
    const int width = height ? static_cast<int>(level.rows[0].size()) : 0;
    auto list = [](const std::vector<int>& values) {
        std::string text = "[";
        for (size_t i = 0; i < values.size(); ++i)
            text += (i ? ", " : "") + std::to_string(values[i]);
        return text + "]";
    };
    std::string out = "{\n";
    out += "  \"num\": " + std::to_string(level.num) + ",\n";
    out += "  \"moves\": " + std::to_string(level.moves) + ",\n";
    out += "  \"colorsMin\": " + std::to_string(level.colorsMin) + ",\n";
    out += "  \"colors\": " + std::to_string(level.colors) + ",\n";
    out += "  \"size\": {\"x\": " + std::to_string(width) + ", \"y\": " + std::to_string(height) + "},\n";
    out += "  \"stars\": " + list(level.stars) + ",\n";
    out += "  \"fillBoard\": false,\n";
    out += "  \"targets\": [";
    for (size_t i = 0; i < level.goals.size(); ++i) {
        const Goal& goal = level.goals[i];
        out += i ? ",\n    " : "\n    ";
        const std::string target = goal.kind == GoalKind::Color
                                       ? kColorTargets.at(static_cast<size_t>(goal.color))
                                       : ObstacleTarget(goal.kind);
        out += "{\"index\": " + std::to_string(i) + ", \"target\": \"" + target +
               "\", \"count\": {\"values\": [" + std::to_string(goal.count) + "]}}";
    }
    out += level.goals.empty() ? "],\n" : "\n  ],\n";
    out += "  \"Blocks\": [";
    for (int y = 0; y < height; ++y) {
        out += y ? ",\n    " : "\n    ";
        for (int x = 0; x < width; ++x) {
            const char c = level.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            std::string cell;
            if (c == '#')
                cell = "{\"type\": 0}";
            else if (c == '.')
                cell = "{\"type\": 1}";
            else if (c >= '0' && c <= '5')
                cell = "{\"type\": 2, \"block\": \"Blocks/Item\", \"color\": " + std::string(1, c) + "}";
            else if (c >= 'a' && c <= 'f')
                cell = "{\"type\": 2, \"block\": \"Blocks/LayeredBlock\", \"color\": " +
                       std::to_string(c - 'a') + ", \"layer\": " + std::to_string(level.layers) + "}";
            else if (c == 'G')
                cell = "{\"type\": 3, \"block\": \"Blocks/GlassSquare\"}";
            else if (const char* obstacle = c == 'B'   ? "Box"
                                            : c == 'J' ? "JellySpreading"
                                            : c == 'A' ? "Aquarium"
                                            : c == 'S' ? "Snail"
                                                       : nullptr)
                cell = std::string("{\"type\": 2, \"block\": \"Blocks/") + obstacle + "\"}";
            else
                throw std::invalid_argument("level " + std::to_string(level.num) + ": unknown cell '" + c +
                                            "'");
            out += (x ? ", " : "") + cell;
        }
    }
    out += "\n  ]\n}\n";
    return out;
}

} // namespace levelgen
