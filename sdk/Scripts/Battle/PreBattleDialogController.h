#pragma once
// The dialog before a battle: the player's name against the opponent's ("Searching..." until the
// backend has chosen one) and the play button, which becomes usable once the battle is set up and
// starts it. Scene builders wire the play button's click to OnPlayButtonPressed. Parts of the dialog
// that a scene leaves unset are skipped.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Battle {

class BattleConfig;
class BattleModeManager;

class PreBattleDialogController : public engine::Component {
public:
    engine::Ref<BattleModeManager> _battleManager;
    engine::Ref<engine::GameObject> _dialogRoot;
    engine::Ref<engine::TextLabel> _playerName;
    engine::Ref<engine::TextLabel> _opponentName;
    engine::Ref<engine::Button> _playButton;

    virtual void Show();
    // Fails with ArgumentNullException "battleConfig" without a configuration.
    virtual void SetupUIForBattle(std::shared_ptr<const BattleConfig> battleConfig);
    // Hides the dialog and begins the battle; NullReferenceException without a battle manager.
    virtual void OnPlayButtonPressed();
    void SetOpponentName(const std::string& name);
};

} // namespace VantorSDK::Scripts::Battle

RT_TYPE_NAME(VantorSDK::Scripts::Battle::PreBattleDialogController,
             "VantorSDK.Scripts.Battle.PreBattleDialogController")
