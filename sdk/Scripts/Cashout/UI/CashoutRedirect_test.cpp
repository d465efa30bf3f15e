/*
 * Presses the redirect button against a scripted Android layer and compares two records: the
 * native calls made and the names of the game events sent. The fixture boots the engine and makes
 * one redirect component, which the test reuses for a table of cases. Each case swaps in its own
 * scripted layer and clears the event record before the press, so one case's traces do not reach
 * the next.
 */
#include "sdk/Scripts/Cashout/UI/CashoutRedirect.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/ScriptedAndroidNative.h"
#include "platform/deployment/DeploymentSettings.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Constants/GameConfig.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;

namespace {

class CashoutRedirectTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        platform::android::AndroidNative::Install(native);
        fx.Boot();
        platform::navigation::GameEventMessages::ClearRecord();
        redirect = engine::GameObject::Create("Redirect")->AddComponent<Cashout::UI::CashoutRedirect>();
    }
    // The installed layer is static state, so it is reset here or the next test would start with
    // this one's script.
    void TearDown() override { platform::android::AndroidNative::ResetForTesting(); }

    std::shared_ptr<platform::android::ScriptedAndroidNative> native = std::make_shared<platform::android::ScriptedAndroidNative>();
    Cashout::UI::CashoutRedirect* redirect = nullptr;
};

TEST_F(CashoutRedirectTest, TheMainAppStartsWhenInstalledAndTheViewReturnsToTheCashOutScreenOtherwise) {
    const std::string package = platform::deployment::DeploymentSettings::Current()->MainAppPackage();
    // With an empty package name the expected lookup lines would prove nothing, so the test stops
    // here.
    ASSERT_FALSE(package.empty());
    struct Case {
        const char* name;
        const char* platform;
        bool installed;
        // The native call scripted to fail; an empty text means that none does.
        const char* failing;
        std::vector<std::string> calls;
        std::vector<std::string> sent;
    };
    // The event depends on the lookup, not on the start: once an intent was found, a failing
    // StartActivity sends no "cashout". The iOS case has the package installed and still expects
    // no native call.
    const Case cases[] = {
        {"installed", "Android", true, "",
         {"CurrentActivity", "GetLaunchIntentForPackage " + package, "StartActivity android.content.Intent"}, {}},
        {"not installed", "Android", false, "", {"CurrentActivity", "GetLaunchIntentForPackage " + package}, {"cashout"}},
        {"lookup fails", "Android", true, "GetLaunchIntentForPackage",
         {"CurrentActivity", "GetLaunchIntentForPackage " + package}, {"cashout"}},
        {"start fails", "Android", true, "StartActivity",
         {"CurrentActivity", "GetLaunchIntentForPackage " + package, "StartActivity android.content.Intent"}, {}},
        {"not Android", "iOS", true, "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        native = std::make_shared<platform::android::ScriptedAndroidNative>();
        platform::android::AndroidNative::Install(native);
        if (c.installed) native->Install(package);
        if (*c.failing) native->Fail(c.failing);
        Data::GameConfig::SetGamePlatform(c.platform);
        platform::navigation::GameEventMessages::ClearRecord();
        redirect->OnOpenVantorAppButtonPressed();
        EXPECT_EQ(native->Calls(), c.calls);
        EXPECT_EQ(platform::navigation::GameEventMessages::SentNames(), c.sent);
    }
}

} // namespace
