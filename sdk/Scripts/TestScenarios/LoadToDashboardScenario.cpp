/*
 * Follows the app's start in a coroutine that polls once a frame for three things in turn: a
 * splash to continue, a ready FirebaseManager and the dashboard as the active scene.
 * DashboardWasReached links it to EveryFrame, which fails the run if the flag is still unset past
 * the limit. OnReachedDashboard is where derived kinds take over; here it simply passes the run.
 */
#include "sdk/Scripts/TestScenarios/LoadToDashboardScenario.h"

#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/UI/SplashHandler.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::TestScenarios {

using FirebaseScripts::FirebaseManager;

void LoadToDashboardScenario::Begin() {
    UseUnscaledTime = true;
    StartCoroutine(ToDashboard(engine::Ref<LoadToDashboardScenario>(this)));
}

engine::Routine LoadToDashboardScenario::ToDashboard(engine::Ref<LoadToDashboardScenario> self) {
    while (true) {
        // The splash may not exist in the first frames, so the search is repeated until one is
        // found, and that one is continued just once.
        if (auto* splash = engine::Object::FindObjectOfType<UI::SplashHandler>()) {
            splash->ContinueToGame();
            self->FirstOpenTermsAcknowledged = true;
            break;
        }
        co_yield nullptr;
    }
    while (!FirebaseManager::IsCreated() || !FirebaseManager::Instance()->IsReady()) co_yield nullptr;
    while (engine::SceneManager::GetActiveScene().name() != ::Constants::Scenes::DASHBOARD_SCENE) co_yield nullptr;
    // Set before the hook, so the dashboard limit is already off while a derived kind does its own
    // work.
    self->DashboardWasReached = true;
    self->OnReachedDashboard();
}

void LoadToDashboardScenario::OnReachedDashboard() {
    Result(fmt::format("Success -- Reached Dashboard after {0} seconds. (Acknowledged terms: {1})", ElapsedTime(),
                       Flag(FirstOpenTermsAcknowledged)));
    Finish();
}

void LoadToDashboardScenario::EveryFrame() {
    const float elapsed = ElapsedTime();
    // The limit itself still counts as in time: 45.0 s goes on, 45.1 s without the dashboard
    // fails.
    if (elapsed <= kMAX_DASHBOARD_LOAD_TIME || DashboardWasReached) return;
    Result(fmt::format("Failure -- Unable to reach dashboard after {0} seconds. (Acknowledged terms: {1})", elapsed,
                       Flag(FirstOpenTermsAcknowledged)));
    Fail(fmt::format("couldn't reach dashboard after {0:.2f} seconds", elapsed));
}

} // namespace VantorSDK::Scripts::TestScenarios
