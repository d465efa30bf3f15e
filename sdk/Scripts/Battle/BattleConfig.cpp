/*
 * Turns a backend reply into a battle's settings: the reply is checked first, then its dictionary
 * is read key by key. ToString gives the one-line form that the battle manager logs when a battle
 * fails.
 */
#include "sdk/Scripts/Battle/BattleConfig.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Battle {

using Data::Model::WireConvert;

std::shared_ptr<BattleConfig> BattleConfig::From(const FirebaseScripts::CallableFunctionResult* result) {
    if (!result) throw rt::ArgumentNullException("result");
    if (!result->HasData())
        throw rt::ArgumentException(
            "BattleConfig::From: result has no data, or it was not the expected type");
    const auto& data = WireConvert::RequireDictionary(result->Data(), "battle config reply");
    static const std::vector<std::string> keys = {"battleId", "opponentName", "level", "seed"};
    // This reports absent keys without refusing the reply, so the reads below still need their
    // fallbacks.
    Extensions::DictionaryExtensions::LogIfMissingKeys(data, "BattleConfig", keys);

    auto config = std::make_shared<BattleConfig>();
    config->BattleId = WireConvert::Text(data, "battleId").value_or("");
    config->OpponentName = WireConvert::Text(data, "opponentName").value_or("");
    // A missing number reads as 0, but a text that is no number, such as "four", fails with a
    // format error.
    config->Level = WireConvert::Int(data, "level");
    config->Seed = WireConvert::Int(data, "seed");
    return config;
}

std::string BattleConfig::ToString() const {
    return fmt::format("{}: {}, {}: {}, {}: {}, {}: {}", "BattleId", BattleId, "OpponentName", OpponentName,
                       "Level", Level, "Seed", Seed);
}

} // namespace VantorSDK::Scripts::Battle
