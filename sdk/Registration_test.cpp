/*
 * Boots the SDK on the shared backend fixture and checks that its readers and its logging reach
 * the services behind the hooks. One test feeds quest and reward replies to the readers and
 * compares results and logged errors; the other follows the backend connection from the first log
 * line to ready.
 */
#include "sdk/Registration.h"

#include "sdk/Scripts/Data/Model/IndividualQuestConfig.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Integrations/Ad/AdUnitConfig.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace VantorSDK::Scripts;
using Data::Model::IndividualQuestConfig;
using engine::LogType;
using Json = nlohmann::ordered_json;

namespace {

class ReaderHooksTest : public FirebaseScripts::backendtest::BackendTestFixture {};

// The reply readers of a booted SDK reach the services that own what they ask about.
TEST_F(ReaderHooksTest, ReadersAskTheAppTablesTheAdvertIdsAndTheLog) {
    auto overrideFile = fx.DataPath() / "deployment-override.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Configure gets its path. The listed id is what lets the "com.tessary.next" cases
    // below count as known.
    std::ofstream(overrideFile) << R"({"signingKey": ")" << kSigningKey << R"(", "unreleasedAppIds": ["com.tessary.next"]})";
    platform::deployment::DeploymentSettings::Configure({{}, overrideFile});
    Boot();

    struct Case {
        const char* bundleId;
        const char* landingUrl;
        IndividualQuestConfig::QuestType type;
        const char* error; // nullptr: none
    };
    // A launch quest survives only with a known bundle id and a landing url. The second case falls
    // back to PlayAnyGame without an error, the last two fall back and log one.
    const Case cases[] = {
        {"com.tessary.next", "https://store.example/next", IndividualQuestConfig::QuestType::LaunchGame, nullptr},
        {"com.tessary.game", "https://store.example/self", IndividualQuestConfig::QuestType::PlayAnyGame, nullptr},
        {"com.elsewhere.app", "https://store.example/x", IndividualQuestConfig::QuestType::PlayAnyGame,
         "invalid bundle id in quest config (unrecognized): 'com.elsewhere.app'"},
        {"com.tessary.next", "", IndividualQuestConfig::QuestType::PlayAnyGame,
         "missing landing url in quest config for 'com.tessary.next'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleId);
        // Lines from the boot or the case before would otherwise spoil the zero-error count.
        fx.ClearLines();
        // Each case asks for LAUNCH_GAME, so a PlayAnyGame result can only be the reader's own
        // fallback.
        Json quest = Json::parse(R"({"claimed": false, "description": "d", "id": "q", "requiredProgress": 1,
                                     "rewardAmount": 5, "progress": 0, "rewardType": "PLAYER_POINTS",
                                     "questType": "LAUNCH_GAME"})");
        quest["bundleId"] = c.bundleId;
        quest["landingUrl"] = c.landingUrl;
        EXPECT_EQ(IndividualQuestConfig::From(quest)->Type(), c.type);
        if (c.error)
            EXPECT_TRUE(fx.HasLine(LogType::Error, c.error));
        else
            EXPECT_EQ(fx.CountLines(LogType::Error), 0u);
    }

    // The interstitial id is left out on purpose: it must read as nullopt, while "NA" stays an
    // ordinary string.
    FirebaseScripts::CallableFunctionResult reply(Json{{"adUnitIdList", {{"rewarded", "r1"}, {"banner", "NA"}}}});
    auto config = Data::Model::UserRewardConfig::From(&reply);
    ASSERT_NE(config->AdUnits, nullptr);
    EXPECT_EQ(config->AdUnits->Rewarded, "r1");
    EXPECT_EQ(config->AdUnits->Interstitial, std::nullopt);
    EXPECT_EQ(config->AdUnits->Banner, "NA");
    // Only the tail is compared; there a missing id prints as empty quotes.
    const auto text = config->ToString();
    EXPECT_EQ(text.substr(text.find(", AdUnits: ")),
              ", AdUnits: AdUnitIds: Rewarded 'r1', Interstitial '', Banner 'NA', Logged In: False");
}

// Logging sits below the backend connection and reaches it through the hooks the start-up sets: the first
// line of a run creates the connection, nothing is sent before it is ready, and then the lines go out.
TEST_F(ReaderHooksTest, LoggingReachesTheBackendConnectionThroughItsHooks) {
    using Logging::ULog;
    Boot();
    // An assertion, because the next steps prove nothing if the boot itself had created the
    // connection.
    ASSERT_FALSE(FirebaseScripts::FirebaseManager::IsCreated());
    ULog::Log("first");
    ASSERT_TRUE(FirebaseScripts::FirebaseManager::IsCreated());
    EXPECT_FALSE(ULog::IsFirebaseStarted());
    EXPECT_FALSE((*ULog::BackendReady)());
    FirebaseScripts::FirebaseManager::Instance()->isReady = true;
    EXPECT_TRUE((*ULog::BackendReady)());
    EXPECT_TRUE(ULog::IsFirebaseStarted());
    // An empty optional means "not known yet", which differs from a server value of false.
    EXPECT_FALSE((*ULog::RemoteVerboseLogging)().has_value()) << "no server configuration yet";
}

} // namespace
