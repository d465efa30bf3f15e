/*
 * Checks the reward record from the raw reply to its text form. Tests build on FullReply() or on
 * the single required key, pass the data through Read, and compare fields, the exception type or
 * the logged errors. What the record takes from outside the reply comes through replaceable hooks:
 * the fixture stubs the ad unit reader for each test, and SignIn switches both sign-in answers. A
 * test that cares about quests or streaks has to sign in before it reads, because the hooks are
 * asked during the read.
 */
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

// Has all the keys that Keys() lists plus the optional sections. "newMessages" appears twice on
// purpose of contrast, as 2 inside "notificationCenter" and as true at the top, so a read from the
// wrong level would show.
Json FullReply() {
    return Json::parse(R"({
        "partyPower": 3, "nextReward": 120, "maxPartyPower": 5, "lastRewardPeriodResetAt": 1714521600000,
        "nextRewardPeriodResetAt": 1714608000000, "hasEarnedMaxLoyaltyPoints": false, "surveysEnabled": true,
        "multiplier": 1.5, "multiplierExpiresAt": 1714600000000, "vantorPoints": 12345,
        "vantorPointsBTCValue": "0.00001234", "vantorPointsUSDValue": "$0.85", "termsAgreedAt": 1700000000000,
        "termsVersion": "3", "isRatingAvailable": true, "followNetwork": "x", "followVantorReward": 100,
        "notifyRewardFollowNetwork": "y", "notifyRewardFollowVantorReward": 50,
        "adUnitIdList": {"rewarded": "r1", "interstitial": "i1", "banner": "NA"},
        "creatorPoints": 7, "timeUntilNextRewardSeconds": 30, "timeUntilNextAdSeconds": 60,
        "notificationCenter": {"newMessages": 2, "popupMessages": {"m1": {"title": "Hi"}}}, "newMessages": true,
        "profile": {"uid": "u1", "user_name": "jane", "display_name": "Jane", "avatar_uri": "https://cdn/a.png",
                    "user_status": "User", "flag_count": 0, "created_at": "2024-01-02T03:04:05Z",
                    "user_name_updated_at": "2024-01-02T03:04:05Z", "display_name_updated_at": "2024-01-02T03:04:05Z"},
        "questConfig": {"resetTimerMs": 1000, "quests": [{"claimed": false, "description": "d", "id": "q1",
                        "requiredProgress": 1, "rewardAmount": 5, "progress": 0, "rewardType": "PLAYER_POINTS"}]},
        "streakConfig": {"streakLevels": [{"level": 1, "requiredTokens": 0, "rewardPercentage": 0.1,
                         "tokenConsumptionRate": 1}], "streakPoints": 4, "streakTokens": 2,
                         "streakPointsRedeemableAt": "2024-05-02T00:00:00Z"}
    })");
}

class UserRewardConfigTest : public RecordTest {
protected:
    // The stub notes the ids it is given and returns a null pointer, so AdUnits is null in these
    // tests and adUnitsSeen tells whether and with what the hook was called.
    void SetUp() override {
        RecordTest::SetUp();
        RecordHooks::ReadAdUnits = [this](const Json& ids) {
            adUnitsSeen.push_back(ids);
            return std::shared_ptr<const RecordHooks::AdUnitConfig>();
        };
    }

    // The result object dies when this returns, so the tests also rely on the record owning what
    // it keeps from the reply.
    static std::shared_ptr<const UserRewardConfig> Read(const Json& data) {
        CallableFunctionResult result(data);
        return UserRewardConfig::From(&result);
    }

    // Sets both answers, as the record takes its IsSignedIn field from one and its choice of
    // quests and streak from the other.
    void SignIn() {
        RecordHooks::IsBackendSignedIn = [] { return true; };
        RecordHooks::IsUserDataManagerSignedIn = [] { return true; };
    }

    std::vector<Json> adUnitsSeen;
};

TEST_F(UserRewardConfigTest, ReadsEveryKeyForASignedInPlayer) {
    SignIn();
    auto config = Read(FullReply());
    EXPECT_EQ(config->PartyPower, 3);
    EXPECT_EQ(config->NextReward, 120);
    EXPECT_EQ(config->MaxPartyPower, 5);
    EXPECT_FALSE(config->HasEarnedMaxLoyaltyPoints);
    EXPECT_EQ(config->LastRewardPeriodResetAt, 1714521600000LL);
    EXPECT_EQ(config->NextRewardPeriodResetAt, 1714608000000LL);
    EXPECT_TRUE(config->SurveysEnabled);
    EXPECT_EQ(config->Multiplier, 1.5f);
    EXPECT_EQ(config->MultiplierExpiresAt, 1714600000000LL);
    EXPECT_EQ(config->VantorPoints, 12345);
    EXPECT_EQ(config->VantorPointsBTCValue, "0.00001234");
    EXPECT_EQ(config->VantorPointsUSDValue, "$0.85");
    EXPECT_EQ(config->TermsAgreedAt, 1700000000000.0);
    EXPECT_EQ(config->TermsVersion, "3");
    EXPECT_TRUE(config->IsRatingAvailable);
    EXPECT_EQ(config->FollowNetwork, "x");
    EXPECT_EQ(config->FollowVantorReward, 100);
    EXPECT_EQ(config->NotifyRewardFollowNetwork, "y");
    EXPECT_EQ(config->NotifyRewardFollowVantorReward, 50);
    EXPECT_EQ(config->CreatorPoints, 7);
    EXPECT_EQ(config->TimeUntilNextRewardSeconds, 30);
    EXPECT_EQ(config->TimeUntilNextAdSeconds, 60);
    // The section is kept whole, nested "newMessages" included, while the flag on the next line
    // comes from the top level.
    EXPECT_EQ(config->NotificationCenterData, FullReply()["notificationCenter"]);
    EXPECT_TRUE(config->HasNewMessages);
    EXPECT_TRUE(config->IsSignedIn);
    ASSERT_TRUE(config->HasProfile());
    EXPECT_EQ(config->Profile->Uid(), "u1");
    // An ASSERT, so that a wrong count stops the test before the element below is accessed.
    ASSERT_EQ(config->QuestConfig->Quests.size(), 1u);
    EXPECT_EQ(config->QuestConfig->Quests[0]->QuestId(), "q1");
    EXPECT_EQ(config->StreakConfig->Points, 4);
    // One entry means the hook ran once, and it received the dictionary unchanged.
    EXPECT_EQ(adUnitsSeen, (std::vector<Json>{FullReply()["adUnitIdList"]}));
    EXPECT_TRUE(config->HasPopupMessages());
    EXPECT_EQ(config->FormattedMultiplier(), "1.5");
}

// The reply does carry quests and a streak, so the empty ones can only come from the sign-in
// state. The comparison is between pointers: the record must hold the very instances that Empty()
// returns.
TEST_F(UserRewardConfigTest, SignedOutReadsGetEmptyQuestsAndStreak) {
    auto config = Read(FullReply());
    EXPECT_FALSE(config->IsSignedIn);
    EXPECT_EQ(config->QuestConfig, QuestConfig::Empty());
    EXPECT_EQ(config->StreakConfig, StreakConfig::Empty());
}

TEST_F(UserRewardConfigTest, OnlyAdUnitIdsGivesZerosFalsesAndNulls) {
    // The ids may be an empty dictionary; only their absence, a null or another type stops the
    // read.
    auto config = Read(Json{{"adUnitIdList", Json::object()}});
    EXPECT_EQ(config->PartyPower, 0);
    EXPECT_EQ(config->Multiplier, 0.0f);
    EXPECT_EQ(config->LastRewardPeriodResetAt, 0);
    EXPECT_EQ(config->TermsAgreedAt, 0.0);
    EXPECT_FALSE(config->SurveysEnabled);
    EXPECT_FALSE(config->HasNewMessages);
    EXPECT_EQ(config->VantorPointsBTCValue, std::nullopt);
    EXPECT_EQ(config->FollowNetwork, std::nullopt);
    EXPECT_EQ(config->NotificationCenterData, std::nullopt);
    EXPECT_FALSE(config->HasProfile());
    EXPECT_EQ(config->PopupMessages(), nullptr);
    EXPECT_FALSE(config->HasPopupMessages());
    EXPECT_TRUE(config->QuestConfig->IsEmpty());
    EXPECT_TRUE(config->StreakConfig->IsEmpty());
}

TEST_F(UserRewardConfigTest, ValueConversions) {
    struct Case {
        const char* key;
        Json value;
        const char* failure; // nullptr: reads
    };
    // Each row replaces one value of the full reply. A null value here is sent as null, not
    // removed, and reads like a missing key. "TRUE" passes as a flag regardless of case, but "yes"
    // is refused as badly formatted.
    const Case cases[] = {
        {"multiplier", 2, nullptr},           {"vantorPoints", 12.5, nullptr},     {"vantorPoints", "77", nullptr},
        {"termsAgreedAt", 1.7e12, nullptr},   {"surveysEnabled", "TRUE", nullptr}, {"partyPower", nullptr, nullptr},
        {"vantorPointsBTCValue", 1.5, kInvalidCast}, {"vantorPoints", "lots", kFormat},
        {"vantorPoints", 3e10, kOverflow},    {"notificationCenter", "x", kInvalidCast},
        {"surveysEnabled", "yes", kFormat},   {"multiplierExpiresAt", Json::array(), kInvalidCast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        auto data = FullReply();
        data[c.key] = c.value;
        EXPECT_EQ(FailureOf([&] { Read(data); }).type, c.failure ? c.failure : "");
    }
    auto data = FullReply();
    data["multiplier"] = 2;
    // Together with 12.5 below this pins rounding to the even neighbour: plain truncation would
    // give 13 here, and rounding halves up would give 13 there.
    data["vantorPoints"] = 13.5;
    data["partyPower"] = "4";
    auto config = Read(data);
    EXPECT_EQ(config->Multiplier, 2.0f);
    EXPECT_EQ(config->VantorPoints, 14);
    EXPECT_EQ(config->PartyPower, 4);
    data["vantorPoints"] = 12.5;
    EXPECT_EQ(Read(data)->VantorPoints, 12);
}

TEST_F(UserRewardConfigTest, NoRecordWithoutAdUnitIdsOrData) {
    // Json() stands for a null value and "absent" for a removed key; both must end in the same
    // message.
    for (auto ids : {Json(), Json("absent")}) {
        auto data = FullReply();
        if (ids.is_null()) data["adUnitIdList"] = nullptr; else data.erase("adUnitIdList");
        auto failure = FailureOf([&] { Read(data); });
        EXPECT_EQ(failure.type, kArgument);
        EXPECT_EQ(failure.message, "UserRewardConfig::From: result is missing ad unit ids");
    }
    auto notDict = FullReply();
    notDict["adUnitIdList"] = "r1";
    EXPECT_EQ(FailureOf([&] { Read(notDict); }).type, kInvalidCast);
    // Still empty after three refused reads, which shows that the ids are checked before the hook
    // is called.
    EXPECT_TRUE(adUnitsSeen.empty());

    EXPECT_EQ(FailureOf([] { UserRewardConfig::From(nullptr); }).type, kArgumentNull);
    // Null data counts as no data, whereas the array below is data of the wrong type and fails as
    // a cast.
    auto noData = FailureOf([] { Read(Json()); });
    EXPECT_EQ(noData.type, kArgument);
    EXPECT_EQ(noData.message, "UserRewardConfig::From: result has no data, or it was not the expected type");
    EXPECT_EQ(FailureOf([] { Read(Json::array()); }).type, kInvalidCast);
}

TEST_F(UserRewardConfigTest, PartsFailTheWholeRead) {
    // Needed for the quest and streak cases: signed out, those sections are skipped and their
    // absence would go unnoticed. The profile is read either way.
    SignIn();
    auto badProfile = FullReply();
    badProfile["profile"]["uid"] = 5;
    EXPECT_EQ(FailureOf([&] { Read(badProfile); }).message, "uid not valid");
    auto badStreak = FullReply();
    badStreak.erase("streakConfig");
    EXPECT_EQ(FailureOf([&] { Read(badStreak); }).type, kNullReference);
    auto badQuest = FullReply();
    badQuest.erase("questConfig");
    EXPECT_EQ(FailureOf([&] { Read(badQuest); }).type, kArgument);
    // a null profile is a reply without one
    auto nullProfile = FullReply();
    nullProfile["profile"] = nullptr;
    EXPECT_FALSE(Read(nullProfile)->HasProfile());
}

TEST_F(UserRewardConfigTest, MissingKeysLoggedInStagingBuilds) {
    UseStagingBuild();
    // The read succeeds and logs a single line naming the missing keys in the order of Keys(). The
    // two keys supplied are not named, nor are optional ones such as "creatorPoints".
    Read(Json{{"adUnitIdList", Json::object()}, {"partyPower", 1}});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "UserRewardConfig; missing keys are nextReward,maxPartyPower,lastRewardPeriodResetAt,"
              "nextRewardPeriodResetAt,hasEarnedMaxLoyaltyPoints,surveysEnabled,multiplier,multiplierExpiresAt,"
              "vantorPoints,vantorPointsBTCValue,vantorPointsUSDValue,termsAgreedAt,termsVersion,isRatingAvailable,"
              "followNetwork,followVantorReward,notifyRewardFollowNetwork,notifyRewardFollowVantorReward");
}

TEST_F(UserRewardConfigTest, FormattedMultiplier) {
    struct Case {
        float value;
        const char* text;
    };
    // 1.0625 is exact in binary, so it is a true tie and must go up to "1.063". 0.0004 and 0.0005
    // lie on either side of the step between "0" and "0.001", and 123456.7 uses all seven digits
    // without rounding.
    const Case cases[] = {{1.0f, "1"},       {1.25f, "1.25"}, {1.5f, "1.5"},     {2.0f, "2"},     {0.1f, "0.1"},
                          {1.0625f, "1.063"}, {3.14159f, "3.142"}, {0.0004f, "0"}, {0.0005f, "0.001"},
                          {-1.5f, "-1.5"},  {123456.7f, "123456.7"}, {0.0f, "0"}};
    for (const auto& c : cases) EXPECT_EQ(UserRewardConfig::GetFormattedMultiplier(c.value), c.text) << c.value;
}

TEST_F(UserRewardConfigTest, MutateReplacesOnlyTheQuests) {
    SignIn();
    auto config = Read(FullReply());
    auto changed = config->Mutate(QuestConfig::Empty());
    EXPECT_EQ(changed->QuestConfig, QuestConfig::Empty());
    // The untouched parts must match, with streak and profile compared as pointers, so they are
    // shared rather than rebuilt. The last check shows that the original kept its own quests.
    EXPECT_EQ(changed->VantorPoints, config->VantorPoints);
    EXPECT_EQ(changed->StreakConfig, config->StreakConfig);
    EXPECT_EQ(changed->Profile, config->Profile);
    EXPECT_EQ(config->QuestConfig->Quests.size(), 1u);
}

TEST_F(UserRewardConfigTest, TextForm) {
    auto text = Read(FullReply())->ToString();
    // rfind with position 0 can match only at the start, so this tests the beginning of the text,
    // including the capitalised "False".
    EXPECT_EQ(text.rfind("PartyPower: 3, NextReward: 120, MaxPartyPower: 5, HasEarnedMaxLoyaltyPoints: False, ", 0), 0u);
    EXPECT_NE(text.find("Multiplier: 1.5, "), std::string::npos);
    // The field is a double, yet a whole number of this size must appear in full, without an
    // exponent or a point.
    EXPECT_NE(text.find("TermsAgreedAt: 1700000000000, "), std::string::npos);
    EXPECT_EQ(text.find("CreatorPoints"), std::string::npos);
    // The label ", AdUnits: " is 11 characters long. The stub returned no ad units, so the text
    // must end right after it.
    EXPECT_EQ(text.substr(text.size() - 11), ", AdUnits: ");
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
