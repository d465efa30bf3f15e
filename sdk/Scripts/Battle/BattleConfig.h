#pragma once
// One battle as the backend set it up ("startBattle"): its id, the opponent's name, the level to play
// and the seed of the play.
#include "runtime/TypeName.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Battle {

class BattleConfig {
public:
    // Reads a "startBattle" reply. Fails with ArgumentNullException "result" for no reply,
    // ArgumentException when it has no data and InvalidCastException when the data is not a
    // dictionary; missing keys read as empty or 0.
    static std::shared_ptr<BattleConfig> From(const FirebaseScripts::CallableFunctionResult* result);

    std::string BattleId;
    std::string OpponentName;
    int Level = 0;
    int Seed = 0;

    std::string ToString() const;
};

} // namespace VantorSDK::Scripts::Battle

RT_TYPE_NAME(VantorSDK::Scripts::Battle::BattleConfig, "VantorSDK.Scripts.Battle.BattleConfig")
