/*
 * Signs the player out and waits for two separate signs that it worked: FirebaseManager no longer
 * reports a sign-in, and the dashboard has raised OnSetupUnauth. The event arrives through a
 * subscription that sets _uiConfigured, which the SignOut coroutine polls each frame. When the
 * wait ends, the state at that moment, not the time used, decides the result.
 */
#include "sdk/Scripts/TestScenarios/LogoutScenario.h"

#include "engine/Time.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::TestScenarios {

using Data::UserDataManager;
using FirebaseScripts::FirebaseManager;

void LogoutScenario::OnReachedDashboard() {
    SetErrorMessagesFailScenario(true);
    // Without a signed-in player the sign-out would prove nothing, so this is a failure; IsCreated
    // is asked first because Instance is used right after it.
    if (!UserDataManager::IsCreated() || !UserDataManager::Instance()->IsSignedIn()) {
        Result("FAILED -- reached dashboard, but not signed in. Maybe previous scenario failed");
        Fail("not signed in as expected");
        return;
    }
    StartCoroutine(SignOut(engine::Ref<LogoutScenario>(this)));
}

void LogoutScenario::OnSetupUnauth() { _uiConfigured = true; }

engine::Routine LogoutScenario::SignOut(engine::Ref<LogoutScenario> self) {
    const double start = engine::Time::timeAsDouble();
    // Subscribed before the sign-out, so an event raised during that call is not missed. The local
    // keeps the subscription for the rest of the coroutine.
    rt::Subscription configured =
        Dashboard::DashboardManager::OnSetupUnauth->Subscribe(rt::Delegate<>::Member<&LogoutScenario::OnSetupUnauth>(self.Get()));
    UserDataManager::Instance()->SignoutUser();
    co_yield nullptr;
    while ((FirebaseManager::IsSignedIn() || !self->_uiConfigured) && engine::Time::timeAsDouble() - start < kTIMEOUT)
        co_yield nullptr;
    // Still being signed in is reported first, whatever the layout did; a missing layout event is
    // named only when the sign-out itself worked.
    if (FirebaseManager::IsSignedIn()) {
        self->Result("FAILED -- attempted to sign out, but still signed in");
        self->Fail("still signed in after signing out");
    } else if (self->_uiConfigured) {
        self->Result(fmt::format("SUCCESS -- signed out after {0:.2f} seconds ({1:.2f} sec total)",
                                 engine::Time::timeAsDouble() - start, self->ElapsedTime()));
        self->Finish();
    } else {
        self->Result("FAILED -- signed out, but UI wasn't configured");
        self->Fail("didn't receive UI configure event");
    }
}

} // namespace VantorSDK::Scripts::TestScenarios
