#pragma once
// A level record (asset "Levels/Level_" + its number): board size and cells, moves, colour range,
// star thresholds and goals. Cells are listed row by row from the top, index x + X·y.
#include "engine/ScriptableObject.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelBlock.h"
#include "game/Scripts/Gameplay/LevelHandle/StarsArray.h"
#include "game/Scripts/Gameplay/LevelHandle/TSVParseObject.h"
#include "game/Scripts/Gameplay/LevelHandle/Target.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace Tessary::Scripts::LevelHandle {

class Level : public engine::ScriptableObject {
public:
    static constexpr const char* kPathPrefix = "Levels/Level_";
    // This game's boards are at most this large; the bonus table must cover a group of every cell.
    static constexpr int kLargestBoardColumns = 12;
    static constexpr int kLargestBoardRows = 12;
    static constexpr int kLargestBoardCells = kLargestBoardColumns * kLargestBoardRows;
    // The block colours this game draws (the scene builder's block sprites), and the most moves a level gives.
    static constexpr int kColors = 6;
    static constexpr int kMaxMoves = 999;

    // "Levels/Level_7" for 7 (decimal, no leading zeros).
    static std::string PathFor(int num);

    int num = 0;
    int moves = 20;
    int colorsMin = 0;
    // New blocks take colours from [colorsMin, colors).
    int colors = 4;
    engine::Vector2Int size{6, 6};
    StarsArray stars;
    TargetListLevelEditor targets;
    std::vector<LevelBlock> Blocks = std::vector<LevelBlock>(36);
    std::vector<TSVParseObject> simulationAggregate;
    bool fillBoard = false;

    const LevelBlock& GetBlock(int x, int y) const { return Blocks[static_cast<size_t>(x + size.x * y)]; }

    // Raises FormatException naming the level for a board outside 1 × 1 to 12 × 12, moves outside 1 to
    // kMaxMoves, a colour range that is empty or beyond the game's colours, and a cell list that is
    // missing or does not hold exactly X·Y records (the board reads one record per cell). A goal whose
    // kind cannot be loaded is kept without a kind, with an error line.
    void Deserialize(const nlohmann::json& data) override;
};

} // namespace Tessary::Scripts::LevelHandle

RT_TYPE_NAME(Tessary::Scripts::LevelHandle::Level, "Tessary.Scripts.LevelHandle.Level")
