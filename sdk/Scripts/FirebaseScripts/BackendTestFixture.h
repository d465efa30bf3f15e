#pragma once
// Test support for the backend connection: a fresh engine per test with a scripted backend as the
// default app, the SDK version resource, and helpers that run frames until worker-thread answers have
// come back to the main thread.
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "platform/adid/AdvertisingIdFetcher.h"
#include "platform/adid/ScriptedAdvertisingId.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/ScriptedAdMediation.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/ScriptedAndroidNative.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/backend/FirebaseCrashlytics.h"
#include "platform/backend/ScriptedBackend.h"
#include "platform/deployment/DeploymentSettings.h"
#include "sdk/Scripts/FirebaseScripts/BackendHooks.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Registration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace VantorSDK::Scripts::FirebaseScripts::backendtest {

class BackendTestFixture : public engine::testing::EngineTest {
protected:
    static constexpr const char* kSigningKey = "TESTSIGNINGKEYABCD";
    // Reaching it is a hang, not slowness, on any machine.
    static constexpr double kHangSeconds = 120;

    void SetUp() override {
        platform::adid::AdvertisingIdFetcher::Install(adid);
        platform::ads::AdMediationSdk::Install(ads);
        LetAdvertPlayersLeave(*ads);
        platform::backend::FirebaseApp::ResetForTesting();
        platform::backend::FirebaseAnalytics::ResetForTesting();
        platform::backend::FirebaseCrashlytics::ResetForTesting();
        platform::deployment::DeploymentSettings::ResetForTesting();
        WriteDeployment();
        backend = std::make_shared<platform::backend::ScriptedBackend>();
        fx.WriteResource("VantorSDK_version.json", R"({"buildNumber": 7, "SDKversion": "9.8.7"})");
    }

    void TearDown() override {
        platform::backend::FirebaseApp::ResetForTesting();
        platform::adid::AdvertisingIdFetcher::ResetForTesting();
        platform::ads::AdMediationSdk::ResetForTesting();
        platform::android::AndroidNative::ResetForTesting();
        platform::deployment::DeploymentSettings::ResetForTesting();
    }

    // A player who leaves during one of the SDK's adverts is told by the app-status service, scripted or
    // the host's.
    static void LetAdvertPlayersLeave(platform::ads::ScriptedAdMediation& sdk) {
        sdk.SetOnPlayerLeft([] {
            auto native = platform::android::AndroidNative::Current();
            if (auto* scripted = dynamic_cast<platform::android::ScriptedAndroidNative*>(native.get()))
                scripted->SetUserWentHome(true);
            else
                platform::android::AndroidNative::Host()->SetUserWentHome(true);
        });
    }

    // The development settings with a known signing key laid over them.
    void WriteDeployment() {
        auto overrideFile = fx.DataPath() / "deployment-override.json";
        std::ofstream(overrideFile) << R"({"signingKey": ")" << kSigningKey << R"("})";
        platform::deployment::DeploymentSettings::Sources sources;
        sources.overrideFile = overrideFile;
        platform::deployment::DeploymentSettings::Configure(sources);
    }

    // Boots with the scripted backend as the default app (unless withApp is false) and the alert
    // panel's template.
    void Boot(bool withApp = true) {
        if (withApp) platform::backend::FirebaseApp::Create(backend);
        fx.Create();
        VantorSDK::RegisterTemplates();
        fx.Boot();
    }

    // Boots, creates the connection and the user data manager (through the hook the SDK sets at start-up)
    // and runs until both are ready.
    FirebaseManager* BootReady() {
        Boot();
        auto* manager = FirebaseManager::Instance();
        (*BackendHooks::StartUserData)();
        EXPECT_TRUE(RunUntil([&] { return manager->isReady; }));
        return manager;
    }

    // Frames until the condition holds. Each frame of the fixed step starts only once the work in flight
    // on the workers has ended, so no worker needs a moment of wall-clock time between frames. On a clock
    // that lets the workers run beside the frames (the overlap tests'), frames run until it holds, bounded
    // only by a wall-clock time no reply comes near.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
        if (fx.options().clock != engine::ClockMode::FixedStep)
            return engine::testing::PumpFramesUntil(fx, condition, kHangSeconds);
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            fx.Frame();
        }
        return condition();
    }

    template <class T>
    bool Settle(const rt::Task<T>& task, int maxFrames = 3000) {
        return RunUntil([&] { return task.IsCompleted(); }, maxFrames);
    }

    // Signs in a fresh e-mail account through the scripted identity service.
    std::shared_ptr<platform::backend::FirebaseUser> SignIn(FirebaseManager* manager,
                                                            const std::string& email = "player@example.com") {
        auto task = manager->GetAuth()->CreateUserWithEmailAndPasswordAsync(email, "correct horse 1");
        EXPECT_TRUE(Settle(task));
        return task.GetResult();
    }

    std::shared_ptr<platform::backend::ScriptedBackend> backend;
    std::shared_ptr<platform::adid::ScriptedAdvertisingId> adid = std::make_shared<platform::adid::ScriptedAdvertisingId>();
    // Shows no advert unless the test scripts its adverts' endings.
    std::shared_ptr<platform::ads::ScriptedAdMediation> ads = std::make_shared<platform::ads::ScriptedAdMediation>();
};

} // namespace VantorSDK::Scripts::FirebaseScripts::backendtest
