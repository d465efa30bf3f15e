#pragma once
// The outcome of a battle: whether the player won and the level result the battle earned. Battle mode
// is not played in this game; the user data manager still accepts the record.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"

#include <memory>

namespace VantorSDK::Scripts::Game {

class BattleResult {
public:
    BattleResult() = default;
    BattleResult(bool didWin, std::shared_ptr<Data::Model::LevelCompletedResult> levelResult)
        : DidWin(didWin), LevelResult(std::move(levelResult)) {}

    bool DidWin = false;
    std::shared_ptr<Data::Model::LevelCompletedResult> LevelResult;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::BattleResult, "VantorSDK.Scripts.Game.BattleResult")
