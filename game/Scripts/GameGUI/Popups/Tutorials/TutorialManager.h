#pragma once
// The in-level tutorials. While enabled it watches the level state; when the camera hands over
// (PrepareTutorial) it starts play at once for a level without steps, or while the board plays by
// itself, and otherwise shows the level's steps one after another (SwitchTutorial while a step comes
// up, Tutorial while it waits), then starts play. A level whose steps cannot be done on this board
// (a block outside it, a highlight path that leads nowhere, a popup template that is not there) is
// played without them, with an error naming the step.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialSettings.h"
#include "game/Scripts/Gameplay/LevelHandle/GameState.h"
#include "runtime/TypeName.h"

#include <string>

namespace Tessary::Scripts::GameGUI {

class TutorialGamePopup;

class TutorialManager : public engine::Component {
public:
    static TutorialManager* Instance() { return _instance->Get(); }

    engine::Ref<TutorialSettings> tutorialLevels;
    // The current step; -1 before the first.
    int index = -1;
    const TutorialLevel* tut = nullptr;
    // The step on screen (null between steps).
    engine::Ref<TutorialGamePopup> current;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void CheckGameState(Scripts::GameState state);
    void CheckTutorial();
    void ShowNextTutorial();
    // The next step once the next move has ended (the step's popup is gone by then).
    void ShowNextAfterMove();
    void StartGame();

    // Why the steps cannot be done on the current board and scene; empty when they can.
    static std::string CheckSteps(const TutorialLevel& level);

private:
    void MoveFinished();
    void StopWaitingForMove();
    static inline engine::RunStatic<engine::Ref<TutorialManager>> _instance;
    bool _waitingForMove = false;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::TutorialManager, "Tessary.Scripts.GameGUI.TutorialManager")
