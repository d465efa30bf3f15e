/*
 * Takes the run from the dashboard into the game in a coroutine, while EveryFrame checks the time
 * limit beside it. The two share GameWasEntered: the coroutine sets it just before
 * AfterEnteredGame, and from then on the limit no longer counts. Derived kinds hook in on both
 * sides of the play button; unless they replace AfterEnteredGame, arriving in the game is the
 * pass.
 */
#include "sdk/Scripts/TestScenarios/EnterGameSceneScenario.h"

#include "engine/MessageReceivers.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/PrivacyManager.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::TestScenarios {

namespace {
bool LoadingScreenOpen() { return Loading::SceneChecker::SceneLoaded(::Constants::Scenes::LOADING_SCENE); }
} // namespace

void EnterGameSceneScenario::OnReachedDashboard() { StartCoroutine(EnterGame(engine::Ref<EnterGameSceneScenario>(this))); }

engine::Routine EnterGameSceneScenario::EnterGame(engine::Ref<EnterGameSceneScenario> self) {
    while (LoadingScreenOpen()) co_yield nullptr;
    auto* dashboard = Dashboard::DashboardManager::Instance();
    if (!dashboard) {
        self->Result(fmt::format("Failure -- couldn't find {0} as expected. Time: {1:.2f} seconds", "DashboardManager",
                                 self->ElapsedTime()));
        self->Fail("couldn't find DashboardManager");
        co_return;
    }
    if (!Data::PrivacyManager::AreTermsAgreed()) {
        engine::MessageReceivers::Send(*General::TermsAgreement::Instance()->gameObject(), "OnStartTermsAgreement");
        while (!Data::PrivacyManager::AreTermsAgreed()) co_yield nullptr;
    }
    self->BeforePressingPlay();
    // Read after BeforePressingPlay, so a kind that turned listening on there keeps it in the
    // game; otherwise the former value comes back once loading is over.
    const bool listening = self->ErrorMessagesFailScenario();
    self->SetErrorMessagesFailScenario(true);
    dashboard->OnPlayButtonPressed();
    // The loading screen need not be open right after the press; without this wait the loop below
    // could end at once and count the game as entered too early.
    co_yield engine::WaitForSeconds(1);
    while (LoadingScreenOpen()) co_yield nullptr;
    self->SetErrorMessagesFailScenario(listening);
    self->GameWasEntered = true;
    self->AfterEnteredGame();
}

void EnterGameSceneScenario::AfterEnteredGame() {
    Result(fmt::format("SUCCESS - Entered game after {0:.2f} seconds", ElapsedTime()));
    Finish();
}

void EnterGameSceneScenario::EveryFrame() {
    LoadToDashboardScenario::EveryFrame();
    const float elapsed = ElapsedTime();
    // At exactly 60 s the run may still go on; the first frame past it fails.
    if (elapsed <= kMAX_WAIT_TIME_FOR_GAME || GameWasEntered) return;
    Result(fmt::format("Failure -- Unable to reach game after {0} seconds. (Acknowledged terms: {1}, reached dashboard {2})",
                       elapsed, Flag(FirstOpenTermsAcknowledged), Flag(DashboardWasReached)));
    Fail(fmt::format("couldn't reach game after {0:.2f} seconds", elapsed));
}

} // namespace VantorSDK::Scripts::TestScenarios
