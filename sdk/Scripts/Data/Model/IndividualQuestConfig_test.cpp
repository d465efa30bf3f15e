/*
 * Checks how a quest is read from JSON, how bad values fail or fall back, and how claim state and
 * progress decide what the quest offers. Most tests start from the valid QuestData record and
 * change a few keys, so a different outcome can be traced to those keys. The fixture replaces the
 * two bundle id hooks with fixed rules, and the errors list shows which fallbacks are logged.
 */
#include "sdk/Scripts/Data/Model/IndividualQuestConfig.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

using Quest = IndividualQuestConfig;

// A complete, unclaimed quest at progress 1 of 3. Each call parses a fresh object, so a test can
// edit its copy without affecting another.
Json QuestData() {
    return Json::parse(R"({"claimed": false, "description": "Play 3 levels", "id": "q1", "requiredProgress": 3,
                           "rewardAmount": 50, "progress": 1, "rewardType": "PLAYER_POINTS",
                           "questType": "PLAY_ANY_GAME"})");
}

class IndividualQuestConfigTest : public RecordTest {
protected:
    // The base setup runs first so that it cannot overwrite the two hooks set here. The known
    // check is case-sensitive and the self check is not, which lets a test tell apart the order in
    // which the parser asks them.
    void SetUp() override {
        RecordTest::SetUp();
        RecordHooks::IsKnownBundleId = [](const std::string& id) { return id == "com.maker.other" || id == "com.maker.self"; };
        RecordHooks::IsSelfBundleId = [](const std::string& id) { return rt::EqualsIgnoreCase(id, "com.maker.self"); };
    }
};

TEST_F(IndividualQuestConfigTest, ReadsEveryKey) {
    auto quest = Quest::From(QuestData());
    EXPECT_FALSE(quest->Claimed());
    EXPECT_EQ(quest->Description(), "Play 3 levels");
    EXPECT_EQ(quest->QuestId(), "q1");
    EXPECT_EQ(quest->RequiredProgress(), 3);
    EXPECT_EQ(quest->RewardAmount(), 50);
    EXPECT_EQ(quest->Progress(), 1);
    EXPECT_EQ(quest->Reward(), Quest::RewardType::PlayerPoints);
    EXPECT_EQ(quest->Type(), Quest::QuestType::PlayAnyGame);
    // The key is absent from the data, yet the value is an empty string and not null, because a
    // questType is present and the parser then fills all three parameters.
    EXPECT_EQ(quest->TypeSpecificParameters().BundleId, "");
    EXPECT_FALSE(quest->CanBeClaimed());
    EXPECT_TRUE(quest->WillEnterGame());
    EXPECT_TRUE(errors.empty());
}

// Covers the lenient reads first, where the quest still loads, and then single broken keys that
// make From throw.
TEST_F(IndividualQuestConfigTest, MissingAndOddValues) {
    auto data = QuestData();
    data.erase("claimed");
    data.erase("description");
    data.erase("questType");
    data["requiredProgress"] = "2";
    data["progress"] = 4294967298LL; // only the low 32 bits are kept
    auto quest = Quest::From(data);
    EXPECT_FALSE(quest->Claimed());
    EXPECT_EQ(quest->Description(), std::nullopt);
    EXPECT_EQ(quest->RequiredProgress(), 2);
    // 4294967298 is 2^32 + 2, so narrowing leaves 2. That meets the requirement of 2, which is why
    // the quest can be claimed below.
    EXPECT_EQ(quest->Progress(), 2);
    EXPECT_EQ(quest->Type(), Quest::QuestType::PlayAnyGame);
    EXPECT_EQ(quest->TypeSpecificParameters(), Quest::QuestParameters{});
    EXPECT_TRUE(quest->CanBeClaimed());

    struct Case {
        const char* key;
        Json value; // null: the key is removed
        const char* failure;
    };
    // Progress is the strict field: a float, numeric text and a missing key all fail, the last
    // with a different exception. The other rows show a missing reward type, a number as id, text
    // that is no boolean and an object as amount.
    const Case cases[] = {
        {"progress", 3.0, kInvalidCast},  {"progress", nullptr, kNullReference}, {"progress", "3", kInvalidCast},
        {"rewardType", nullptr, kArgument}, {"id", 7, kInvalidCast},             {"claimed", "maybe", kFormat},
        {"rewardAmount", Json::object(), kInvalidCast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        auto broken = QuestData();
        // A null in the table means that the key is missing, so these rows do not test an explicit
        // JSON null.
        if (c.value.is_null()) broken.erase(c.key); else broken[c.key] = c.value;
        EXPECT_EQ(FailureOf([&] { Quest::From(broken); }).type, c.failure);
    }
    auto noReward = QuestData();
    noReward.erase("rewardType");
    EXPECT_EQ(FailureOf([&] { Quest::From(noReward); }).message, "expected rewardType key");
}

TEST_F(IndividualQuestConfigTest, RewardTypesMatchExactly) {
    struct Case {
        const char* text;
        Quest::RewardType type;
    };
    // The lowercase last row shows that an unlisted spelling becomes Unknown instead of failing.
    const Case cases[] = {{"PLAYER_POINTS", Quest::RewardType::PlayerPoints},
                          {"STREAK_POINTS", Quest::RewardType::StreakPoints},
                          {"STREAK_TOKENS", Quest::RewardType::StreakTokens},
                          {"KEEP_STREAK", Quest::RewardType::KeepStreak},
                          {"keep_streak", Quest::RewardType::Unknown}};
    for (const auto& c : cases) {
        auto data = QuestData();
        data["rewardType"] = c.text;
        EXPECT_EQ(Quest::From(data)->Reward(), c.type) << c.text;
    }
}

// A quest type that cannot be used must not lose the quest: From still returns it as PlayAnyGame,
// and the error column tells which fallbacks are logged. The uppercase self id fails the
// case-sensitive known check before the self check could accept it. The numeric url counts as
// empty, so it gives the same error as a missing one.
TEST_F(IndividualQuestConfigTest, QuestTypesFallBackToPlayAnyGame) {
    struct Case {
        Json fields;
        Quest::QuestType type;
        const char* error; // nullptr: no error line
    };
    const Case cases[] = {
        {{{"questType", "LAUNCH_GAME"}, {"bundleId", "com.maker.other"}, {"landingUrl", "https://x"}},
         Quest::QuestType::LaunchGame, nullptr},
        {{{"questType", "LAUNCH_GAME"}, {"bundleId", "COM.MAKER.SELF"}, {"landingUrl", "https://x"}},
         Quest::QuestType::PlayAnyGame, "invalid bundle id in quest config (unrecognized): 'COM.MAKER.SELF'"},
        {{{"questType", "LAUNCH_GAME"}, {"bundleId", "com.maker.self"}, {"landingUrl", "https://x"}},
         Quest::QuestType::PlayAnyGame, nullptr},
        {{{"questType", "LAUNCH_GAME"}, {"bundleId", "com.stranger"}, {"landingUrl", "https://x"}},
         Quest::QuestType::PlayAnyGame, "invalid bundle id in quest config (unrecognized): 'com.stranger'"},
        {{{"questType", "LAUNCH_GAME"}, {"bundleId", "com.maker.other"}},
         Quest::QuestType::PlayAnyGame, "missing landing url in quest config for 'com.maker.other'"},
        {{{"questType", "LAUNCH_URL"}, {"url", "https://page"}}, Quest::QuestType::LaunchUrl, nullptr},
        {{{"questType", "LAUNCH_URL"}, {"url", 5}}, Quest::QuestType::PlayAnyGame, "missing url in quest config"},
        {{{"questType", "WATCH_AD"}}, Quest::QuestType::PlayAnyGame, "unrecognized questType: WATCH_AD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        // The error list lasts for the whole test, so without this a row would also see the lines
        // of earlier rows.
        errors.clear();
        auto data = QuestData();
        // The update overwrites questType and adds the other fields, leaving the remaining keys
        // valid.
        data.update(c.fields);
        EXPECT_EQ(Quest::From(data)->Type(), c.type);
        if (c.error) {
            // Comparing the whole list also proves that a fallback logs exactly one line.
            EXPECT_EQ(errors, (std::vector<std::string>{c.error}));
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
}

TEST_F(IndividualQuestConfigTest, EqualityIgnoresDescriptionAndParameters) {
    auto a = Quest::From(QuestData());
    auto data = QuestData();
    data["description"] = "other words";
    data["questType"] = "LAUNCH_URL";
    data["url"] = "https://page";
    // Built from the same data as a, but as a separate object, so Equals at the end has to compare
    // values and cannot stop at the pointer test.
    auto differentText = Quest::From(QuestData());
    // Only the description changes here, so equality proves that it is left out of the comparison.
    EXPECT_TRUE(*a == *Quest::From([] { auto d = QuestData(); d["description"] = "x"; return d; }()));
    EXPECT_FALSE(*a == *Quest::From(data)); // the quest type differs
    // Progress moves from 1 to 2 with all else kept, and that alone makes the quests differ.
    EXPECT_FALSE(*a == *a->Mutate(false, 2));
    EXPECT_TRUE(Quest::Equals(nullptr, nullptr));
    EXPECT_FALSE(Quest::Equals(a, nullptr));
    EXPECT_TRUE(Quest::Equals(a, differentText));
}

// Follows a quest through its states: at 3 of 3 unclaimed it can be claimed and does not enter the
// game, and once claimed the two answers swap.
TEST_F(IndividualQuestConfigTest, ClaimAndMutate) {
    auto quest = Quest::From(QuestData());
    auto done = quest->Mutate(false, 3);
    EXPECT_EQ(done->Description(), "Play 3 levels");
    EXPECT_TRUE(done->CanBeClaimed());
    EXPECT_FALSE(done->WillEnterGame());
    done->MarkClaimed();
    EXPECT_TRUE(done->Claimed());
    EXPECT_FALSE(done->CanBeClaimed());
    EXPECT_TRUE(done->WillEnterGame());
    // Claiming the copy must leave the quest it came from unclaimed.
    EXPECT_FALSE(quest->Claimed());

    auto created = Quest::Create("q9", 0, 1, "d", false, Quest::RewardType::StreakTokens, 2, Quest::QuestType::LaunchUrl);
    // Create stores the default parameters untouched, so Url is null here, whereas From gives an
    // empty string for a typed quest without a url.
    EXPECT_EQ(created->TypeSpecificParameters().Url, std::nullopt);
    // Progress 0 of 1 would enter the game for PlayAnyGame; the LaunchUrl type alone makes this
    // false.
    EXPECT_FALSE(created->WillEnterGame());
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
