#pragma once
// What a game that offers battle mode supplies: the play of one battle. The battle manager initialises
// it, has it load the backend's level, starts it when the player taps play, asks it for the player's
// scores when the battle ends, and sends the player back to the dashboard. The game calls the manager's
// EndBattle() when the battle's play is over.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/BattleResult.h"

namespace VantorSDK::Scripts::Battle {

class BattleModeManager;

class GameController : public engine::Component {
public:
    struct ScoreSettings {
        int timeBonusMultiplier = 0;
        int moveBonusMultiplier = 0;
        int levelCompletionBonus = 0;
    };

    engine::Ref<BattleModeManager> battleManager;
    ScoreSettings scoreSettings;

    virtual void Initialize() = 0;
    virtual void LoadLevel(int battleLevel) = 0;
    virtual void StartGame() = 0;
    virtual void EndGame() = 0;
    virtual void ToDashboard() = 0;
    virtual Game::BattleResult::PlayerParameters GetPlayerResult() = 0;
};

} // namespace VantorSDK::Scripts::Battle

RT_TYPE_NAME(VantorSDK::Scripts::Battle::GameController, "VantorSDK.Scripts.Battle.GameController")
