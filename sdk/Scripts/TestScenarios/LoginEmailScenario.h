#pragma once
// Scenario 2, "login.email": at the dashboard it signs the test account in by e-mail and password
// through the credential handler, and passes once the backend connection has a signed-in user, within
// 50 s of the app's start; a later sign-in fails it. It listens to the log throughout. The account is
// a setting of the run (the program's development settings); its password reaches no log or result.
#include "engine/RunStatic.h"
#include "sdk/Scripts/TestScenarios/LoadToDashboardScenario.h"

#include <string>

namespace VantorSDK::Scripts::TestScenarios {

class LoginEmailScenario : public LoadToDashboardScenario {
public:
    static constexpr float kMAX_EMAIL_LOGIN_TIME = 50;
    static inline engine::RunStatic<std::string> kTEST_LOGIN_EMAIL;
    static inline engine::RunStatic<std::string> kTEST_LOGIN_EMAIL_PASSWORD;

    bool _emailLoginAttempted = false;

    void Begin() override;
    void OnReachedDashboard() override;
    virtual void OnLoginFinished();
    virtual float ScenarioDuration() const { return kMAX_EMAIL_LOGIN_TIME; }

protected:
    void EveryFrame() override;

private:
    engine::Routine SignIn(engine::Ref<LoginEmailScenario> self);
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::LoginEmailScenario, "VantorSDK.Scripts.TestScenarios.LoginEmailScenario")
