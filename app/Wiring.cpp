#include "app/Wiring.h"

#include "app/AddressableContent.h"
#include "app/scenes/SceneFlow.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/android/AndroidNative.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/attribution/LocalAttribution.h"
#include "platform/backend/FirebaseApp.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/AdCycle.h"
#include "sdk/Scripts/General/RandomHandler.h"
#include "sdk/Scripts/TestScenarios/LevelRolloverScenario.h"
#include "sdk/Scripts/TestScenarios/LoginEmailScenario.h"
#include "sdk/Scripts/TestScenarios/SkipScenarioAttribute.h"

#include <memory>
#include <random>
#include <string>
#include "sdk/Scripts/Integrations/Adjust/AdjustHandler.h"

namespace app {

void Wire(engine::Engine& engine, const Wiring& wiring) {
    if (&engine::Engine::Current() != &engine)
        throw rt::InvalidOperationException("app::Wire: the engine to wire is not the current engine");
    if (!wiring.backend) throw rt::ArgumentNullException("wiring.backend");
    // The backend SDK's default app exists before the SDK starts, as the platform provides it; so do the
    // build's addressable catalogue and the device the advert SDK reports.
    platform::backend::AppOptions backendApp;
    backendApp.SignInFile = wiring.signInFile;
    platform::backend::FirebaseApp::Create(wiring.backend, std::move(backendApp));
    RegisterAddressableContent();
    platform::ads::AdMediationSdk::SetPhysicalDevice(wiring.physicalDevice);
    auto adverts = platform::ads::AdMediationSdk::Local();
    adverts->SetMode(wiring.adverts);
    // The advert cycle's start slot comes from a generator of fixed seed, so runs repeat.
    VantorSDK::Scripts::Helper::RandomHandler::Replace(std::string(VantorSDK::Scripts::Data::Model::AdCycle::kRandomName),
                                                       std::make_shared<std::mt19937>(1));
    // The player who leaves during an advert is what the app-status service then reports, and the game
    // stands still under a full-screen advert, as on a device.
    adverts->SetOnPlayerLeft([] { platform::android::AndroidNative::Host()->SetUserWentHome(true); });
    adverts->SetOnCovering([scale = std::make_shared<float>(1.0f)](bool covering) {
        if (covering) {
            *scale = engine::Time::timeScale();
            engine::Time::SetTimeScale(0);
        } else {
            engine::Time::SetTimeScale(*scale);
        }
    });
    // The local attribution SDK answers after delays drawn from the run's named generator, so runs repeat.
    platform::attribution::AttributionSdk::Local()->SetConfirmationDelay(
        &VantorSDK::Scripts::Integrations::Adjust::AdjustHandler::DrawAnswerDelayMs);
    // What the test-lab scenarios take from the deployment: their account and the app one of them skips.
    {
        using namespace VantorSDK::Scripts::TestScenarios;
        LoginEmailScenario::kTEST_LOGIN_EMAIL = wiring.testLab.email;
        LoginEmailScenario::kTEST_LOGIN_EMAIL_PASSWORD = wiring.testLab.password;
        if (!wiring.testLab.skippedAppId.empty())
            SkipScenarioAttribute::Declare<LevelRolloverScenario>({wiring.testLab.skippedAppId});
    }
    // The game's and the SDK's templates come with the scenes (the scene flow registers both).
    scenes::RegisterSceneFlow(wiring.placeSession);
}

} // namespace app
