#include "sdk/Scripts/UI/SplashHandler.h"

#include "engine/Console.h"
#include "engine/StartupHooks.h"

namespace VantorSDK::Scripts::UI {

SplashHandler::FirstOpenEvents& SplashHandler::AgreedToTerms() {
    static FirstOpenEvents event;
    return event;
}

void SplashHandler::OnAgreeButtonPressed() {
    engine::Console::Log("FirstOpenTermsHandler: OnAgreeButtonPressed()");
    AgreedToTerms().Raise();
}

ENGINE_STARTUP_HOOK(engine::StartupPhase::SubsystemRegistration, "SplashHandler.AgreedToTerms reset",
                    [] { SplashHandler::AgreedToTerms().Clear(); });

} // namespace VantorSDK::Scripts::UI
