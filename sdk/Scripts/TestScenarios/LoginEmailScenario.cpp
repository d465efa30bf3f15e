/*
 * Splits the login between a coroutine, which starts it at the dashboard, and EveryFrame, which
 * watches for its outcome. Login's return is not taken as success: the run passes only when
 * FirebaseManager reports a signed-in user and its auth object holds one. Errors thrown while
 * starting the login fail the run directly, and a login that brings no user ends at the time
 * limit.
 */
#include "sdk/Scripts/TestScenarios/LoginEmailScenario.h"

#include "platform/backend/FirebaseAuth.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::TestScenarios {

using FirebaseScripts::FirebaseManager;

void LoginEmailScenario::Begin() {
    // Comes before the base Begin, so log errors count from the start of the journey and not just
    // from the dashboard.
    SetErrorMessagesFailScenario(true);
    LoadToDashboardScenario::Begin();
}

void LoginEmailScenario::OnReachedDashboard() { StartCoroutine(SignIn(engine::Ref<LoginEmailScenario>(this))); }

engine::Routine LoginEmailScenario::SignIn(engine::Ref<LoginEmailScenario> self) {
    while (!FirebaseManager::IsCreated() || !FirebaseManager::Instance()->IsReady()) co_yield nullptr;
    try {
        auto* credentials = Account::CredentialHandler::Instance();
        if (!credentials) throw rt::InvalidOperationException("there is no credential handler on the dashboard");
        credentials->Login(*kTEST_LOGIN_EMAIL, *kTEST_LOGIN_EMAIL_PASSWORD);
    } catch (const std::exception& e) {
        // The error's message only: a stack or the call's arguments could carry the password.
        self->Result(fmt::format("FAILURE -- ({0} seconds) Ran into error with {1}: {2}", self->ElapsedTime(),
                                 "CredentialHandler.Login", e.what()));
        self->Fail(std::string("Auth error: ") + e.what());
    }
    // Also reached after a caught error, so it says that the login was tried, not that it worked;
    // the time-limit message reports it.
    self->_emailLoginAttempted = true;
}

void LoginEmailScenario::EveryFrame() {
    LoadToDashboardScenario::EveryFrame();
    // The order matters: IsCreated guards Instance, and the auth object is tested before its user
    // is asked for. This comes before the time check, so a user first seen on the frame that
    // crosses the limit still passes.
    if (FirebaseManager::IsSignedIn() && FirebaseManager::IsCreated() && FirebaseManager::Instance()->GetAuth() &&
        FirebaseManager::Instance()->GetAuth()->CurrentUser()) {
        OnLoginFinished();
        return;
    }
    const float elapsed = ElapsedTime();
    // Asked through a virtual method, so a derived kind can have another limit without replacing
    // this check.
    if (elapsed <= ScenarioDuration()) return;
    Result(fmt::format("FAILURE -- Unable to log in after {0} seconds. (FirstOpenTermsAcknowledged: {1}, "
                       "DashboardReached: {2}, EmailLoginAttempted: {3}",
                       elapsed, Flag(FirstOpenTermsAcknowledged), Flag(DashboardWasReached), Flag(_emailLoginAttempted)));
    // A sign-in that never came is a failed test, not a completed one.
    Fail(fmt::format("couldn't log in after {0:.2f} seconds", elapsed));
}

void LoginEmailScenario::OnLoginFinished() {
    Result(fmt::format("Success! -- Able to log in after {0} seconds.", ElapsedTime()));
    Finish();
}

} // namespace VantorSDK::Scripts::TestScenarios
