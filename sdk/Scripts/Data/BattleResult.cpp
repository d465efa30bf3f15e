/*
 * Turns an "endBattle" reply into a BattleResult and writes results out as text. From checks the
 * reply step by step before reading it, then joins three sources: the battle keys, the player's
 * scores handed in by the caller, and a level result parsed from the same reply. The ToString
 * methods nest, so the outer text contains those of both inner results.
 */
#include "sdk/Scripts/Data/BattleResult.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Game {

using Data::Model::WireConvert;

// Gives one line of "name: value" pairs, such as "BaseScore: 100, TotalScore: 150" and so on;
// names and values alternate in the argument list, so a new field needs a further "{}: {}" in the
// format as well.
std::string BattleResult::PlayerParameters::ToString() const {
    return fmt::format("{}: {}, {}: {}, {}: {}, {}: {}, {}: {}, {}: {}, {}: {}, {}: {}", "BaseScore",
                       BaseScore, "TotalScore", TotalScore, "LevelCompletionBonus", LevelCompletionBonus,
                       "CompletedLevel", WireConvert::BoolText(CompletedLevel), "TimeBonusScore",
                       TimeBonusScore, "ShowTimeBonus", WireConvert::BoolText(ShowTimeBonus),
                       "MoveBonusScore", MoveBonusScore, "ShowMoveBonus",
                       WireConvert::BoolText(ShowMoveBonus));
}

std::shared_ptr<BattleResult> BattleResult::From(const FirebaseScripts::CallableFunctionResult* result,
                                                 PlayerParameters playerResult) {
    // The order of the checks matters: the pointer is tested before HasData is called on it, and
    // the data is known to exist before it is required to be a dictionary.
    if (!result) throw rt::ArgumentNullException("result");
    if (!result->HasData())
        throw rt::ArgumentException(
            "BattleResult::From: result has no data, or it was not the expected type");
    const auto& data = WireConvert::RequireDictionary(result->Data(), "battle result reply");
    static const std::vector<std::string> keys = {"battleId", "opponentScore", "opponentName", "didWin"};
    // Missing keys are logged and do not stop the reading below.
    Extensions::DictionaryExtensions::LogIfMissingKeys(data, "BattleResult", keys);

    auto battle = std::make_shared<BattleResult>();
    battle->BattleId = WireConvert::Text(data, "battleId").value_or("");
    battle->OpponentScore = WireConvert::Int(data, "opponentScore");
    battle->OpponentName = WireConvert::Text(data, "opponentName").value_or("");
    battle->DidWin = WireConvert::Flag(data, "didWin");
    // The player's scores are taken as given and are not compared with the reply.
    battle->PlayerResult = playerResult;
    battle->LevelResult = Data::Model::LevelCompletedResult::From(result);
    return battle;
}

std::string BattleResult::ToString() const {
    // A missing level result is written as empty text, so the line then ends in "LevelResult: ".
    return fmt::format("{}: {}, {}: {}, {}: {}, {}: {}, {}: {}, {}: {}", "OpponentName", OpponentName,
                       "OpponentScore", OpponentScore, "BattleId", BattleId, "DidWin",
                       WireConvert::BoolText(DidWin), "PlayerResult", PlayerResult.ToString(), "LevelResult",
                       LevelResult ? LevelResult->ToString() : std::string());
}

} // namespace VantorSDK::Scripts::Game
