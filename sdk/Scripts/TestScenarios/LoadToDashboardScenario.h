#pragma once
// Scenario 1, "to.dashboard": from the splash (continued to the game at once, past the terms) through
// the loading screen to the dashboard, within 45 s of the app's start. The kinds derived from it run its
// journey first and its per-frame check before their own.
#include "engine/Routine.h"
#include "sdk/Scripts/TestScenarios/BaseScenario.h"

namespace VantorSDK::Scripts::TestScenarios {

class LoadToDashboardScenario : public BaseScenario {
public:
    static constexpr float kMAX_DASHBOARD_LOAD_TIME = 45;

    bool FirstOpenTermsAcknowledged = false;
    bool DashboardWasReached = false;

    void Begin() override;
    virtual void OnReachedDashboard();

protected:
    void EveryFrame() override;

private:
    engine::Routine ToDashboard(engine::Ref<LoadToDashboardScenario> self);
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::LoadToDashboardScenario,
             "VantorSDK.Scripts.TestScenarios.LoadToDashboardScenario")
