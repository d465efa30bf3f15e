/*
 * Runs the redirects against a scripted Android layer in which com.vantor.kiterun starts out
 * installed and com.vantor.orbitbloom does not. The tests read back three records: the native
 * calls, the analytics events and the opened addresses. Set-up empties the first two after boot,
 * so what they hold comes from the test itself.
 */
#include "sdk/Scripts/DeepLinking/AppRedirect.h"

#include "engine/Application.h"
#include "platform/android/ScriptedAndroidNative.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace VantorSDK::Scripts;
using DeepLinking::AppRedirect;
using platform::backend::FirebaseAnalytics;

namespace {

class AppRedirectTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The scripted layer goes in before BootReady, so start-up already runs against it. The two
    // resets must follow the boot, or calls and events made during start-up would be counted in
    // the tests.
    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::android::AndroidNative::Install(native);
        native->Install("com.vantor.kiterun");
        BootReady();
        FirebaseAnalytics::ResetForTesting();
        native->ClearCalls();
    }
    // The cross-promotion events' parameters, in order ("name=value").
    static std::vector<std::string> Events() {
        // Parameters are flattened in the order recorded, which lets one comparison check both
        // content and sequence. std::get throws if a value is not held as a string.
        std::vector<std::string> events;
        for (const auto& e : FirebaseAnalytics::Events())
            if (e.Name == AppRedirect::kCrossPromoteEvent)
                for (const auto& p : e.Parameters) events.push_back(p.Name + "=" + std::get<std::string>(p.Value));
        return events;
    }
    // Counts the launch lookups made so far; rfind with position 0 matches only at the start of
    // the call's text.
    size_t Asked() const {
        return static_cast<size_t>(std::count_if(native->Calls().begin(), native->Calls().end(), [](const std::string& call) {
            return call.rfind("GetLaunchIntentForPackage", 0) == 0;
        }));
    }
    std::shared_ptr<platform::android::ScriptedAndroidNative> native =
        std::make_shared<platform::android::ScriptedAndroidNative>();
};

TEST_F(AppRedirectTest, AnInstalledAppLaunchesAndAMissingOneOpensItsPageWithAnalyticsOnlyForCrossPromotion) {
    const std::string page = "https://play.google.com/store/apps/details?id=com.vantor.orbitbloom";
    AppRedirect::OpenAppOrStoreLink("com.vantor.kiterun", "https://unused.example", true);
    AppRedirect::OpenAppOrStoreLink("com.vantor.orbitbloom", page, true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"app_bundle_id=com.vantor.kiterun", "open_app=com.vantor.kiterun",
                                                  "app_bundle_id=com.vantor.orbitbloom", "download_app=com.vantor.orbitbloom"}));
    // The last native call is the lookup for the missing app, so no activity start followed it.
    // The single StartActivity counted below therefore belongs to the installed app.
    EXPECT_EQ(native->Calls().back().rfind("GetLaunchIntentForPackage", 0), 0u);
    EXPECT_EQ(std::count_if(native->Calls().begin(), native->Calls().end(),
                            [](const std::string& c) { return c.rfind("StartActivity", 0) == 0; }),
              1);
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{page});

    // Without this reset the four parameters of the first two calls would still be listed and
    // Events() could not be empty. The opened addresses are not reset, hence the look at back()
    // below.
    FirebaseAnalytics::ResetForTesting();
    AppRedirect::OpenAppOrStoreLink("com.vantor.orbitbloom", "", false);
    EXPECT_TRUE(Events().empty());
    // No page: the running game's own.
    EXPECT_EQ(engine::Application::openedURLs().back(), Data::GameConfig::RateURL());
}

TEST_F(AppRedirectTest, TheRunningAppIsNeverLaunchedAndAPageThatIsNoWebAddressStaysShut) {
    AppRedirect::OpenAppOrStoreLink(engine::Application::identifier(), "https://x.example", true);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "AppRedirect: trying to launch ourselves, this is not allowed"));
    EXPECT_TRUE(Events().empty());
    // Zero lookups show that the refusal comes before any launch command is tried.
    EXPECT_EQ(Asked(), 0u);

    AppRedirect::OpenStoreLink("intent://details#Intent;end");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "only web addresses are opened"));
    EXPECT_TRUE(engine::Application::openedURLs().empty());
}

TEST_F(AppRedirectTest, InstalledAnswersAreKeptUntilTheAppIsFocusedAgain) {
    EXPECT_TRUE(AppRedirect::IsAppInstalled("com.vantor.kiterun"));
    EXPECT_FALSE(AppRedirect::IsAppInstalled("com.vantor.orbitbloom"));
    EXPECT_TRUE(AppRedirect::IsAppInstalled("com.vantor.kiterun"));
    EXPECT_FALSE(AppRedirect::IsAppInstalled("com.vantor.orbitbloom"));
    // Four questions cost two lookups, one per bundle id, so the negative answer is cached as well
    // as the positive one.
    EXPECT_EQ(Asked(), 2u);

    // Installed from the store while the player was away.
    native->Install("com.vantor.orbitbloom");
    // Pausing does not empty the cache, so the app just installed still reads as missing. Resuming
    // empties it, and the next question makes the third lookup.
    fx.Pause();
    EXPECT_FALSE(AppRedirect::IsAppInstalled("com.vantor.orbitbloom"));
    fx.Resume();
    EXPECT_TRUE(AppRedirect::IsAppInstalled("com.vantor.orbitbloom"));
    EXPECT_EQ(Asked(), 3u);
}

// An id without dots comes back unchanged.
TEST(AppRedirectSchemes, TheSchemeIsTheBundleIdWithoutItsDots) {
    EXPECT_EQ(AppRedirect::GetUrlSchemeFromBundleId("com.vantor.kiterun"), "comvantorkiterun");
    EXPECT_EQ(AppRedirect::GetUrlSchemeFromBundleId("kiterun"), "kiterun");
}

} // namespace
