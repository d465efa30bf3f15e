/*
 * Checks how the two battle replies, the configuration and the result, are read from JSON, printed
 * as text and refused when malformed. The fixture wraps a JSON value in a reply and hands it to
 * the reader, so each test states just the data and the record it expects. Reports of missing keys
 * collect in the fixture's error list, which stays empty until a test switches to the staging
 * build.
 */
#include "sdk/Scripts/Battle/BattleConfig.h"

#include "sdk/Scripts/Data/BattleResult.h"
#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Battle {
namespace {

using namespace Data::Model::Testing;
using Game::BattleResult;

class BattleRecordsTest : public RecordTest {
protected:
    // The reply is a local handed over by pointer, so the reader has to take what it needs before
    // returning.
    static std::shared_ptr<BattleConfig> ReadConfig(const Json& data) {
        CallableFunctionResult reply(data);
        return BattleConfig::From(&reply);
    }
    static std::shared_ptr<BattleResult> ReadResult(const Json& data,
                                                    BattleResult::PlayerParameters player = {}) {
        CallableFunctionResult reply(data);
        return BattleResult::From(&reply, player);
    }
    // A reply with all the keys these tests read; a test that needs a gap erases keys from its own
    // copy.
    static Json EndReply() {
        return Json{{"battleId", "b-7"},           {"opponentScore", 250},
                    {"opponentName", "Cleo"},      {"didWin", true},
                    {"pointsAwarded", 10},         {"celebrationLevel", 1},
                    {"hasEarnedPeriodMax", false}, {"streakPointsAwarded", 1},
                    {"vantorPoints", 60},          {"adUnitIdList", Json::object()}};
    }
};

TEST_F(BattleRecordsTest, ABattleIsReadWithItsTextFormAndAMissingSeedIsZeroAndReported) {
    auto config = ReadConfig({{"battleId", "b-7"}, {"opponentName", "Cleo"}, {"level", 4}, {"seed", 1234}});
    EXPECT_EQ(config->BattleId, "b-7");
    EXPECT_EQ(config->OpponentName, "Cleo");
    EXPECT_EQ(config->Level, 4);
    EXPECT_EQ(config->Seed, 1234);
    EXPECT_EQ(config->ToString(), "BattleId: b-7, OpponentName: Cleo, Level: 4, Seed: 1234");

    // Production builds read quietly; staging builds name what is missing.
    auto noSeed = Json{{"battleId", "b-8"}, {"opponentName", "Dax"}, {"level", 2}};
    EXPECT_EQ(ReadConfig(noSeed)->Seed, 0);
    EXPECT_TRUE(errors.empty());
    UseStagingBuild();
    EXPECT_EQ(ReadConfig(noSeed)->Seed, 0);
    // Comparing the whole list also proves that the quiet read above added nothing to it.
    EXPECT_EQ(errors, std::vector<std::string>{"BattleConfig; missing keys are seed"});
    // An empty dictionary is still a dictionary, so it passes the type check and each field takes
    // its default.
    auto bare = ReadConfig(Json::object());
    EXPECT_EQ(bare->BattleId, "");
    EXPECT_EQ(bare->Level, 0);
}

TEST_F(BattleRecordsTest, AResultCarriesTheBattleKeysThePlayersScoresAndTheLevelResult) {
    // In order: base 120, total 180, completion bonus 30, completed, time bonus 20 and shown, move
    // bonus 10 and not shown. The parts add up to the total (120 + 30 + 20 + 10 = 180), hidden
    // move bonus included.
    BattleResult::PlayerParameters player(120, 180, 30, true, 20, true, 10, false);
    auto result = ReadResult(EndReply(), player);
    EXPECT_EQ(result->BattleId, "b-7");
    EXPECT_EQ(result->OpponentName, "Cleo");
    EXPECT_EQ(result->OpponentScore, 250);
    EXPECT_TRUE(result->DidWin);
    EXPECT_EQ(result->PlayerResult.TotalScore, 180);
    ASSERT_NE(result->LevelResult, nullptr);
    EXPECT_EQ(result->LevelResult->PointsAwarded, 10);
    EXPECT_EQ(result->LevelResult->RewardConfig->VantorPoints, 60);

    const std::string playerText =
        "BaseScore: 120, TotalScore: 180, LevelCompletionBonus: 30, CompletedLevel: True, "
        "TimeBonusScore: 20, ShowTimeBonus: True, MoveBonusScore: 10, ShowMoveBonus: False";
    EXPECT_EQ(player.ToString(), playerText);
    EXPECT_EQ(result->ToString(),
              "OpponentName: Cleo, OpponentScore: 250, BattleId: b-7, DidWin: True, PlayerResult: " +
                  playerText + ", LevelResult: " + result->LevelResult->ToString());
    // The expected prefix is exactly 61 characters long; a change to these labels has to change
    // the length as well.
    EXPECT_EQ(BattleResult().ToString().substr(0, 61),
              "OpponentName: , OpponentScore: 0, BattleId: , DidWin: False, ");
    // A result without a level result prints nothing after the label instead of failing on the
    // null pointer.
    EXPECT_TRUE(BattleResult().ToString().ends_with(", LevelResult: "));

    UseStagingBuild();
    auto lost = EndReply();
    // The keys are erased in the reverse of the order reported below, which shows that the report
    // follows the reader's own key list.
    lost.erase("didWin");
    lost.erase("opponentScore");
    EXPECT_FALSE(ReadResult(lost)->DidWin);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "BattleResult; missing keys are opponentScore,didWin");
}

TEST_F(BattleRecordsTest, BothReadersRefuseNoReplyNoDataAndDataThatIsNoDictionary) {
    struct Case {
        const char* name;
        std::function<void()> read;
        std::string type;
        std::string message; // empty: not compared
    };
    // A null reply, a reply without data and data of the wrong shape are three different failures,
    // and both readers must tell them apart in the same way.
    const Case cases[] = {
        {"config without reply", [] { BattleConfig::From(nullptr); }, kArgumentNull, ""},
        {"config without data", [] { ReadConfig(Json()); }, kArgument,
         "BattleConfig::From: result has no data, or it was not the expected type"},
        {"config from a list",
         [] {
             ReadConfig(Json::array({1, 2}));
         },
         kInvalidCast, ""},
        {"result without reply", [] { BattleResult::From(nullptr, {}); }, kArgumentNull, ""},
        {"result without data", [] { ReadResult(Json()); }, kArgument,
         "BattleResult::From: result has no data, or it was not the expected type"},
        {"result from a text", [] { ReadResult(Json("won")); }, kInvalidCast, ""},
        {"a level number that is no number",
         [] {
             ReadConfig({{"level", "four"}});
         },
         kFormat, ""},
    };
    for (const auto& c : cases) {
        auto failure = FailureOf(c.read);
        EXPECT_EQ(failure.type, c.type) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(failure.message, c.message) << c.name;
        }
        // These cases leave the message empty in the table because just the argument's name
        // matters, not the full wording.
        if (c.type == kArgumentNull) {
            EXPECT_NE(failure.message.find("result"), std::string::npos) << c.name;
        }
    }
}

} // namespace
} // namespace VantorSDK::Scripts::Battle
