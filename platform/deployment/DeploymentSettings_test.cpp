/*
 * Exercises loading against real files in a temporary folder, covering plain loads, overrides,
 * failures and the project's own config folder. The fixture writes a small valid base file, and
 * the tests lay override texts over it, so each failure case needs to spell out only the setting
 * it breaks. The environment variables and the settings kept by Current belong to the whole
 * process, so the fixture clears both before and after each test.
 */
#include "platform/deployment/DeploymentSettings.h"

#include "runtime/Exceptions.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

using platform::deployment::DeploymentSettings;

namespace {

// Valid as it stands, since the failure cases rely on their override being the only fault. The SDK
// key has exactly 86 characters, the attribution token 12 and the signing key 18. Lumeny and the
// second app leave optional fields out, to show what absent values become.
const char* kBase = R"({
  "signingKey": "ABCDEFGHIJKLMNOPQR",
  "unreleasedAppIds": ["com.example.next"],
  "walletAppIds": ["com.example.wallet", "com.example.wallet.beta"],
  "publishers": {
    "Vantor": {"supportUrl": "https://v.example/help", "termsUrl": "https://v.example/terms",
               "maxSdkKey": "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"},
    "Lumeny": {}
  },
  "apps": {
    "com.example.one": {"platform": "Android", "publisher": "Vantor", "title": "One", "gameIdString": "_ONE",
                        "deepLinkHosts": ["one.link.example"], "storeUrl": "https://store.example/one",
                        "adjustAppToken": "abcdef123456", "numLevels": 300},
    "com.example.two": {"platform": "iOS", "publisher": "Lumeny", "title": "Two", "gameIdString": "_TWO_iOS"}
  },
  "downFunnelEvents": {"firstSignIn": [{"gameName": "One", "eventToken": "si0001"}, {"gameName": "Two", "eventToken": ""}]}
})";

class DeploymentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number in the name makes it unlikely that test processes running at once share
        // a folder.
        _dir = std::filesystem::temp_directory_path() /
               ("deployment-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(_dir / "config");
        Write("config/deployment.json", kBase);
        // Variables set in the developer's shell would otherwise steer FindConfigDirectory and
        // Load away from the files written here.
        unsetenv(DeploymentSettings::kOverrideVariable);
        unsetenv(DeploymentSettings::kDirectoryVariable);
        DeploymentSettings::ResetForTesting();
    }
    void TearDown() override {
        unsetenv(DeploymentSettings::kOverrideVariable);
        unsetenv(DeploymentSettings::kDirectoryVariable);
        // Drops settings loaded from the folder that is about to be deleted, so a later test
        // cannot get them from Current.
        DeploymentSettings::ResetForTesting();
        std::filesystem::remove_all(_dir);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a load reads it.
        std::ofstream(_dir / name) << text;
        return _dir / name;
    }
    // The failure message of a load, which must name the setting and never the value.
    std::string LoadFailure(const std::string& overrideText) {
        auto file = Write("override.json", overrideText);
        try {
            // Catches only FormatException; a missing file or a read error would leave this helper
            // as an exception and fail the test.
            DeploymentSettings::Load({_dir / "config", file});
        } catch (const rt::FormatException& e) {
            return e.Message();
        }
        // Matches none of the expected messages, so a load that wrongly succeeds fails its case.
        return "<no failure>";
    }
    std::filesystem::path _dir;
};

} // namespace

TEST_F(DeploymentSettingsTest, RowsPublishersAndSecretsLoadFromTheConfigFolder) {
    auto settings = DeploymentSettings::Load({_dir / "config", {}});
    ASSERT_EQ(settings.Apps().size(), 2u);
    EXPECT_EQ(settings.Apps()[0].bundleId, "com.example.one"); // file order
    const auto* one = settings.FindApp("com.example.one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->title, "One");
    EXPECT_EQ(one->deepLinkHosts, std::vector<std::string>{"one.link.example"});
    EXPECT_EQ(one->numLevels, 300);
    // The row does not mention levelOffset, so it stays without a value and does not become 0.
    EXPECT_FALSE(one->levelOffset.has_value());
    EXPECT_EQ(settings.FindApp("com.example.two")->platform, "iOS");
    EXPECT_EQ(settings.FindApp("com.example.absent"), nullptr);
    EXPECT_EQ(settings.FindPublisher("Vantor")->termsUrl, "https://v.example/terms");
    EXPECT_EQ(settings.UnreleasedAppIds(), std::vector<std::string>{"com.example.next"});
    EXPECT_EQ(settings.WalletAppIds(), (std::vector<std::string>{"com.example.wallet", "com.example.wallet.beta"}));
    EXPECT_EQ(settings.SigningKey(), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(settings.SiteToCheck(), DeploymentSettings::kDefaultSiteToCheck); // absent
    // Goes through FromJson directly: this is the smallest accepted document, a signing key and
    // two empty objects, plus the setting under test.
    EXPECT_EQ(DeploymentSettings::FromJson(nlohmann::ordered_json::parse(
                  R"({"signingKey": "ABCDEFGHIJKLMNOPQR", "publishers": {}, "apps": {}, "siteToCheck": "http://127.0.0.1:8/ping"})"))
                  .SiteToCheck(),
              "http://127.0.0.1:8/ping");
    EXPECT_EQ(settings.AdjustAppToken("com.example.one"), "abcdef123456");
    EXPECT_EQ(settings.AdjustAppToken("com.example.two"), "");
    EXPECT_EQ(settings.MaxSdkKey("Vantor").size(), 86u);
    // Lumeny exists as a publisher but has no key, and the answer is "" and not a failure.
    EXPECT_EQ(settings.MaxSdkKey("Lumeny"), "");
    const auto& tokens = settings.DownFunnelEventTokens("firstSignIn");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].gameName, "One");
    EXPECT_EQ(tokens[0].eventToken, "si0001");
    // The base gives this token as "", which counts as present and so passes the required check.
    EXPECT_EQ(tokens[1].eventToken, "");
    EXPECT_TRUE(settings.DownFunnelEventTokens("absent").empty());
    EXPECT_EQ(settings.SourceFile(), _dir / "config" / "deployment.json");
}

TEST_F(DeploymentSettingsTest, AnOverrideFileMergesOverTheBaseFromTheCommandLineOrTheEnvironment) {
    auto file = Write("override.json", R"({"signingKey": "ZYXWVUTSRQPONMLKJI",
        "apps": {"com.example.one": {"numLevels": 120, "deepLinkHosts": ["new.example"]}, "com.example.two": null}})");
    auto merged = DeploymentSettings::Load({_dir / "config", file});
    EXPECT_EQ(merged.SigningKey(), "ZYXWVUTSRQPONMLKJI");
    // The patch sets com.example.two to null, which takes it out of the merged document before
    // FromJson builds the rows.
    ASSERT_EQ(merged.Apps().size(), 1u); // null removes a row
    const auto* one = merged.FindApp("com.example.one");
    EXPECT_EQ(one->numLevels, 120);
    EXPECT_EQ(one->title, "One"); // untouched fields stay
    // Lists are replaced and not joined, so the base's one.link.example is gone.
    EXPECT_EQ(one->deepLinkHosts, std::vector<std::string>{"new.example"});

    // The environment names both the folder and the override; Current() follows them.
    setenv(DeploymentSettings::kDirectoryVariable, (_dir / "config").c_str(), 1);
    setenv(DeploymentSettings::kOverrideVariable, file.c_str(), 1);
    EXPECT_EQ(DeploymentSettings::Current()->SigningKey(), "ZYXWVUTSRQPONMLKJI");
    // Compares the shared pointers, not the contents: equal pointers show that the second call did
    // not load again.
    EXPECT_EQ(DeploymentSettings::Current(), DeploymentSettings::Current()); // loaded once

    // Configure (the command line) wins over the environment and drops what was loaded.
    auto other = Write("other.json", R"({"signingKey": "QQQQQQQQQQQQQQQQQQ"})");
    // Both variables are still set here, so getting the key from other.json shows that the named
    // files come first.
    DeploymentSettings::Configure({_dir / "config", other});
    EXPECT_EQ(DeploymentSettings::Current()->SigningKey(), "QQQQQQQQQQQQQQQQQQ");
}

// Each case lays one bad setting over the valid base and checks the wording of the message. Where
// a secret is given, the message must not contain it.
TEST_F(DeploymentSettingsTest, BadSettingsFailByNameWithoutShowingTheirValues) {
    struct Case {
        const char* overrideText;
        const char* message;
        const char* secret; // must not appear in the message
    };
    // Several values break just one rule. "abcdefghijklmnopqr" has the right 18 characters but the
    // wrong case, "SECRETTOKEN!" has 12 characters of the wrong kind, and "leaked-key" uses
    // allowed characters but is too short. The number cases fail at different stages: 1e309 while
    // the file is parsed, 1e20 because it is read as floating point, and 18446744073709551615
    // because it does not fit an int.
    const Case cases[] = {
        {R"({"signingKey": "short"})", "deployment setting 'signingKey' must be 18 upper-case ASCII letters", "short"},
        {R"({"signingKey": "abcdefghijklmnopqr"})", "must be 18 upper-case ASCII letters", "abcdefghijklmnopqr"},
        {R"({"signingKey": null})", "deployment setting 'signingKey' is missing", nullptr},
        {R"({"apps": {"com.example.one": {"adjustAppToken": "SECRETTOKEN!"}}})",
         "deployment setting 'apps.com.example.one.adjustAppToken' must be 12 lower-case letters and digits",
         "SECRETTOKEN!"},
        {R"({"publishers": {"Vantor": {"maxSdkKey": "leaked-key"}}})",
         "deployment setting 'publishers.Vantor.maxSdkKey' must be 86 letters, digits, '-' or '_'", "leaked-key"},
        {R"({"apps": {"com.example.one": {"platform": "Windows"}}})",
         "deployment setting 'apps.com.example.one.platform' must be Android or iOS", nullptr},
        {R"({"apps": {"com.example.one": {"numLevels": "many"}}})",
         "deployment setting 'apps.com.example.one.numLevels' must be an integer", nullptr},
        {R"({"apps": {"com.example.one": {"title": null}}})", "deployment setting 'apps.com.example.one.title' is missing",
         nullptr},
        {R"({"apps": {"com.example.one": {"numLevels": 1e309}}})",
         "deployment setting 'apps.com.example.one.numLevels' is out of range", nullptr},
        {R"({"apps": {"com.example.one": {"numLevels": 1e20}}})",
         "deployment setting 'apps.com.example.one.numLevels' must be an integer", nullptr},
        {R"({"apps": {"com.example.one": {"levelOffset": 18446744073709551615}}})",
         "deployment setting 'apps.com.example.one.levelOffset' is out of range", nullptr},
        {R"({"walletAppIds": "com.example.wallet"})", "deployment setting 'walletAppIds' must be a list", nullptr},
        {R"({"walletAppIds": [7]})", "deployment setting 'walletAppIds' must hold texts", nullptr},
        {R"({"siteToCheck": "file:///etc/passwd"})", "deployment setting 'siteToCheck' must be an http or https address",
         nullptr},
        {R"({"downFunnelEvents": [1]})", "deployment setting 'downFunnelEvents' must be an object", nullptr},
        {R"({"downFunnelEvents": {"firstSignIn": {}}})", "deployment setting 'downFunnelEvents.firstSignIn' must be a list",
         nullptr},
        {R"({"downFunnelEvents": {"firstSignIn": [{"gameName": "One"}]}})",
         "deployment setting 'downFunnelEvents.firstSignIn.eventToken' is missing", nullptr},
        {R"({"passwordRangeServiceUrl": "file:///etc"})",
         "deployment setting 'passwordRangeServiceUrl' must be an http or https address", nullptr},
    };
    for (const auto& c : cases) {
        auto message = LoadFailure(c.overrideText);
        // Looks for a part of the message, because failures found while parsing also add the
        // file's path.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.overrideText << " -> " << message;
        if (c.secret) {
            EXPECT_EQ(message.find(c.secret), std::string::npos) << message;
        }
    }
    EXPECT_NE(LoadFailure("{ not json").find("is not valid JSON"), std::string::npos);
    // Unclosed brackets are a syntax error too, but the depth limit is reached first and decides
    // the message.
    EXPECT_NE(LoadFailure(std::string(100000, '[')).find("is nested deeper than 64 levels"), std::string::npos);
    // A named folder turns the search off, so the missing file is reported even though other
    // config folders may exist.
    EXPECT_THROW(DeploymentSettings::Load({_dir / "absent", {}}), rt::FileNotFoundException);
    // An override that was asked for must exist; it is not skipped silently.
    EXPECT_THROW(DeploymentSettings::Load({_dir / "config", _dir / "absent.json"}), rt::FileNotFoundException);
}

// Reads the real deployment.json, not the fixture's copy: SetUp cleared the variables, so the
// search starts at the test executable and may end in the source tree. Removing or renaming this
// app's row there breaks the test.
TEST_F(DeploymentSettingsTest, TheProjectsOwnConfigFolderIsFoundAndHoldsTheEnginesDefaultIdentifier) {
    auto directory = DeploymentSettings::FindConfigDirectory();
    ASSERT_FALSE(directory.empty());
    auto settings = DeploymentSettings::Load({});
    const auto* row = settings.FindApp("com.tessary.game");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->publisher, "Vantor");
    // Checks only that the secrets are filled in, so the real values are neither repeated here nor
    // printed on failure.
    EXPECT_FALSE(settings.MaxSdkKey(row->publisher).empty());
    EXPECT_FALSE(settings.AdjustAppToken(row->bundleId).empty());
    EXPECT_EQ(settings.SigningKey().size(), 18u);
}
