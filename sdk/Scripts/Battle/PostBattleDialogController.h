#pragma once
// The dialog after a battle: the player's scores at once, then, when the backend has answered, the
// opponent's name and score and who won, with the spinners gone and the play button back. Switching it
// off resets it to its waiting look. Parts of the dialog that a scene leaves unset are skipped.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/BattleResult.h"

#include <memory>

namespace VantorSDK::Scripts::Battle {

class BattleConfig;

class PostBattleDialogController : public engine::Component {
public:
    engine::Ref<engine::GameObject> _dialogRoot;
    engine::Ref<engine::GameObject> _opponentSpinner;
    engine::Ref<engine::GameObject> _playButtonContainerSpinner;
    engine::Ref<engine::GameObject> _playButtonContainer;
    engine::Ref<engine::GameObject> _playerWins;
    engine::Ref<engine::GameObject> _opponentWins;
    engine::Ref<engine::TextLabel> _playerName;
    engine::Ref<engine::TextLabel> _playerScore;
    engine::Ref<engine::TextLabel> _playerTotalScore;
    engine::Ref<engine::TextLabel> _levelCompletionBonus;
    engine::Ref<engine::TextLabel> _timeBonus;
    engine::Ref<engine::GameObject> _timeBonusContainer;
    engine::Ref<engine::TextLabel> _moveBonus;
    engine::Ref<engine::GameObject> _moveBonusContainer;
    engine::Ref<engine::GameObject> _levelComplete;
    engine::Ref<engine::GameObject> _levelIncomplete;
    engine::Ref<engine::GameObject> _opponentPanel;
    engine::Ref<engine::TextLabel> _opponentName;
    engine::Ref<engine::TextLabel> _opponentScore;

    // NullReferenceException without a configuration.
    virtual void Show(std::shared_ptr<const BattleConfig> config,
                      const Game::BattleResult::PlayerParameters& player);
    // Fails with ArgumentNullException "result" without a result.
    virtual void SetBattleResult(std::shared_ptr<const Game::BattleResult> result);

    void OnDisable() override;
};

} // namespace VantorSDK::Scripts::Battle

RT_TYPE_NAME(VantorSDK::Scripts::Battle::PostBattleDialogController,
             "VantorSDK.Scripts.Battle.PostBattleDialogController")
