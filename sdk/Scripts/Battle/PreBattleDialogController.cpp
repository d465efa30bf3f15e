/*
 * Drives the dialog before a battle through three steps: Show opens it with the play button
 * locked, SetupUIForBattle names the opponent and unlocks the button, and a press hides the dialog
 * and passes control to the manager's BeginBattle.
 */
#include "sdk/Scripts/Battle/PreBattleDialogController.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Battle/BattleConfig.h"
#include "sdk/Scripts/Battle/BattleModeManager.h"
#include "sdk/Scripts/Battle/BattleUtil.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

namespace VantorSDK::Scripts::Battle {

namespace {
Logging::LogPrefixer& Logger() {
    return Logging::LogPrefixer::Get<PreBattleDialogController>();
}
} // namespace

void PreBattleDialogController::Show() {
    Logger().Log("setting player name");
    if (_playerName) _playerName->SetText(BattleUtil::GetPlayerDisplayName());
    SetOpponentName(BattleUtil::DEFAULT_OPPONENT_NAME);
    // Keeps a press from reaching BeginBattle before SetupUIForBattle has run, also when the
    // dialog is shown again after an earlier battle.
    if (_playButton) _playButton->SetInteractable(false);
    if (_dialogRoot) _dialogRoot->SetActive(true);
}

void PreBattleDialogController::SetupUIForBattle(std::shared_ptr<const BattleConfig> battleConfig) {
    Logger().LogVerbose("setting up ui for battle");
    if (!battleConfig) throw rt::ArgumentNullException("battleConfig");
    SetOpponentName(battleConfig->OpponentName);
    if (_playButton) _playButton->SetInteractable(true);
}

void PreBattleDialogController::OnPlayButtonPressed() {
    Logger().LogVerbose("pre battle dialog: play button pressed");
    // Hidden first, so the dialog is gone before the manager acts, and also when the check below
    // throws.
    if (_dialogRoot) _dialogRoot->SetActive(false);
    if (!_battleManager) throw rt::NullReferenceException("_battleManager");
    _battleManager->BeginBattle();
}

void PreBattleDialogController::SetOpponentName(const std::string& name) {
    if (_opponentName) _opponentName->SetText(name);
}

} // namespace VantorSDK::Scripts::Battle
