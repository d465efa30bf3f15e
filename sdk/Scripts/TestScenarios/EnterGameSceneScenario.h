#pragma once
// The scenarios that enter a game: at the dashboard (once the loading screen is gone) they agree to the
// terms when nobody has, prepare the play (BeforePressingPlay), press play while listening to the log,
// and go on in the game (AfterEnteredGame) once its loading screen is gone, within 60 s of the app's
// start.
#include "sdk/Scripts/TestScenarios/LoadToDashboardScenario.h"

namespace VantorSDK::Scripts::TestScenarios {

class EnterGameSceneScenario : public LoadToDashboardScenario {
public:
    static constexpr float kMAX_WAIT_TIME_FOR_GAME = 60;

    bool GameWasEntered = false;

    void OnReachedDashboard() override;
    virtual void BeforePressingPlay() = 0;
    virtual void AfterEnteredGame();

protected:
    void EveryFrame() override;

private:
    engine::Routine EnterGame(engine::Ref<EnterGameSceneScenario> self);
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::EnterGameSceneScenario,
             "VantorSDK.Scripts.TestScenarios.EnterGameSceneScenario")
