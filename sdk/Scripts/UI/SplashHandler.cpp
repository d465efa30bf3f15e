#include "sdk/Scripts/UI/SplashHandler.h"

#include "engine/Console.h"
#include "engine/RunStatic.h"

namespace VantorSDK::Scripts::UI {

namespace {
// The event of the run.
engine::RunStatic<SplashHandler::FirstOpenEvents> g_agreedToTerms;
} // namespace

SplashHandler::FirstOpenEvents& SplashHandler::AgreedToTerms() { return *g_agreedToTerms; }

void SplashHandler::OnAgreeButtonPressed() {
    engine::Console::Log("FirstOpenTermsHandler: OnAgreeButtonPressed()");
    AgreedToTerms().Raise();
}

} // namespace VantorSDK::Scripts::UI
