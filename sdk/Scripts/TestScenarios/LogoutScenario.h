#pragma once
// Scenario 3, "logout.email": expects the player signed in by an earlier run of scenario 2 on the same
// device; at the dashboard it signs out and passes once the backend connection has nobody signed in and
// the dashboard has laid out its signed-out layout, within 10 s (game time) of the sign-out. It listens
// to the log from the dashboard on.
#include "sdk/Scripts/TestScenarios/LoadToDashboardScenario.h"

namespace VantorSDK::Scripts::TestScenarios {

class LogoutScenario : public LoadToDashboardScenario {
public:
    static constexpr float kTIMEOUT = 10;

    void OnReachedDashboard() override;
    // The dashboard's signed-out layout is set up.
    void OnSetupUnauth();

private:
    engine::Routine SignOut(engine::Ref<LogoutScenario> self);
    bool _uiConfigured = false;
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::LogoutScenario, "VantorSDK.Scripts.TestScenarios.LogoutScenario")
