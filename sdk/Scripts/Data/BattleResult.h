#pragma once
// The outcome of a battle as the backend answers "endBattle": the opponent and their score, whether the
// player won, the player's own scores (from the game controller) and the level result of a normally
// finished level. Battle mode is not played in this game.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Game {

class BattleResult {
public:
    // The player's scores of one battle, as the game computed them.
    class PlayerParameters {
    public:
        PlayerParameters() = default;
        PlayerParameters(int baseScore, int totalScore, int levelCompletionBonus, bool completedLevel,
                         int timeBonusScore, bool showTimeBonus, int moveBonusScore, bool showMoveBonus)
            : BaseScore(baseScore), TotalScore(totalScore), LevelCompletionBonus(levelCompletionBonus),
              CompletedLevel(completedLevel), TimeBonusScore(timeBonusScore), ShowTimeBonus(showTimeBonus),
              MoveBonusScore(moveBonusScore), ShowMoveBonus(showMoveBonus) {}

        int BaseScore = 0;
        int TotalScore = 0;
        int LevelCompletionBonus = 0;
        bool CompletedLevel = false;
        int TimeBonusScore = 0;
        bool ShowTimeBonus = false;
        int MoveBonusScore = 0;
        bool ShowMoveBonus = false;

        std::string ToString() const;
    };

    BattleResult() = default;
    BattleResult(bool didWin, std::shared_ptr<Data::Model::LevelCompletedResult> levelResult)
        : DidWin(didWin), LevelResult(std::move(levelResult)) {}

    // Reads an "endBattle" reply: its battle keys and, from the same data, the level result. Fails with
    // ArgumentNullException "result" for no reply, ArgumentException when it has no data and
    // InvalidCastException when the data is not a dictionary; missing keys read as empty, 0 or false.
    static std::shared_ptr<BattleResult> From(const FirebaseScripts::CallableFunctionResult* result,
                                              PlayerParameters playerResult);

    std::string OpponentName;
    int OpponentScore = 0;
    std::string BattleId;
    bool DidWin = false;
    PlayerParameters PlayerResult;
    std::shared_ptr<Data::Model::LevelCompletedResult> LevelResult;

    std::string ToString() const;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::BattleResult, "VantorSDK.Scripts.Game.BattleResult")
RT_TYPE_NAME(VantorSDK::Scripts::Game::BattleResult::PlayerParameters,
             "VantorSDK.Scripts.Game.BattleResult.PlayerParameters")
