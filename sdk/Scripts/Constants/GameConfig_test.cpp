/*
 * Runs the configuration table against deployment settings in three conditions: a known app, an
 * unknown one, and settings changed or broken by an override file. The tests judge both the values
 * returned and the console lines, since the lines are the only sign of a failed lookup. Because
 * start-up may already have filled the table, most tests boot first and then reset it. The version
 * resource is tested separately, as it does not go through the table.
 */
#include "sdk/Scripts/Constants/GameConfig.h"

#include "engine/testing/EngineFixture.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <fstream>

using VantorSDK::Scripts::Data::GameConfig;
using engine::LogType;
using platform::deployment::DeploymentSettings;

namespace {

class GameConfigTest : public engine::testing::EngineTest {
protected:
    // Configure changes settings shared beyond one test, so they are put back for the next.
    void TearDown() override { DeploymentSettings::ResetForTesting(); }
    // Boots, then forgets what the start-up read, so that the test's first read initialises.
    void BootUnread() {
        fx.Boot();
        GameConfig::Reset();
        // Cleared last, so that line counts cover only what the test itself causes.
        fx.ClearLines();
    }
};

} // namespace

// Follows one fill from the first read to the finished table, then checks that further reads are
// silent.
TEST_F(GameConfigTest, TheFirstReadChoosesThisGamesRowFromTheDeploymentSettings) {
    BootUnread();
    EXPECT_EQ(GameConfig::NumLevels(), 300);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "GameConfig: NumLevels isn't ready, calling InitData()"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "GameConfig: InitData()"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "GameConfig: InitData() => Tessary [Android]"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "GameConfig: GameIDString: _TESSARY"));
    // No errors means that all seven checked strings and the game ID were filled from the row.
    EXPECT_EQ(fx.CountLines(LogType::Error), 0u);
    // Taken after the first read has logged its lines; the count must be unchanged after the
    // getters below.
    auto lines = fx.Lines().size();
    EXPECT_TRUE(GameConfig::HasLevels());
    EXPECT_EQ(GameConfig::LevelOffset(), 30);
    EXPECT_EQ(GameConfig::MinRatingLevel(), 12);
    EXPECT_EQ(GameConfig::MinRatingWins(), 5);
    EXPECT_FALSE(GameConfig::SameGameScene());
    EXPECT_EQ(GameConfig::Publisher(), "Vantor");
    EXPECT_EQ(GameConfig::GamePlatform(), "Android");
    EXPECT_EQ(GameConfig::IosUrlSuffix(), "");
    EXPECT_EQ(GameConfig::TermsURL(), GameConfig::DashboardTermsURL());
    EXPECT_NE(GameConfig::RateURL().find("com.tessary.game"), std::string::npos);
    EXPECT_EQ(fx.Lines().size(), lines); // later reads log nothing
    // The secrets are there but never in a line.
    ASSERT_EQ(GameConfig::MaxSDKKey().size(), 86u);
    // The length checks must come first and stop the test: an empty secret would be "found" at
    // position 0 of every line, and the search below would mean nothing.
    ASSERT_EQ(GameConfig::AdjustAppToken().size(), 12u);
    for (const auto& line : fx.Lines()) {
        EXPECT_EQ(line.message.find(GameConfig::MaxSDKKey()), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find(GameConfig::AdjustAppToken()), std::string::npos) << line.message;
    }
}

TEST_F(GameConfigTest, AnUnknownIdentifierKeepsTheDefaultsAndReportsEveryMissingValue) {
    // Set before booting, so the application starts with an identifier that has no row.
    fx.options().identifier = "com.unknown.game";
    BootUnread();
    EXPECT_FALSE(GameConfig::HasLevels());
    EXPECT_TRUE(fx.HasLine(LogType::Log, "GameConfig: HasLevels isn't ready, calling InitData()"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "GameConfig: Missing bundle ID!"));
    // Indexes 0 to 6 cover the whole checked array, as no string has a default other than empty.
    for (int i = 0; i <= 6; ++i)
        EXPECT_TRUE(fx.HasLine(LogType::Error,
                               "GameConfig: ErrorCheck() => Missing parameter at stringConfigs[" + std::to_string(i) + "]"))
            << i;
    EXPECT_TRUE(fx.HasLine(LogType::Error, "GameConfig: ErrorCheck() => Missing Game ID String!"));
    // The default, not the 300 of the known app's row.
    EXPECT_EQ(GameConfig::NumLevels(), 100);
    EXPECT_EQ(GameConfig::LevelOffset(), 30);
    EXPECT_EQ(GameConfig::GameName(), "");
}

// The first half shows an override merging into a row; the second shows an invalid override
// costing the whole row.
TEST_F(GameConfigTest, AnOverrideFileChangesTheRowAndBrokenSettingsLeaveTheDefaults) {
    auto overrideFile = fx.DataPath() / "override.json";
    std::ofstream(overrideFile) << R"({"apps": {"com.tessary.game": {"numLevels": 120, "title": "Tessary Dev"}}})";
    DeploymentSettings::Configure({{}, overrideFile});
    BootUnread();
    EXPECT_EQ(GameConfig::NumLevels(), 120);
    EXPECT_EQ(GameConfig::GameName(), "Tessary Dev");
    // Not named in the override, so it still comes from the base row.
    EXPECT_EQ(GameConfig::Publisher(), "Vantor");

    std::ofstream(overrideFile) << R"({"signingKey": "not a key"})";
    DeploymentSettings::Configure({{}, overrideFile});
    // Without this the table would stay ready and still answer 120 from the earlier settings.
    GameConfig::Reset();
    EXPECT_EQ(GameConfig::NumLevels(), 100); // no getter fails
    EXPECT_TRUE(fx.HasLine(LogType::Error, "deployment setting 'signingKey' must be 18 upper-case ASCII letters"));
    // The loader names the offending setting but must not repeat its value.
    EXPECT_FALSE(fx.HasLine(LogType::Error, "not a key"));
}

TEST_F(GameConfigTest, TheSdkVersionIsReadFromItsTextResourceOnEveryAccess) {
    fx.Boot();
    // The resource does not exist yet. Writing it next and reading again without a Reset shows
    // that nothing is cached, not even the failure.
    EXPECT_THROW(GameConfig::SDKversion(), rt::InvalidOperationException);
    fx.WriteResource("VantorSDK_version.json", R"({"buildNumber": 42, "SDKversion": "3.2.1"})");
    EXPECT_EQ(GameConfig::SDKversion(), "3.2.1");
    EXPECT_EQ(GameConfig::BuildNumber(), 42);
}

// Fixes the exact sequence of log lines, so adding, dropping or moving one in InitData or
// ErrorCheck fails here.
TEST_F(GameConfigTest, TheFirstReadLogsItsLinesOnceInOrder) {
    BootUnread();
    GameConfig::NumLevels();
    // The second read must add nothing to the sequence.
    GameConfig::NumLevels();
    std::vector<std::string> logged;
    for (const auto& line : fx.Messages(LogType::Log))
        if (line.rfind("GameConfig: ", 0) == 0) {
            // The search starts at 12, the length of "GameConfig: ", to skip that prefix's own
            // colon. "GameConfig: NumLevels: 300" has its next colon at 21 and is cut to
            // "GameConfig: NumLevels:", while a line without a second label is kept whole.
            auto label = line.find(": ", 12); // the value after a label varies with the settings
            logged.push_back(label == std::string::npos ? line : line.substr(0, label + 1));
        }
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "GameConfig: NumLevels isn't ready, calling InitData()", "GameConfig: InitData()",
                          "GameConfig: InitData() => Tessary [Android]", "GameConfig: GameName:",
                          "GameConfig: HasLevels:", "GameConfig: NumLevels:", "GameConfig: SameGameScene:",
                          "GameConfig: MinRatingLevel:", "GameConfig: MinRatingWins:", "GameConfig: Publisher:",
                          "GameConfig: SupportURL:", "GameConfig: TermsURL:", "GameConfig: RateURL:",
                          "GameConfig: GameIDString:", "GameConfig: GamePlatform:", "GameConfig: IosUrlSuffix:"}));
}
