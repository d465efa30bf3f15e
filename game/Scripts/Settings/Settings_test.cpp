/*
 * Loads each settings asset from JSON written by the test and checks both outcomes: good files
 * give their values and defaults, bad ones give a null pointer and a logged exception. A failed
 * load does not throw into the test, so the failure cases look in the log for the reason. The
 * cases run through Read, which gives each one its own resource and a cleared log.
 */
#include "engine/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Gameplay/LevelHandle/Level.h"
#include "game/Scripts/Gameplay/Pool/PoolerScriptable.h"
#include "game/Scripts/Settings/BonusMatchesSettings.h"
#include "game/Scripts/Settings/DebugSettings.h"
#include "game/Scripts/Settings/KVGameSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessary::Scripts::Settings;
using engine::LogType;
using engine::Resources;

class SettingsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    template <class T>
    T* Read(const std::string& json) {
        // A new number for each call, so no case loads the resource of an earlier one.
        const std::string path = "Settings/Case" + std::to_string(++_count);
        fx.WriteResource(path + ".json", json);
        // Cleared just before the load, so a HasLine check after it sees only what was logged from
        // this load on.
        fx.ClearLines();
        return Resources::Load<T>(path);
    }
    int _count = 0;
};

// The cases below pin it between 101 and 200: a table up to 100 is refused at 101, one up to 200
// loads.
constexpr int kLargest = Tessary::Scripts::LevelHandle::Level::kLargestBoardCells;

TEST_F(SettingsTest, TheBonusTableMustCoverEveryGroupSizeAndHoldANoBonusRow) {
    // Sizes 1 to 4 form no bonus, and 6 lies in both the second and third rows to show that order
    // decides.
    auto* table = Read<BonusMatchesSettings>(R"({"BonusMatches": [
        {"minMatches": 1, "maxMatches": 4, "bonusNum": 0},
        {"minMatches": 5, "maxMatches": 6, "bonusNum": 1, "prefab": "Blocks/Rocket"},
        {"minMatches": 6, "maxMatches": 9, "bonusNum": 2, "prefab": "Blocks/Bomb"},
        {"minMatches": 10, "maxMatches": 200, "bonusNum": 3, "prefab": "Blocks/Pinwheel"}]})");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->FindBonusNum(1), 0);
    EXPECT_EQ(table->FindBonusNum(6), 1); // the first covering row wins
    EXPECT_EQ(table->FindBonusNum(kLargest), 3);
    // Validate starts at 1, so a table may leave 0 uncovered.
    EXPECT_EQ(table->FindBonusNum(0), std::nullopt);
    EXPECT_EQ(table->NoBonusRow()->maxMatches, 4);
    EXPECT_EQ(table->BonusMatches[1].prefab.name(), "Blocks/Rocket");

    struct Case {
        const char* json;
        std::string error;
    };
    // The missing bonus-0 row is looked for before the sizes, so the empty table is reported for
    // that and not for size 1. The first table has a gap at 5, between the ranges 1 to 4 and 6 to
    // 500.
    for (const Case& c :
         {Case{R"({"BonusMatches": [{"minMatches": 1, "maxMatches": 4, "bonusNum": 0},
                                    {"minMatches": 6, "maxMatches": 500, "bonusNum": 1}]})",
               "BonusMatchesSettings: no row covers a group of 5 (rows must cover every size from 1 to " +
                   std::to_string(kLargest) + ")."},
          Case{R"({"BonusMatches": [{"minMatches": 2, "maxMatches": 500, "bonusNum": 0}]})",
               "BonusMatchesSettings: no row covers a group of 1"},
          Case{R"({"BonusMatches": [{"minMatches": 1, "maxMatches": 100, "bonusNum": 0}]})",
               "BonusMatchesSettings: no row covers a group of 101"},
          Case{R"({"BonusMatches": [{"minMatches": 1, "maxMatches": 500, "bonusNum": 1}]})",
               "BonusMatchesSettings: no row has bonus number 0"},
          Case{R"({"BonusMatches": []})", "BonusMatchesSettings: no row has bonus number 0"}}) {
        EXPECT_EQ(Read<BonusMatchesSettings>(c.json), nullptr) << c.json;
        EXPECT_TRUE(fx.HasLine(LogType::Exception, c.error)) << c.error;
    }
}

TEST_F(SettingsTest, TheFallCurveMustBePositiveOverTheFallTimes) {
    // The out-tangent 12 is the straight slope from 8 to 20 over one second. mapType 2 is the
    // highest value accepted.
    auto* settings = Read<KVGameSettings>(R"({"failAttempts": 3, "coinsReward": 20, "mapType": 2,
        "fallingCurve": {"keys": [{"time": 0, "value": 8, "inTangent": 12, "outTangent": 12},
                                  {"time": 1, "value": 20}]}})");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->failAttempts, 3);
    EXPECT_EQ(settings->coinsReward, 20);
    // afterLevel is not in the JSON and keeps its default.
    EXPECT_EQ(settings->afterLevel, 1);
    EXPECT_EQ(settings->mapType, MapTypes::GridLevels);
    EXPECT_FLOAT_EQ(settings->fallingCurve.Evaluate(0), 8);
    EXPECT_FLOAT_EQ(settings->fallingCurve.Evaluate(5), 20); // held after its last key
    // Fields by name, as the counters read them: of the asked type only.
    EXPECT_EQ(settings->GetAttribute<int>("coinsReward"), 20);
    EXPECT_EQ(settings->GetAttribute<int>("afterLevel"), 1);
    EXPECT_EQ(settings->GetAttribute<bool>("goMap"), false);
    // A bool setting asked for as an int gives none, not 0.
    EXPECT_EQ(settings->GetAttribute<int>("goMap"), std::nullopt);
    EXPECT_EQ(settings->GetAttribute<bool>("coinsReward"), std::nullopt);
    EXPECT_EQ(settings->GetAttribute<int>("noSuchField"), std::nullopt);

    // Repeating a positive span is fine too.
    EXPECT_NE(Read<KVGameSettings>(R"({"fallingCurve": {"postWrapMode": "Loop",
        "keys": [{"time": 0, "value": 4}, {"time": 0.5, "value": 6}]}})"), nullptr);
    // A wrap mode that is no name, or a number past an int's range (4294967298 is not PingPong), is refused.
    for (const char* mode : {"true", "4294967298", "1.5"}) {
        // 4294967298 is 2^32 + 2, which cut to 32 bits would pass for 2. The message comes from
        // reading the curve, before its values are checked.
        const std::string json = std::string(R"({"fallingCurve": {"postWrapMode": )") + mode +
                                 R"(, "keys": [{"time": 0, "value": 4}]}})";
        EXPECT_EQ(Read<KVGameSettings>(json.c_str()), nullptr) << json;
        EXPECT_TRUE(fx.HasLine(LogType::Exception, "a curve whose wrap modes are Clamp, Loop or PingPong")) << json;
    }

    // Each curve drops to zero or below somewhere, or has no keys. For the one with tangents -40
    // and 40, a cubic Hermite curve through its keys is at 1 - 10 = -9 halfway.
    for (const char* json : {
             R"({})", // the built-in curve is 0 everywhere
             R"({"fallingCurve": {"keys": []}})",
             R"({"fallingCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}})",
             R"({"fallingCurve": {"keys": [{"time": 0, "value": 10}, {"time": 2, "value": -1}]}})",
             // Positive keys whose tangents swing the curve below zero between them.
             R"({"fallingCurve": {"keys": [{"time": 0, "value": 1, "outTangent": -40},
                                           {"time": 1, "value": 1, "inTangent": 40}]}})",
             // Starting after 0: the first times read the first key, which must be positive as well.
             R"({"fallingCurve": {"keys": [{"time": 0.5, "value": -2}, {"time": 1, "value": 3}]}})"}) {
        EXPECT_EQ(Read<KVGameSettings>(json), nullptr) << json;
        EXPECT_TRUE(fx.HasLine(LogType::Exception, "KVGameSettings: the fall curve must be positive over the fall times"))
            << json;
    }
    // The curve is a good one here, so mapType alone is at fault.
    EXPECT_EQ(Read<KVGameSettings>(R"({"mapType": 4, "fallingCurve": {"keys": [{"time": 0, "value": 1}]}})"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "\"mapType\" must be 0 (NoMap), 1 (ScrollingsMap) or 2 (GridLevels)"));
}

TEST_F(SettingsTest, DeveloperAndPoolSettingsReadTheirFields) {
    // TimeScaleUI and Lose are left out and must keep their defaults; 119 is the engine's code for
    // W.
    auto* debug = Read<DebugSettings>(R"({"TimeScaleItems": 2.5, "AI": true, "enableShortcuts": false, "Win": 119})");
    ASSERT_NE(debug, nullptr);
    EXPECT_FLOAT_EQ(debug->TimeScaleUI, 1);
    EXPECT_FLOAT_EQ(debug->TimeScaleItems, 2.5f);
    EXPECT_TRUE(debug->AI);
    EXPECT_FALSE(debug->enableShortcuts);
    EXPECT_EQ(debug->Win, engine::KeyCode::W);
    EXPECT_EQ(debug->Lose, engine::KeyCode::None);
    // Shortcuts are off unless the asset switches them on.
    EXPECT_FALSE(Read<DebugSettings>("{}")->enableShortcuts);
    EXPECT_TRUE(Read<DebugSettings>(R"({"enableShortcuts": true})")->enableShortcuts);

    using Tessary::Scripts::Pool::PoolerScriptable;
    auto* pool = Read<PoolerScriptable>(R"({"itemsToPool": [
        {"objectToPool": "Blocks/Item", "poolName": "Items", "amountToPool": 150, "shouldExpand": true}]})");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->itemsToPool.size(), 1u);
    EXPECT_EQ(pool->itemsToPool[0].objectToPool.name(), "Blocks/Item");
    EXPECT_EQ(pool->itemsToPool[0].amountToPool, 150);
    EXPECT_TRUE(pool->itemsToPool[0].shouldExpand);
    EXPECT_EQ(Read<PoolerScriptable>(R"({"itemsToPool": [{"objectToPool": "Blocks/Item", "amountToPool": -1}]})"), nullptr);
    // The number in the message is the entry's place in the list, counted from 0.
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "PoolerScriptable entry 0: \"amountToPool\" must be 0 or more."));
    // An amount without a template is refused, since the entry then has nothing to copy.
    EXPECT_EQ(Read<PoolerScriptable>(R"({"itemsToPool": [{"amountToPool": 3}]})"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "\"objectToPool\" must be a template's resource path."));
}

} // namespace
