/*
 * Checks the remote configuration against a test backend: texts are set on the backend, fetched,
 * activated and read back through the typed getters. Texts set before boot arrive with the first
 * fetch, while later ones need UpdateConfigs() and a fetch that the client's cache does not
 * answer. Fetch, activation and reporting finish asynchronously, so the tests pump with RunUntil()
 * until the expected state shows. They work on the one RemoteConfig instance and also look at
 * captured log lines, stored preferences and recorded backend calls.
 */
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"

#include "platform/backend/RequestSignature.h"
#include "sdk/Scripts/FirebaseScripts/BackendHooks.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::FirebaseScripts;
using Style = FirebaseUtil::BadUserIdRecoveryStyle;
using engine::LogType;
using Json = nlohmann::ordered_json;

namespace {

class RemoteConfigTest : public backendtest::BackendTestFixture {
protected:
    // Backend texts meant for the first fetch must be set before this call. A test that reads
    // server values must still wait for them to become active.
    RemoteConfig* BootConfig() {
        BootReady();
        return RemoteConfig::Instance();
    }
};

// The backend is given no values here, so the getters answer from the defaults table.
TEST_F(RemoteConfigTest, DefaultsGiveEveryTypedGetterItsValue) {
    auto* config = BootConfig();
    EXPECT_EQ(config->GetLatestLiveBuild(), "0.1.0");
    EXPECT_EQ(config->InterstitialRate(), 0.0f); // -1 is under bounds
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "interstitial rate is under bounds, setting interstitial rate to 0%"));
    EXPECT_EQ(config->GetConfig("max_auth_attempts"), "5");
    EXPECT_EQ(config->GetConfig("auth_wait_time_minutes"), "2");
    EXPECT_FALSE(config->PromptAttImmediately());
    EXPECT_FALSE(config->VerboseLoggingEnabled());
    EXPECT_EQ(config->BadUidRecoveryStyle(), Style::WARN_USER);
    EXPECT_EQ(config->BadUidRecoveryAttempts(), 3);
    EXPECT_FALSE(config->LevelChangerEnabled());
    EXPECT_FALSE(config->GameCheatsEnabled());
    EXPECT_EQ(config->NumFreePlays(), 3);
    EXPECT_FALSE(config->ReferralsEnabled());
    // In hours: 168 is seven days.
    EXPECT_EQ(config->AdMetricReportIntervalHours(), 168);
    EXPECT_EQ(config->AdLoadTimeWarnThreshold(), 360.0f);
    EXPECT_EQ(config->ConsecutiveNotReadyThresholdRewarded(), 10);
    EXPECT_EQ(config->ConsecutiveNotReadyThresholdInterstitial(), 10);
    EXPECT_EQ(config->ConsecutiveNotReadyThreshold(), 20);
    EXPECT_EQ(config->ConsecutiveLoadFailureThresholdRewarded(), 10);
    EXPECT_EQ(config->ConsecutiveLoadFailureThresholdInterstitial(), 10);
    EXPECT_EQ(config->ConsecutiveLoadFailureThreshold(), 20);
    EXPECT_EQ(config->SplashToDashHangThreshold(), 15.0f);
    EXPECT_EQ(config->NotificationCenterConfigUpdateIntevalSeconds(), 300);
    EXPECT_EQ(config->NotificationCenterUri(), RemoteConfig::Addresses->notificationCenterOrigin);
    EXPECT_EQ(config->WebViewWhitelistedDomains(), RemoteConfig::Addresses->webViewOrigins);
    // The check above compares the getter with the configured list itself, so it would also pass
    // if both were empty; the count rules that out.
    EXPECT_EQ(config->WebViewWhitelistedDomains().size(), 9u);
    // Channels are bytes divided by 255: 0x8B is 139, giving about 0.545.
    EXPECT_EQ(config->NotificationCenterBackgroundColor(), (RemoteConfig::Color{0x8B / 255.f, 0x92 / 255.f, 0x9F / 255.f, 1}));
    EXPECT_EQ(config->NotificationCenterWindowColorMultiplier(), (RemoteConfig::Color{1, 1, 1, 1}));
    // 10 * 1024 * 1024 bytes.
    EXPECT_EQ(config->CacheSizeBytes(), 10485760);
    EXPECT_FALSE(config->ClearCacheOnNewVersion());
    EXPECT_EQ(config->LumenyAppleAuthUrl(), RemoteConfig::Addresses->productionAppleAuthUrl); // production build
    EXPECT_FALSE(config->AdTimerEnabled());
    EXPECT_EQ(config->GetConfig("opinion_survey_enabled"), "");
    EXPECT_TRUE(config->IsDefaultRemoteConfigInitialized);
}

TEST_F(RemoteConfigTest, ServerValuesAreParsedWithTheirBoundsAndFallbacks) {
    // These texts go in before boot so that the first fetch brings them. Between them they cover a
    // number over its range, a negative count, empty list entries, an unreadable colour, a number
    // wider than 32 bits and a text that is no number.
    backend->SetRemoteConfig(Json{{"interstitial_rate", "150"},
                                  {"invalid_uid_recovery_attempts", "-4"},
                                  {"web_view_domain_whitelist", ",https://a.test,,https://b.test,"},
                                  {"nc_background_color", "not a colour"},
                                  {"nc_window_color_multiplier", "#11223380"},
                                  {"cache_size_bytes", "4294967396"},
                                  {"splash_to_dash_hang_threshold", "7"},
                                  {"fresh_install_free_plays", "x"}});
    auto* config = BootConfig();
    // Ready once the fetch has finished; its activation follows.
    ASSERT_TRUE(RunUntil([&] { return config->GetConfig("interstitial_rate") == "150"; }));
    EXPECT_EQ(config->InterstitialRate(), 100.0f);
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "interstitial rate is over bounds, setting interstitial rate to 100%"));
    // A negative count is raised to 0; -4 does not fall back to the default of 3.
    EXPECT_EQ(config->BadUidRecoveryAttempts(), 0);
    // The list is split at commas and empty pieces are dropped, here the leading one, the doubled
    // one and the trailing one.
    EXPECT_EQ(config->WebViewWhitelistedDomains(), (std::vector<std::string>{"https://a.test", "https://b.test"}));
    // An unreadable colour gives this mid grey, not the default 8B929F that applies when the
    // server sends nothing.
    EXPECT_EQ(config->NotificationCenterBackgroundColor(), (RemoteConfig::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "failed to parse color from 'not a colour'"));
    EXPECT_EQ(config->NotificationCenterWindowColorMultiplier(),
              (RemoteConfig::Color{0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f, 0x80 / 255.f}));
    // 4294967396 is 2^32 + 100, so a getter that narrowed to 32 bits would return 100.
    EXPECT_EQ(config->CacheSizeBytes(), 4294967396LL);
    EXPECT_EQ(config->SplashToDashHangThreshold(), 7.0f); // an integer text reads as a double
    // This getter has no fallback: the parse failure reaches the caller instead of the default 3.
    EXPECT_THROW(config->NumFreePlays(), rt::FormatException);

    struct StyleCase {
        const char* text;
        Style style;
        const char* warning;
    };
    // Both an unknown number and a text that is no number end in SIGN_USER_OUT, although the
    // default style is WARN_USER. The two differ only in their warning.
    for (const auto& c : {StyleCase{"0", Style::NORMAL_SIGN_IN, nullptr}, StyleCase{"1", Style::WARN_USER, nullptr},
                          StyleCase{"2", Style::SIGN_USER_OUT, nullptr},
                          StyleCase{"7", Style::SIGN_USER_OUT, "UDM:AttemptUidRecovery/Recovery: value of '7' unrecognized"},
                          StyleCase{"two", Style::SIGN_USER_OUT, "UDM:AttemptUidRecovery/Recovery: couldn't parse 'two'"}}) {
        backend->SetRemoteConfig(Json{{"invalid_uid_recovery_style", c.text}, {"interstitial_rate", "abc"}});
        // With the minimum fetch age at zero the client asks the backend again; otherwise the
        // recent boot fetch would still count as fresh and the new text would not arrive.
        config->_fbRemoteConfig->SetSettings({std::chrono::milliseconds(0)});
        config->IsServerRemoteConfigInitialized = false;
        config->UpdateConfigs();
        // Waits on the raw text, not the style: "2", "7" and "two" share one style, so a wait on
        // the style could end while the previous round's text is still active.
        ASSERT_TRUE(RunUntil([&] { return config->GetConfig("invalid_uid_recovery_style") == c.text; }));
        EXPECT_EQ(config->BadUidRecoveryStyle(), c.style) << c.text;
        if (c.warning) {
            EXPECT_TRUE(fx.HasLine(LogType::Warning, c.warning)) << c.text;
        }
    }
    // Unlike the free plays count, an unreadable rate is logged and read as 0.
    EXPECT_EQ(config->InterstitialRate(), 0.0f);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "failed to parse interstitial rate from 'abc'"));
}

TEST_F(RemoteConfigTest, ANewApplicationVersionFetchesFreshAndIsRemembered) {
    // A first run ever counts as a new version.
    auto* config = BootConfig();
    EXPECT_TRUE(config->IsUpdatedVersion);
    EXPECT_EQ(engine::PlayerPrefs::GetString("lastApplicationVersion"), "0.1.0");
    EXPECT_EQ(backend->RemoteConfigFetchCount(), 1);
    // Same version: the client's cache age applies, so a second fetch does not reach the backend.
    config->UpdateConfigs();
    // The condition stays false, so this pumps for the whole limit and gives an unwanted fetch
    // time to show up.
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(backend->RemoteConfigFetchCount(), 1);

    // An update: the stored version differs, the fetch ignores the cache and the version is stored at once.
    engine::PlayerPrefs::SetString("lastApplicationVersion", "0.0.9");
    // The flag stays set after boot, so it is cleared by hand to prove that the next call sets it
    // again.
    config->IsUpdatedVersion = false;
    backend->SetRemoteConfig(Json{{"enable_referrals", "true"}});
    config->UpdateConfigs();
    EXPECT_EQ(engine::PlayerPrefs::GetString("lastApplicationVersion"), "0.1.0");
    EXPECT_TRUE(config->IsUpdatedVersion);
    // Referrals are off by default, so true can only come from the newly fetched values.
    ASSERT_TRUE(RunUntil([&] { return config->ReferralsEnabled(); }));
    EXPECT_EQ(backend->RemoteConfigFetchCount(), 2);
}

TEST_F(RemoteConfigTest, SignInReportsTheActiveValuesOnceUntilTheyChange) {
    auto* manager = BootReady();
    auto* config = RemoteConfig::Instance();
    RunUntil([] { return (*BackendHooks::IsUserSignedIn)() || false; }, 5);
    auto user = SignIn(manager);
    ASSERT_TRUE(RunUntil([] { return (*BackendHooks::IsUserSignedIn)(); }));

    // The user data manager raises UserSignin for the sign-in.
    ASSERT_TRUE(RunUntil([&] { return backend->CallsTo("recordRemoteConfig").size() == 1; }));
    auto sent = backend->CallsTo("recordRemoteConfig").front().Data;
    ASSERT_TRUE(sent.contains("remoteConfig"));
    // No server value was set, so "5" is the default: the report carries defaults too, as texts.
    EXPECT_EQ(sent["remoteConfig"]["max_auth_attempts"], "5");
    EXPECT_EQ(sent["remoteConfig"].size(), config->_fbRemoteConfig->Keys().size());
    // The signature is checked against the signed-in user's id, which ties the report to that
    // user.
    EXPECT_TRUE(platform::backend::VerifySignature(sent, user->UserId(), kSigningKey));

    // Nothing has changed since the first report, so the comparison with the cached values must
    // stop this one.
    config->SendData();
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(backend->CallsTo("recordRemoteConfig").size(), 1u);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "RemoteConfig.SendData() no changes to remotes detected"));

    // A new sign-in clears the cache and reports again.
    (*BackendHooks::UserSignin)()->Raise(std::make_shared<const UserEventArgs>(user->UserId()));
    EXPECT_TRUE(RunUntil([&] { return backend->CallsTo("recordRemoteConfig").size() == 2; }));
}

TEST_F(RemoteConfigTest, ColourTextsAsTheHtmlParserReadsThem) {
    struct Case {
        const char* text;
        bool ok;
        RemoteConfig::Color color;
    };
    fx.Boot();
    // Differs from the colours parsed below, so a failed case shows that the fallback was really
    // written.
    const RemoteConfig::Color fallback{0.1f, 0.2f, 0.3f, 1};
    // "#FFF" doubles its digits to FF, and the last pair of "#00FF0080" is alpha, 128 / 255.
    // "#12345" fails on its length, "#GGGGGG" on its digits.
    for (const auto& c : {Case{"#FFF", true, {1, 1, 1, 1}}, Case{"#00FF0080", true, {0, 1, 0, 128 / 255.f}},
                          Case{"red", true, {1, 0, 0, 1}}, Case{"#12345", false, fallback}, Case{"", false, fallback},
                          Case{"#GGGGGG", false, fallback}}) {
        RemoteConfig::Color color;
        EXPECT_EQ(RemoteConfig::ParseColorFromStr(c.text, color, fallback), c.ok) << c.text;
        // Compared on failure as well: the output must hold the fallback when the parser returns
        // false.
        EXPECT_EQ(color, c.color) << c.text;
    }
}

} // namespace
