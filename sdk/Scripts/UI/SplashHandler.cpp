/*
 * Takes the player from the splash animation through the terms check to the loading scene. Start
 * triggers the animation, and its end leads to the check: agreed terms load the next scene at
 * once, otherwise the popup is shown. From there the load waits for the terms object to report
 * agreement through OnTermsAgreed. Handlers are registered on events outside this object, so they
 * have to be removed when it is destroyed.
 */
#include "sdk/Scripts/UI/SplashHandler.h"

#include "engine/Console.h"
#include "engine/RunStatic.h"
#include "engine/SceneManager.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/UI/TermsAgreement.h"
#include "sdk/Scripts/TestLab/TestLoops.h"
#include "sdk/Scripts/General/LoadingAnimation.h"

namespace VantorSDK::Scripts::UI {

namespace {
// The event of the run.
engine::RunStatic<SplashHandler::FirstOpenEvents> g_agreedToTerms{engine::kPrepared, &General::WithEmptyHandler};

using FirebaseScripts::FirebaseManager;
using General::TermsAgreement;
using Verification::LoadingAnimation;

// Adding and removing each build a new delegate here, so removal relies on two delegates for the
// same method and object comparing equal.
rt::Delegate<> AnimationDoneHandler(SplashHandler* self) {
    return rt::Delegate<>::Member<&SplashHandler::SplashAnimationDone>(self);
}
rt::Delegate<> TermsAgreedHandler(SplashHandler* self) {
    return rt::Delegate<>::Member<&SplashHandler::TermsAgreed>(self);
}
} // namespace

SplashHandler::FirstOpenEvents& SplashHandler::AgreedToTerms() { return *g_agreedToTerms; }

void SplashHandler::Awake() {
    engine::Console::SetLogEnabled(TestScenarios::TestLoops::IsTestScenario);
    _terms = engine::Ref<TermsAgreement>(TermsAgreement::Instance());
}

void SplashHandler::Start() { StartCoroutine(StartRoutine(engine::Ref<SplashHandler>(this))); }

engine::Routine SplashHandler::StartRoutine(engine::Ref<SplashHandler> self) {
    if (self->SplashAnimator) {
        // Subscribing before the trigger is set means the end of the animation cannot be missed.
        LoadingAnimation::OnSplashAnimationDone += AnimationDoneHandler(self.Get());
        self->SplashAnimator->SetTrigger("Splash");
    }
    // Only for the line: the gate goes on with the animation, whether or not the backend is ready.
    while ((!FirebaseManager::IsCreated() || !FirebaseManager::Instance()->IsReady())) co_yield nullptr;
    engine::Console::Log("SplashHandler: --- Game is initializing ---");
}

void SplashHandler::OnDestroy() {
    // The animation event is static and can outlive this object, so a handler left on it could be
    // called after destruction.
    LoadingAnimation::OnSplashAnimationDone -= AnimationDoneHandler(this);
    if (_terms) _terms->OnTermsAgreed -= TermsAgreedHandler(this);
}

void SplashHandler::SplashAnimationDone() {
    // The handler leaves first, so a later raise of the event cannot run the terms check and
    // subscribe again.
    LoadingAnimation::OnSplashAnimationDone -= AnimationDoneHandler(this);
    CheckForTermsAgreement();
}

void SplashHandler::CheckForTermsAgreement() {
    // Looks again in case there was no instance yet when Awake ran.
    if (!_terms) _terms = engine::Ref<TermsAgreement>(TermsAgreement::Instance());
    _terms->OnTermsAgreed += TermsAgreedHandler(this);
    if (_terms->HasAgreedToTerms()) {
        engine::Console::Log("FirstOpenTermsHandler: Terms already agreed to. Continue to game.");
        ContinueToGame();
        return;
    }
    engine::Console::Log("FirstOpenTermsHandler: Terms not agreed to. Showing agreement.");
    if (TermsPopup) TermsPopup->SetActive(true);
}

void SplashHandler::OnAgreeButtonPressed() {
    engine::Console::Log("FirstOpenTermsHandler: OnAgreeButtonPressed()");
    // The press only raises the event; loading starts in TermsAgreed, once the terms object
    // reports the agreement.
    AgreedToTerms().Raise();
}

void SplashHandler::TermsAgreed() {
    if (_terms) _terms->OnTermsAgreed -= TermsAgreedHandler(this);
    ContinueToGame();
}

void SplashHandler::ContinueToGame() {
    engine::Console::Log("FirstOpenTermsHandler: ContinueToGame()");
    engine::Console::Log("FirstOpenTermsHandler: Simulating loading screen");
    engine::SceneManager::LoadSceneAsync(Constants::Scenes::LOADING_SCENE, engine::LoadSceneMode::Single);
}

} // namespace VantorSDK::Scripts::UI
