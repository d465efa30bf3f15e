/*
 * Tests what LogoutScenario and LoginEmailScenario do after the dashboard is reached, with the
 * arrival faked by setting DashboardWasReached and, where needed, calling OnReachedDashboard by
 * hand. Each test boots the backend, then uses StartScenario, which prepares the lab and the
 * static state of TestLoops before it adds the component. Time is then run frame by frame past the
 * scenario's limit or the delay of its failure, and the outcome is read from the results lines and
 * the lab's finish and abort counts.
 */
#include "sdk/Scripts/TestScenarios/LoginEmailScenario.h"
#include "sdk/Scripts/TestScenarios/LogoutScenario.h"

#include "engine/GameObject.h"
#include "platform/testlab/ScriptedTestLab.h"
#include "platform/testlab/TestLab.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/TestLab/LinuxTestLabManager.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <gtest/gtest.h>

#include <sstream>

namespace VantorSDK::Scripts::TestScenarios {
namespace {

using platform::testlab::ScriptedTestLab;
using platform::testlab::TestLab;

// The sign-in scenarios over the scripted backend, past the dashboard's arrival (which the road runs of
// the program show): what they do once they are there.
class AccountScenarioTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void TearDown() override {
        TestLab::ResetForTesting();
        BackendTestFixture::TearDown();
    }
    // The number has to be the one the kind is declared with, 2 for the e-mail login and 3 for the
    // logout. With another one the scenario destroys itself in its first frame and the returned
    // pointer is no longer valid.
    template <class Kind>
    Kind* StartScenario(int number) {
        lab = ScriptedTestLab::ForScenario(number);
        TestLab::Install(lab);
        // These two lines do the launcher's part by hand. They come before the component is added
        // because its start compares its own number with the one TestLoops reports.
        TestLoops::IsTestScenario = true;
        TestLoops::_testLabManager = std::make_shared<LinuxTestLabManager>(lab);
        auto* scenario = engine::GameObject::Create("Scenario")->AddComponent<Kind>();
        fx.Frame();
        return scenario;
    }
    // The line break at the end of the results gives no extra empty entry, so the size is the
    // number of lines written.
    std::vector<std::string> Results() const {
        std::vector<std::string> lines;
        std::istringstream in(lab->Results());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::shared_ptr<ScriptedTestLab> lab;
};

TEST_F(AccountScenarioTest, SigningOutPassesOnceTheSignedOutLayoutIsUpAndFailsWithoutIt) {
    // The two passes differ in whether the signed-out layout is announced. Both sign out for real,
    // so the second one shows that signing out alone is not enough to pass.
    for (bool layoutComes : {true, false}) {
        SCOPED_TRACE(layoutComes);
        SignIn(BootReady(), layoutComes ? "first@example.com" : "second@example.com");
        ASSERT_TRUE(RunUntil([] { return Data::UserDataManager::Instance()->IsSignedIn(); }));
        auto* logout = StartScenario<LogoutScenario>(3);
        logout->DashboardWasReached = true;
        logout->OnReachedDashboard();
        EXPECT_TRUE(logout->ErrorMessagesFailScenario());
        ASSERT_TRUE(RunUntil([] { return !FirebaseScripts::FirebaseManager::IsSignedIn(); }));
        // Raised by hand, and only once the sign-out is seen. Without it the second pass runs into
        // the time limit.
        if (layoutComes) Dashboard::DashboardManager::OnSetupUnauth->Raise();
        // The half second past the limit leaves room for the 0.15 s by which a failure is delayed.
        fx.Frames(engine::testing::FramesFor(LogoutScenario::kTIMEOUT + 0.5f));
        if (layoutComes) {
            ASSERT_EQ(Results().size(), 1u) << lab->Results();
            EXPECT_TRUE(Results()[0].starts_with("SUCCESS -- signed out after 0.")) << Results()[0];
            EXPECT_EQ(lab->Finishes(), 1);
            EXPECT_EQ(lab->Aborts(), 0);
        } else {
            // The last two lines are one failure: Fail writes its reason at once, and the delayed
            // part writes it again before ending the run. The first line comes from the scenario
            // itself and has no such repeat.
            EXPECT_EQ(Results(), (std::vector<std::string>{"FAILED -- signed out, but UI wasn't configured",
                                                           "FAILED -- didn't receive UI configure event",
                                                           "Failure -- didn't receive UI configure event"}));
            EXPECT_EQ(lab->Aborts(), 1);
        }
        fx.Shutdown();
    }
}

TEST_F(AccountScenarioTest, ASignInThatNeverComesFailsTheScenario) {
    BootReady();
    auto* login = StartScenario<LoginEmailScenario>(2);
    login->DashboardWasReached = true; // only the sign-in's own limit is left
    // One second more than the limit, so that the delayed failure can complete as well.
    ASSERT_TRUE(fx.RunUntil([&] { return lab->Aborts() > 0; },
                            engine::testing::FramesFor(LoginEmailScenario::kMAX_EMAIL_LOGIN_TIME + 1)));
    const auto results = Results();
    // Only a lower bound: the scenario stays in the running state during the failure's delay, so
    // its frame check may write the limit line more than once.
    ASSERT_GE(results.size(), 3u);
    EXPECT_TRUE(results.front().starts_with("FAILURE -- Unable to log in after 50.0")) << results.front();
    EXPECT_TRUE(results.front().ends_with(
        "(FirstOpenTermsAcknowledged: False, DashboardReached: True, EmailLoginAttempted: False"));
    EXPECT_TRUE(results.back().starts_with("Failure -- couldn't log in after 50.0")) << results.back();
    EXPECT_EQ(lab->Finishes(), 0);
}

TEST_F(AccountScenarioTest, AThrowingSignInWritesItsMessageOnlyAndFails) {
    BootReady();
    LoginEmailScenario::kTEST_LOGIN_EMAIL = "lab@example.com";
    LoginEmailScenario::kTEST_LOGIN_EMAIL_PASSWORD = "secret-Password-9";
    auto* login = StartScenario<LoginEmailScenario>(2);
    login->DashboardWasReached = true;
    login->OnReachedDashboard(); // no credential handler: the call throws before it starts
    // Twice the failure's delay of 0.15 s, so the last line and the abort are in.
    fx.Frames(engine::testing::FramesFor(0.3));
    const auto results = Results();
    ASSERT_EQ(results.size(), 3u) << lab->Results();
    EXPECT_TRUE(results[0].starts_with("FAILURE -- (0.")) << results[0];
    EXPECT_TRUE(results[0].ends_with(
        " seconds) Ran into error with CredentialHandler.Login: there is no credential handler on the dashboard"));
    EXPECT_EQ(results[1], "FAILED -- Auth error: there is no credential handler on the dashboard");
    EXPECT_EQ(results[2], "Failure -- Auth error: there is no credential handler on the dashboard");
    EXPECT_EQ(lab->Aborts(), 1);
    // The password was set above and must show up neither in a captured log line nor in the
    // results.
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("secret-Password-9"), std::string::npos) << line;
    EXPECT_EQ(lab->Results().find("secret-Password-9"), std::string::npos);
}

} // namespace
} // namespace VantorSDK::Scripts::TestScenarios
