#pragma once
// Battle mode: one level played against an opponent the backend chooses. When a scene holding this
// manager starts, it shows the pre-battle dialog, waits for the backend connection and the user data
// manager, and asks the backend for a battle ("startBattle": level, opponent, seed), which the game
// controller loads. The dialog's play button begins the battle; the game calls EndBattle() when its
// play is over, which sends the player's total score ("endBattle"), shows the answer in the post-battle
// dialog and raises BattleResultReceived. Any failure shows an alert and, once it is dismissed and the
// loading scene has closed, sends the player back to the dashboard through the game controller.
//
// The game controller and the dialogs are scene references; a missing one fails the step that needs it
// with NullReferenceException, which ends in the alert like any other failure.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/BattleResult.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <nlohmann/json_fwd.hpp>

#include <exception>
#include <memory>
#include <string>

namespace VantorSDK::Scripts::FirebaseScripts {
class FirebaseManager;
} // namespace VantorSDK::Scripts::FirebaseScripts

namespace VantorSDK::Scripts::Battle {

class BattleConfig;
class GameController;
class PreBattleDialogController;
class PostBattleDialogController;

class BattleModeManager : public engine::Component {
public:
    using BattleResultPtr = std::shared_ptr<Game::BattleResult>;

    static constexpr const char* kSTART_BATTLE_FUNCTION = "startBattle";
    static constexpr const char* kEND_BATTLE_FUNCTION = "endBattle";

    // A battle's result arrived from the backend. Every run starts it with one empty handler.
    static inline engine::RunStatic<rt::Event<BattleResultPtr>> BattleResultReceived{
        engine::kPrepared, &General::WithEmptyHandler};

    engine::Ref<GameController> _gameController;
    engine::Ref<PreBattleDialogController> _preBattleDialogController;
    engine::Ref<PostBattleDialogController> _postBattleDialogController;

    // Runs the start routine.
    void Start() override;

    // Asks the backend for a new battle and sets it up; a failure ends in HandleExceptionAndLeave.
    rt::Task<void> ConfigureBattle();
    // "startBattle" through the gateway, read as a battle configuration.
    rt::Task<std::shared_ptr<BattleConfig>> CreateNewBattle();
    void BeginBattle();
    // Sends the score and shows the result, once per battle; a second call only logs an error.
    rt::Task<void> EndBattle();
    // Logs the failure and shows the alert that leads back to the dashboard.
    void HandleExceptionAndLeave(std::exception_ptr exception, std::string source);
    // Waits until the loading scene has closed, then the game controller goes to the dashboard.
    void ReturnToDashboard();

    const std::shared_ptr<BattleConfig>& CurrentBattleConfig() const { return _battleConfig; }
    bool FinishedBattle() const { return _finishedBattle; }

private:
    static engine::Routine StartRoutine(engine::Ref<BattleModeManager> self);
    static engine::Routine ReturnToDashboardRoutine(engine::Ref<BattleModeManager> self);
    static rt::BoundTask<void> ConfigureBattleAsync(engine::Ref<BattleModeManager> self);
    static rt::Task<void> EndBattleAsync(engine::Ref<BattleModeManager> self);
    rt::Task<FirebaseScripts::CallableFunctionResult> CallFunction(const std::string& name,
                                                                   nlohmann::ordered_json data);
    GameController& RequireGameController() const;

    std::shared_ptr<BattleConfig> _battleConfig;
    engine::Ref<FirebaseScripts::FirebaseManager> _firebaseManager;
    bool _finishedBattle = false;
};

} // namespace VantorSDK::Scripts::Battle

RT_TYPE_NAME(VantorSDK::Scripts::Battle::BattleModeManager, "VantorSDK.Scripts.Battle.BattleModeManager")
