/*
 * Turns animation events into static signals. Awake registers the methods under the names the
 * clips use; when a clip reaches an event, the matching method goes through Announce, which logs a
 * line and raises that method's signal. Listeners subscribe to the static signals and need no
 * reference to the component.
 */
#include "sdk/Scripts/General/LoadingAnimation.h"

#include "engine/Console.h"

namespace VantorSDK::Scripts::Verification {

namespace {
// The line is logged before the raise, so it comes ahead of anything the listeners log themselves.
void Announce(const char* line, const engine::RunStatic<LoadingAnimation::LoadingAnimationEvent>& signal) {
    engine::Console::Log(line);
    signal->Raise();
}
} // namespace

void LoadingAnimation::VerifiedAnimationDone() {
    Announce("LoadingAnimation: Verified animation is done.", OnVerifiedAnimationDone);
}
void LoadingAnimation::ProcesingBitcoinAnimationDone() {
    Announce("LoadingAnimation: Bitcoin animation is done.", OnProcessingAnimationBitcoinShown);
}
void LoadingAnimation::ProcessingAnimationDone() {
    Announce("LoadingAnimation: Processing animation is done.", OnProcessingAnimationDone);
}
void LoadingAnimation::CashOutCompleteAnimationShown() {
    Announce("LoadingAnimation: Cash out complete animation is done.", OnCashOutCompleteAnimationShown);
}
void LoadingAnimation::StaminaPopupAnimationDone() {
    Announce("LoadingAnimation: Stamina popup animation is done.", OnStaminaPopupAnimationDone);
}
void LoadingAnimation::StaminaAnimationDone() {
    Announce("LoadingAnimation: Stamina animation is done.", OnStaminaAnimationDone);
}
void LoadingAnimation::SplashAnimationDone() {
    Announce("LoadingAnimation: Splash animation is done.", OnSplashAnimationDone);
}

void LoadingAnimation::Awake() {
    // These strings are matched against the names stored in the clips, so they must stay spelled
    // exactly as they are, "ProcesingBitcoinAnimationDone" included. Renaming a method is harmless
    // only while its string stays the same.
    RegisterAnimationEvent("VerifiedAnimationDone", [this] { VerifiedAnimationDone(); });
    RegisterAnimationEvent("ProcesingBitcoinAnimationDone", [this] { ProcesingBitcoinAnimationDone(); });
    RegisterAnimationEvent("ProcessingAnimationDone", [this] { ProcessingAnimationDone(); });
    RegisterAnimationEvent("CashOutCompleteAnimationShown", [this] { CashOutCompleteAnimationShown(); });
    RegisterAnimationEvent("StaminaPopupAnimationDone", [this] { StaminaPopupAnimationDone(); });
    RegisterAnimationEvent("StaminaAnimationDone", [this] { StaminaAnimationDone(); });
    RegisterAnimationEvent("SplashAnimationDone", [this] { SplashAnimationDone(); });
}

} // namespace VantorSDK::Scripts::Verification
