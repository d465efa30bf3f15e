/*
 * Turns a level's JSON record into a checked Level. Deserialize reads the plain fields first and
 * validates them, then builds the goals, the board cells and the simulation results. Size comes
 * before the cells because it decides how many there must be. A bad board, move count, colour
 * range or cell list throws a FormatException that names the level, while an unknown goal kind is
 * only logged.
 */
#include "game/Scripts/Gameplay/LevelHandle/Level.h"

#include "engine/Console.h"
#include "engine/Resources.h"
#include "game/Scripts/Utils/JsonRead.h"
#include "runtime/Exceptions.h"

namespace Tessary::Scripts::LevelHandle {

std::string Level::PathFor(int num) { return kPathPrefix + std::to_string(num); }

// Fields are written as they are read, so after an exception the level may hold a mix of new and
// earlier values and shouldn't be used.
void Level::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "Level");
    // Read first because every message below names the level by this number.
    read.Int("num", num);
    const std::string owner = "Level " + std::to_string(num);
    read.Int("moves", moves);
    read.Int("colorsMin", colorsMin);
    read.Int("colors", colors);
    read.Ints2("size", size);
    if (size.x < 1 || size.y < 1 || size.x > kLargestBoardColumns || size.y > kLargestBoardRows)
        throw rt::FormatException(owner + ": the board must be from 1 × 1 to " + std::to_string(kLargestBoardColumns) +
                                  " × " + std::to_string(kLargestBoardRows) + ", not " + std::to_string(size.x) + " × " +
                                  std::to_string(size.y) + ".");
    if (moves < 1 || moves > kMaxMoves)
        throw rt::FormatException(owner + ": moves must be from 1 to " + std::to_string(kMaxMoves) + ", not " +
                                  std::to_string(moves) + ".");
    // At least one colour must lie between the bounds: 2 to 3 passes, 2 to 2 throws.
    if (colorsMin < 0 || colors <= colorsMin || colors > kColors)
        throw rt::FormatException(owner + ": the colours must be a range within 0 to " + std::to_string(kColors) +
                                  ", not " + std::to_string(colorsMin) + " to " + std::to_string(colors) + ".");
    read.Ints("stars", stars.values);
    // An empty list of star scores takes the defaults of a fresh StarsArray.
    if (stars.values.empty()) stars.values = StarsArray{}.values;
    // Reset before the read so that the flag doesn't depend on an earlier record loaded into the
    // same object.
    fillBoard = false;
    read.Bool("fillBoard", fillBoard);

    targets.clear();
    for (const auto& entry : read.Array("targets")) {
        Utils::JsonRead goal(entry, owner + " target");
        Target target;
        goal.Int("index", target.index);
        std::string kind;
        goal.String("target", kind);
        if (!kind.empty()) target.target = engine::Resources::Load<TargetScriptable>(kind);
        if (!target.target)
            engine::Console::LogError(owner + ": the target kind '" + kind + "' was not found; the goal is left out.");
        // Counts come in two shapes, a bare array such as [10, 5] or an object such as {"values":
        // [10, 5]}, and both fill the same list.
        if (goal.Has("count")) {
            const auto& count = goal.At("count");
            if (count.is_array()) {
                goal.Ints("count", target.count.values);
            } else {
                Utils::JsonRead values(count, owner + " target count");
                values.Ints("values", target.count.values);
            }
        }
        targets.push_back(std::move(target));
    }

    // The casts are sound because the size check above has ruled out values below 1.
    const size_t cells = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
    if (!read.Has("Blocks")) throw rt::FormatException(owner + ": the record has no cell records (\"Blocks\").");
    {
        const auto& list = read.Array("Blocks");
        // One record per cell, no more and no fewer: a 3 × 4 board needs 12, so 11 or 13 throw.
        if (list.size() != cells)
            throw rt::FormatException(owner + ": " + std::to_string(list.size()) + " cell records for a " +
                                      std::to_string(size.x) + " × " + std::to_string(size.y) + " board (" +
                                      std::to_string(cells) + " expected).");
        // Built aside and moved in at the end, so a cell that fails to parse leaves the earlier
        // Blocks whole.
        std::vector<LevelBlock> blocks;
        blocks.reserve(cells);
        for (size_t i = 0; i < list.size(); ++i)
            blocks.push_back(LevelBlock::FromJson(list[i], owner + " cell " + std::to_string(i)));
        Blocks = std::move(blocks);
    }

    // Cleared first, or loading twice would append a second set of results.
    simulationAggregate.clear();
    for (const auto& entry : read.Array("simulationAggregate")) {
        Utils::JsonRead sim(entry, owner + " simulation");
        TSVParseObject result;
        sim.Int("id", result.id);
        sim.Int("score", result.score);
        sim.Int("stars", result.stars);
        sim.Int("level", result.level);
        sim.Int("colors", result.colors);
        sim.Int("moves", result.moves);
        sim.Bool("fail", result.fail);
        sim.Int("winChance", result.winChance);
        simulationAggregate.push_back(result);
    }
}

} // namespace Tessary::Scripts::LevelHandle
