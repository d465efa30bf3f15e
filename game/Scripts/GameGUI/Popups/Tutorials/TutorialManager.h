#pragma once
// The in-level tutorials. Here the least the level needs: while enabled it watches the level state and,
// when the camera hands over (PrepareTutorial), starts the game (Playing); this game's levels carry no
// tutorial steps yet.
#include "engine/Component.h"
#include "game/Scripts/Gameplay/LevelHandle/GameState.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::GameGUI {

class TutorialManager : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void CheckGameState(Scripts::GameState state);
    void StartGame();
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::TutorialManager, "Tessary.Scripts.GameGUI.TutorialManager")
