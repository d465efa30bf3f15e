#pragma once
// The game scene booted on the fixed-step clock with a board of the largest size a level may have
// (12 × 12) of plain blocks in colours 0 to 3, the level manager reading it as loaded. The benchmarks of
// the board's frame work start from it.
#include "bench/GameBoot.h"
#include "engine/Engine.h"
#include "engine/ScriptableObject.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/Level.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <memory>

namespace bench {

class LargestBoard {
public:
    LargestBoard() {
        using Tessary::Scripts::LevelHandle::Level;
        _engine = BootGameScene();
        auto* level = engine::ScriptableObject::CreateInstance<Level>();
        level->size = {Level::kLargestBoardColumns, Level::kLargestBoardRows};
        level->Blocks.assign(static_cast<size_t>(Level::kLargestBoardCells), {});
        for (auto& block : level->Blocks) block.type = Tessary::Scripts::LevelHandle::BlocksTypes::Square;
        auto* manager = Tessary::Scripts::LevelManager::Instance();
        manager->minColors = 0;
        manager->maxColors = 4;
        field = Tessary::Scripts::LevelHandle::Field::Instance();
        // The scene's level manager has loaded its own level at the start.
        field->ResetField();
        field->LoadLevel(level);
        manager->levelLoaded = true;
    }
    LargestBoard(const LargestBoard&) = delete;
    LargestBoard& operator=(const LargestBoard&) = delete;

    Tessary::Scripts::LevelHandle::Field* field = nullptr;

private:
    std::unique_ptr<engine::Engine> _engine;
};

} // namespace bench
