/*
 * Fills the after-battle dialog in two steps. Show writes the player's figures and turns the root
 * on; SetBattleResult later replaces the opponent's name and swaps the spinners for the score, the
 * winner and the play button. Show leaves those result parts alone, so the waiting look comes from
 * the scene or from the last OnDisable.
 */
#include "sdk/Scripts/Battle/PostBattleDialogController.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Battle/BattleConfig.h"
#include "sdk/Scripts/Battle/BattleUtil.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

#include <string>

namespace VantorSDK::Scripts::Battle {

namespace {
void SetText(const engine::Ref<engine::TextLabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
} // namespace

void PostBattleDialogController::Show(std::shared_ptr<const BattleConfig> config,
                                      const Game::BattleResult::PlayerParameters& player) {
    if (!config) throw rt::NullReferenceException("config");
    SetText(_opponentName, config->OpponentName);
    SetText(_playerScore, std::to_string(player.BaseScore));
    SetText(_playerTotalScore, std::to_string(player.TotalScore));
    SetText(_levelCompletionBonus, std::to_string(player.LevelCompletionBonus));
    SetText(_timeBonus, std::to_string(player.TimeBonusScore));
    SetText(_moveBonus, std::to_string(player.MoveBonusScore));
    SetActive(_levelComplete, player.CompletedLevel);
    SetActive(_levelIncomplete, !player.CompletedLevel);
    SetActive(_timeBonusContainer, player.ShowTimeBonus);
    SetActive(_moveBonusContainer, player.ShowMoveBonus);
    // Turned on last, so the dialog appears with its figures already filled in.
    SetActive(_dialogRoot, true);
}

void PostBattleDialogController::SetBattleResult(std::shared_ptr<const Game::BattleResult> result) {
    Logging::LogPrefixer::Get<PostBattleDialogController>().LogVerbose("setting battle results");
    // Checked before a part is touched, so a missing result leaves the dialog in its waiting look.
    if (!result) throw rt::ArgumentNullException("result");
    SetText(_opponentName, result->OpponentName);
    SetText(_opponentScore, std::to_string(result->OpponentScore));
    SetActive(_opponentPanel, true);
    SetActive(_opponentSpinner, false);
    SetActive(_playButtonContainerSpinner, false);
    SetActive(_playerWins, result->DidWin);
    SetActive(_opponentWins, !result->DidWin);
    SetActive(_playButtonContainer, true);
}

// Undoes SetBattleResult so that the next battle does not open with the previous winner; the score
// labels keep their text until Show or SetBattleResult writes them again.
void PostBattleDialogController::OnDisable() {
    SetActive(_opponentSpinner, true);
    SetActive(_playButtonContainerSpinner, true);
    SetActive(_playerWins, false);
    SetActive(_opponentWins, false);
    SetActive(_playButtonContainer, false);
    SetActive(_opponentPanel, false);
    SetText(_playerName, BattleUtil::GetPlayerDisplayName());
    SetText(_opponentName, BattleUtil::DEFAULT_OPPONENT_NAME);
}

} // namespace VantorSDK::Scripts::Battle
