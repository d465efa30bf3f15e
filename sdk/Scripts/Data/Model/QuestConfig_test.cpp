/*
 * Tests how quest configurations are read from a reply, compared, checked for a reset and copied
 * with changes. The helpers build a full reply so that a test can vary one part of it, and the
 * resulting objects are then inspected through their shared handles. The fixture supplies a fixed
 * clock and the list of captured error lines, so reset times and log text are compared exactly.
 */
#include "sdk/Scripts/Data/Model/QuestConfig.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

// Carries the full set of quest keys, so a test that wants a missing key must erase it. The
// required progress stays at 3, whatever progress is passed.
Json Quest(const char* id, int progress) {
    return Json{{"claimed", false}, {"description", "d"}, {"id", id}, {"requiredProgress", 3},
                {"rewardAmount", 10}, {"progress", progress}, {"rewardType", "PLAYER_POINTS"}};
}

// The timer is a Json value rather than a number so that tests can also send text or null. The
// default of 60000 ms puts the reset one minute after the fixed clock.
Json Reply(Json quests, Json resetTimerMs = 60000) {
    return Json{{"questConfig", {{"resetTimerMs", resetTimerMs}, {"quests", std::move(quests)}}}};
}

class QuestConfigTest : public RecordTest {};

TEST_F(QuestConfigTest, ReadsQuestsInReplyOrder) {
    auto config = QuestConfig::From(Reply(Json::array({Quest("a", 1), Quest("b", 2)})));
    ASSERT_EQ(config->Quests.size(), 2u);
    EXPECT_EQ(config->Quests[0]->QuestId(), "a");
    EXPECT_EQ(config->Quests[1]->QuestId(), "b");
    EXPECT_EQ(config->_resetTimerMs, 60000);
    EXPECT_EQ(config->NextResetTimeUtc, now + std::chrono::minutes(1));
    EXPECT_FALSE(config->IsEmpty());
    int count = 0;
    // Range iteration has to reach both quests: 1 + 2 = 3.
    for (const auto& quest : *config) count += quest->Progress();
    EXPECT_EQ(count, 3);
}

TEST_F(QuestConfigTest, ResetTimer) {
    // A negative timer is raised to zero, so the reset time is never before the moment of reading;
    // null counts as zero too, while numeric text is converted.
    EXPECT_EQ(QuestConfig::From(Reply(Json::array(), -5000))->NextResetTimeUtc, now);
    EXPECT_EQ(QuestConfig::From(Reply(Json::array(), "60000"))->NextResetTimeUtc, now + std::chrono::minutes(1));
    EXPECT_EQ(QuestConfig::From(Reply(Json::array(), nullptr))->NextResetTimeUtc, now);
    // an absurd timer stays within the clock's range
    EXPECT_GT(QuestConfig::From(Reply(Json::array(), INT64_MAX))->NextResetTimeUtc, now);
}

// Separates the two outcomes of bad input. A null block or an unusable quest list yields the
// shared empty configuration, while a missing questConfig key, a block of another type or a
// non-dictionary quest raises.
TEST_F(QuestConfigTest, DegradesToEmptyWhereItCan) {
    auto failure = FailureOf([] { QuestConfig::From(Json{{"other", 1}}); });
    EXPECT_EQ(failure.type, kArgument);
    EXPECT_EQ(failure.message, "expected questConfig key in urcData");

    EXPECT_EQ(QuestConfig::From(Json{{"questConfig", nullptr}}), QuestConfig::Empty());
    EXPECT_TRUE(errors.empty()); // nobody signed in
    // The null block is reported only while a player is signed in, so the same call now adds a
    // line.
    RecordHooks::IsUserDataManagerSignedIn = [] { return true; };
    EXPECT_EQ(QuestConfig::From(Json{{"questConfig", nullptr}}), QuestConfig::Empty());
    EXPECT_EQ(errors, (std::vector<std::string>{"QuestConfig::From: questConfigData is null"}));

    errors.clear();
    EXPECT_EQ(QuestConfig::From(Reply("not a list")), QuestConfig::Empty());
    EXPECT_EQ(QuestConfig::From(Json{{"questConfig", {{"resetTimerMs", 1}}}}), QuestConfig::Empty());
    // Two identical lines are expected, one for the text in place of a list and one for the absent
    // list.
    EXPECT_EQ(errors, (std::vector<std::string>(2, "QuestConfig::From: rawQuestList is null")));

    EXPECT_EQ(FailureOf([] { QuestConfig::From(Json{{"questConfig", "x"}}); }).type, kInvalidCast);
    EXPECT_EQ(FailureOf([] { QuestConfig::From(Reply(Json::array({1}))); }).type, kInvalidCast);
    EXPECT_TRUE(QuestConfig::Empty()->IsEmpty());
}

// Missing keys are reported but do not stop the read. The configuration's own line comes before
// the line of the quest inside it.
TEST_F(QuestConfigTest, MissingKeysLoggedInStagingBuilds) {
    UseStagingBuild();
    Json quest = Quest("a", 1);
    quest.erase("description");
    QuestConfig::From(Json{{"questConfig", {{"quests", Json::array({quest})}}}});
    EXPECT_EQ(errors, (std::vector<std::string>{"QuestConfig::From; missing keys are resetTimerMs",
                                                "QuestConfig::From; missing keys are description"}));
}

TEST_F(QuestConfigTest, AreQuestsEqual) {
    auto list = [](Json quests) { return QuestConfig::From(Reply(std::move(quests))); };
    auto ab = list(Json::array({Quest("a", 1), Quest("b", 2)}));
    EXPECT_TRUE(QuestConfig::AreQuestsEqual(ab, ab));
    EXPECT_TRUE(QuestConfig::AreQuestsEqual(ab, list(Json::array({Quest("a", 1), Quest("b", 2)}))));
    // Only the progress of the second quest differs, 3 against 2, and that is enough to make the
    // lists unequal.
    EXPECT_FALSE(QuestConfig::AreQuestsEqual(ab, list(Json::array({Quest("a", 1), Quest("b", 3)}))));
    // The same quests in another order do not count as equal.
    EXPECT_FALSE(QuestConfig::AreQuestsEqual(ab, list(Json::array({Quest("b", 2), Quest("a", 1)}))));
    EXPECT_FALSE(QuestConfig::AreQuestsEqual(ab, list(Json::array({Quest("a", 1)}))));
    EXPECT_TRUE(QuestConfig::AreQuestsEqual(list(Json::array()), list(Json::array())));
    EXPECT_FALSE(QuestConfig::AreQuestsEqual(ab, nullptr));
    EXPECT_FALSE(QuestConfig::AreQuestsEqual(nullptr, ab));
}

TEST_F(QuestConfigTest, HaveQuestsReset) {
    auto previous = QuestConfig::From(Reply(Json::array(), 1000));
    auto updated = QuestConfig::From(Reply(Json::array(), 86400000));
    EXPECT_TRUE(QuestConfig::HaveQuestsReset(updated, previous));
    // The arguments are ordered, updated first. Swapped, the reset time goes from 24 hours ahead
    // back to one second ahead, which is no reset while that second has not passed.
    EXPECT_FALSE(QuestConfig::HaveQuestsReset(previous, updated));
    now += std::chrono::hours(1); // the previous reset time has passed
    EXPECT_TRUE(QuestConfig::HaveQuestsReset(previous, previous));
}

TEST_F(QuestConfigTest, MutateSharesTheQuestsAndKeepsTheTimer) {
    auto config = QuestConfig::From(Reply(Json::array({Quest("a", 1)})));
    // Changing a quest gives a new object: the copy shows progress 3 while the original stays at
    // 1.
    auto changed = config->Mutate({config->Quests[0]->Mutate(false, 3)});
    EXPECT_EQ(changed->NextResetTimeUtc, config->NextResetTimeUtc);
    EXPECT_EQ(changed->_resetTimerMs, config->_resetTimerMs);
    EXPECT_EQ(changed->Quests[0]->Progress(), 3);
    EXPECT_EQ(config->Quests[0]->Progress(), 1);
    // a claim marks the shared quest in every configuration that holds it
    auto same = config->Mutate(config->Quests);
    // Passing the existing list on copies only the handles, so both configurations point at the
    // same quest.
    same->Quests[0]->MarkClaimed();
    EXPECT_TRUE(config->Quests[0]->Claimed());
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
