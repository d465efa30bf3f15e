/*
 * Drives a battle through coroutines that share two members: the current configuration and a flag
 * saying that the battle has ended. ConfigureBattle clears both before it asks for a new battle,
 * and EndBattle needs the configuration and sets the flag. Requests go through CallFunction, which
 * reports a missing connection as a failed task, so it reaches the awaiting coroutine like a
 * backend error. Both coroutines catch what fails and pass it to HandleExceptionAndLeave after the
 * catch block. They hold the manager through a Ref, which is tested again where the scene may have
 * closed during a wait.
 */
#include "sdk/Scripts/Battle/BattleModeManager.h"

#include "engine/Time.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/FunctionsException.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Battle/BattleConfig.h"
#include "sdk/Scripts/Battle/GameController.h"
#include "sdk/Scripts/Battle/PostBattleDialogController.h"
#include "sdk/Scripts/Battle/PreBattleDialogController.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Battle {

namespace {
using FirebaseScripts::CallableFunctionResult;
using FirebaseScripts::FirebaseManager;

// Lines logged here carry the prefix "BattleModeManager: ", which the tests look for.
Logging::LogPrefixer& Logger() {
    return Logging::LogPrefixer::Get<BattleModeManager>();
}

constexpr const char* kSomethingHasGoneWrong = "Something has gone wrong! Please try again.";

} // namespace

void BattleModeManager::Start() {
    StartCoroutine(StartRoutine(engine::Ref<BattleModeManager>(this)));
}

engine::Routine BattleModeManager::StartRoutine(engine::Ref<BattleModeManager> self) {
    Logger().LogVerbose("battle mode manager starting");
    if (!self->_preBattleDialogController) throw rt::NullReferenceException("_preBattleDialogController");
    self->_preBattleDialogController->Show();

    // The instance is not asked for during shutdown; the null left here ends the routine after the
    // loop below.
    self->_firebaseManager = FirebaseManager::IsShuttingDown() ? nullptr : FirebaseManager::Instance();
    // Plain frame loops: g++ 12 destroys a capturing wait object made inside a co_yield twice.
    while (self->_firebaseManager && !self->_firebaseManager->IsReady())
        co_yield nullptr;
    // The connection went away while starting up: there is nobody to battle against.
    if (!self->_firebaseManager) co_return;
    // Only the existence of the user data manager is awaited, not the arrival of its data.
    while (!Data::UserDataManager::IsCreated())
        co_yield nullptr;
    // One more frame passes after the user data manager exists, and the manager itself may go
    // during it, hence the test of self below.
    co_yield nullptr;
    if (self) rt::Forget(self->ConfigureBattle(), "BattleModeManager.ConfigureBattle");
}

rt::Task<void> BattleModeManager::ConfigureBattle() {
    return ConfigureBattleAsync(engine::Ref<BattleModeManager>(this));
}

rt::BoundTask<void> BattleModeManager::ConfigureBattleAsync(engine::Ref<BattleModeManager> self) {
    // Clearing before the request keeps a failed set-up from logging the previous battle's
    // configuration, and lets callers see null until the new one arrives. Resetting the flag is
    // what allows EndBattle to run again.
    self->_battleConfig.reset();
    self->_finishedBattle = false;
    Logger().Log(rt::Format("Creating new battle at time {0}", engine::Time::time()));
    std::exception_ptr failure;
    try {
        // Initialize runs before the request, so the game is prepared while the backend is still
        // choosing an opponent.
        self->RequireGameController().Initialize();
        auto creating = self->CreateNewBattle();
        std::shared_ptr<BattleConfig> config = co_await creating;
        self->_battleConfig = config;
        if (!config) throw rt::NullReferenceException("_battleConfig");
        Logger().Log(rt::Format("creating new battle on level {0}: battle id {1}", config->Level,
                                config->BattleId.empty() ? std::string("<NULL>") : config->BattleId));
        // The level is loaded before the dialog is filled, because filling it enables the play
        // button. In the other order a player could begin a battle that has no level.
        self->RequireGameController().LoadLevel(config->Level);
        if (!self->_preBattleDialogController) throw rt::NullReferenceException("_preBattleDialogController");
        self->_preBattleDialogController->SetupUIForBattle(config);
        Logger().LogVerbose("battle is ready to start");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) self->HandleExceptionAndLeave(failure, "BMM:ConfigureBattle()");
}

rt::Task<std::shared_ptr<BattleConfig>> BattleModeManager::CreateNewBattle() {
    auto call = CallFunction(kSTART_BATTLE_FUNCTION, nullptr);
    // GetResult rethrows a failed call, and From throws on a malformed reply. Either way the
    // returned task fails and the error surfaces at the co_await in ConfigureBattleAsync.
    return call.ContinueWith([](rt::Task<CallableFunctionResult> done) {
        CallableFunctionResult reply = done.GetResult();
        return BattleConfig::From(&reply);
    });
}

void BattleModeManager::BeginBattle() {
    Logger().LogVerbose("beginning the battle!");
    RequireGameController().StartGame();
}

rt::Task<void> BattleModeManager::EndBattle() {
    return EndBattleAsync(engine::Ref<BattleModeManager>(this));
}

// A plain task: the battle's result is announced (the user data manager stores it) even when the battle's
// scene has closed while the backend answered; only the manager's own dialog is skipped then.
rt::Task<void> BattleModeManager::EndBattleAsync(engine::Ref<BattleModeManager> self) {
    if (self->_finishedBattle) {
        Logger().LogError("already ended battle or waiting on results");
        co_return;
    }
    // Set before the first wait, so a second call made while the answer is pending is refused. It
    // stays set after a failure too; a new ConfigureBattle clears it.
    self->_finishedBattle = true;
    std::exception_ptr failure;
    try {
        auto config = self->_battleConfig;
        if (!config) throw rt::NullReferenceException("_battleConfig was not set!");
        // The scores are taken once and used for the dialog, the request and the final result, so
        // these agree even if the game controller changes during the wait.
        Game::BattleResult::PlayerParameters player = self->RequireGameController().GetPlayerResult();
        if (!self->_postBattleDialogController)
            throw rt::NullReferenceException("_postBattleDialogController");
        // Shown before the request goes out, so the player's own scores are visible while the
        // opponent's side still waits.
        self->_postBattleDialogController->Show(config, player);
        Logger().Log("finishing battle '" +
                     (config->BattleId.empty() ? std::string("<null battle>") : config->BattleId) + "...");
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        data["score"] = player.TotalScore;
        data["battleId"] = config->BattleId;
        auto call = self->CallFunction(kEND_BATTLE_FUNCTION, std::move(data));
        CallableFunctionResult reply = co_await call;
        BattleResultPtr result = Game::BattleResult::From(&reply, player);
        Logger().Log(std::string("results received, player ") + (result->DidWin ? "did" : "did not") +
                     " win battle");
        if (self && self->_postBattleDialogController)
            self->_postBattleDialogController->SetBattleResult(result);
        Logger().LogVerbose("invoking battle result received event");
        // Raised after the dialog is filled, and inside the try, so an exception that leaves this
        // call is handled like a failed request.
        BattleResultReceived->Raise(result);
    } catch (...) {
        failure = std::current_exception();
    }
    // Logging and the alert belong to the manager, so a failure that arrives after it has gone
    // ends here.
    if (failure && self) self->HandleExceptionAndLeave(failure, "BMM:EndBattle()");
}

void BattleModeManager::HandleExceptionAndLeave(std::exception_ptr exception, std::string source) {
    std::string title;
    std::string message = kSomethingHasGoneWrong;
    // The first matching type decides the title. A functions failure NotFound has the value 5 and
    // gives "Error Code F5"; a backend failure with code 17 gives "Error Code 17" without the F;
    // anything else gets the general title.
    if (const auto* fe = rt::ExceptionAs<platform::backend::FunctionsException>(exception)) {
        Logger().LogError(rt::Format("{0}: functions exception: {1}, {2}", source,
                                     rt::EnumToString(fe->ErrorCode()), fe->Message()));
        // A lost connection can arrive with the general code Internal, so the exception is
        // examined as a whole instead of by its code.
        if (FirebaseScripts::FirebaseUtil::IsOffline(*fe)) {
            title = "Network Error";
            message = "You must have a network connection to battle!";
        } else {
            title = rt::Format("Error Code F{0}", static_cast<int>(fe->ErrorCode()));
        }
    } else if (const auto* be = rt::ExceptionAs<platform::backend::FirebaseException>(exception)) {
        Logger().LogError(
            rt::Format("{0}: Firebase exception: {1}: {2}", source, be->ErrorCode(), be->Message()));
        title = rt::Format("Error Code {0}", be->ErrorCode());
    } else {
        Logger().Log(exception, source);
        title = "Something went wrong!";
    }
    Logger().LogError(source + ": battle config was: " +
                      (_battleConfig ? _battleConfig->ToString() : std::string("<null>")));

    // The last argument makes the alert one that cannot be cancelled, which leaves the button as
    // the player's way on.
    auto alert = std::make_shared<Popups::Alert>(title, message, false);
    // The button has no action of its own. The way back hangs on the dismissal, so closing the
    // alert from code leads to the dashboard as well. The Ref covers a scene that closes while the
    // alert is still up.
    alert->SetPositiveButton("Okay", nullptr, true)
        .SetOnDismiss([self = engine::Ref<BattleModeManager>(this)] {
            if (self) self->ReturnToDashboard();
        });
    alert->Show();
}

void BattleModeManager::ReturnToDashboard() {
    Logger().Log("waiting to return to dashboard ...");
    StartCoroutine(ReturnToDashboardRoutine(engine::Ref<BattleModeManager>(this)));
}

engine::Routine BattleModeManager::ReturnToDashboardRoutine(engine::Ref<BattleModeManager> self) {
    // Leaving while the loading scene is open would start one scene change during another, so the
    // routine checks again each frame.
    while (Loading::SceneChecker::IsLoading())
        co_yield nullptr;
    if (self) self->RequireGameController().ToDashboard();
}

rt::Task<CallableFunctionResult> BattleModeManager::CallFunction(const std::string& name,
                                                                 nlohmann::ordered_json data) {
    // The reference may be empty because the start routine has not set it yet or because the
    // manager it named has gone, so it is looked up again unless the run is shutting down.
    if (!_firebaseManager && !FirebaseManager::IsShuttingDown())
        _firebaseManager = FirebaseManager::Instance();
    // A failed task is returned instead of throwing, which gives the callers one path for this
    // case and for errors from the backend.
    if (!_firebaseManager)
        return rt::FromException<CallableFunctionResult>(
            rt::InvalidOperationException("the backend connection is gone"));
    auto call = _firebaseManager->CallHttpsFunctionAsync(name, std::move(data));
    // Before start-up has made the functions client there is no call to wait for.
    if (!call)
        return rt::FromException<CallableFunctionResult>(
            rt::InvalidOperationException("the backend connection is not started"));
    return call;
}

// Turns an unset scene reference into an exception that names it, so callers can use the result
// without a test of their own.
GameController& BattleModeManager::RequireGameController() const {
    if (!_gameController) throw rt::NullReferenceException("_gameController");
    return *_gameController;
}

} // namespace VantorSDK::Scripts::Battle
