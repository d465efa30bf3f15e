/*
 * Checks how JSON level records become Level objects, which records are refused, and how two small
 * helpers behave on their own. The level tests write a record as a resource, load it back through
 * the engine's resource loader, then read the resulting object or the log lines left behind. A
 * refused record gives a null level and an exception line, while a goal whose kind can't be found
 * costs only that goal and an error line. The cell-record and settings-parsing tests at the end
 * work on plain values and need no booted engine.
 */
#include "game/Scripts/Gameplay/LevelHandle/Level.h"

#include "engine/Resources.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/TSVParseObject.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessary::Scripts::LevelHandle;
using engine::LogType;
using engine::Resources;

// GoogleTest builds a fresh fixture for each test, so the numbering of written levels restarts at
// 1 every time.
class LevelTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // Returns null when the record is refused. The counter goes up before the write, so the file
    // and the load use the same number: the first call writes Levels/Level_1.json and loads
    // Levels/Level_1, the path without its extension. Later calls in the same test get new paths
    // and never overwrite an earlier record.
    Level* Read(const std::string& json) {
        fx.WriteResource("Levels/Level_" + std::to_string(++_count) + ".json", json);
        return Resources::Load<Level>(Level::PathFor(_count));
    }
    int _count = 0;
};

TEST_F(LevelTest, ALevelRecordReadsItsFieldsByTheirNames) {
    // The goal's kind has to exist before the level is read, because a level whose target path
    // finds nothing drops that goal.
    fx.WriteResource("Targets/Red.json", R"({"action": 2, "countFromField": false,
        "targetSprites": [{"icon": "item_red", "uiSprite": true, "count": 0}], "prefab": "Prefabs/Target"})");
    Level* level = Read(R"({"num": 7, "moves": 25, "colorsMin": 1, "colors": 5, "size": {"x": 2, "y": 1},
        "stars": [500, 900, 1400], "fillBoard": true,
        "targets": [{"index": 0, "target": "Targets/Red", "count": {"values": [15]}}],
        "Blocks": [{"type": 1}, {"type": 2, "block": "Blocks/Item", "color": 3, "rotate": true, "layer": 2,
                    "overlapBlockObject": "Blocks/GlassSquare", "size": [1, 1], "secondClick": 1}],
        "simulationAggregate": [{"id": 1, "score": 4000, "stars": 3, "level": 7, "colors": 5, "moves": 25,
                                 "fail": false, "winChance": 80}]})");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Level::PathFor(7), "Levels/Level_7");
    // The number comes from the record, not from the path: this level was loaded as Level_1.
    EXPECT_EQ(level->num, 7);
    EXPECT_EQ(level->moves, 25);
    EXPECT_EQ(level->colorsMin, 1);
    EXPECT_EQ(level->colors, 5);
    EXPECT_EQ(level->size, engine::Vector2Int(2, 1));
    EXPECT_EQ(level->stars.values, (std::vector<int>{500, 900, 1400}));
    EXPECT_TRUE(level->fillBoard);
    ASSERT_EQ(level->targets.size(), 1u);
    ASSERT_TRUE(level->targets[0].target);
    EXPECT_EQ(level->targets[0].count.values, std::vector<int>{15});
    EXPECT_EQ(level->targets[0].target->targetSprites[0].icon.Get(), engine::SpriteCatalog::Get("item_red"));
    EXPECT_EQ(level->targets[0].target->prefab.name(), "Prefabs/Target");
    // Cell records run along x, so on this 2 × 1 board the second record is the cell at x 1, y 0.
    const LevelBlock& placed = level->GetBlock(1, 0);
    EXPECT_EQ(placed.type, BlocksTypes::Item);
    EXPECT_EQ(placed.block.name(), "Blocks/Item");
    EXPECT_EQ(placed.color, 3);
    EXPECT_TRUE(placed.rotate);
    EXPECT_EQ(placed.layer, 2);
    EXPECT_EQ(placed.overlapBlockObject.name(), "Blocks/GlassSquare");
    EXPECT_EQ(placed.secondClick, EditorIconTypes::Layered);
    EXPECT_EQ(level->GetBlock(0, 0).type, BlocksTypes::Square);
    ASSERT_EQ(level->simulationAggregate.size(), 1u);
    EXPECT_EQ(level->simulationAggregate[0].winChance, 80);
}

TEST_F(LevelTest, StarsAreEarnedAtEachThresholdAndAMissingListGetsTheDefaults) {
    Level* level = Read(R"({"size": {"x": 1, "y": 1}, "Blocks": [{"type": 1}]})");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->stars.values, (std::vector<int>{100, 200, 300}));
    // An empty list counts as a missing one. The size is also accepted here as a pair instead of
    // an object with x and y.
    EXPECT_EQ(Read(R"({"size": [1, 1], "stars": [], "Blocks": [{"type": 1}]})")->stars.values,
              (std::vector<int>{100, 200, 300}));
    struct Case {
        int score, stars;
    };
    // Reaching a threshold exactly earns its star: with 100, 200, 300, a score of 99 earns none
    // and 100 earns one. Scores past the last threshold stay at three.
    for (const Case& c : {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{199, 1}, Case{200, 2}, Case{300, 3}, Case{5000, 3}})
        EXPECT_EQ(level->stars.GetEarnedStars(c.score), c.stars) << c.score;
}

// What the board, the bonus table and the colours support, and nothing else, loads.
TEST_F(LevelTest, ABoardWhoseCellsDoNotMatchItsSizeDoesNotLoad) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The size cases carry no cell records yet expect the size message, so the size is judged
    // first. The colour range excludes its upper end, which is why 3 to 3 is refused as empty. An
    // explicit 0 for moves is refused, though a record without moves loads. Wrapping would hide
    // the oversized numbers: 4294967297 would become 1 and match the single cell, and -4294967096
    // would become a plausible 200.
    for (const Case& c : {
             Case{R"({"num": 3, "size": {"x": 2, "y": 2}, "Blocks": [{"type": 1}, {"type": 1}, {"type": 1}]})",
                  "Level 3: 3 cell records for a 2 × 2 board (4 expected)."},
             Case{R"({"num": 4, "size": {"x": 0, "y": 5}})", "Level 4: the board must be from 1 × 1 to 12 × 12, not 0 × 5."},
             Case{R"({"num": 4, "size": {"x": 2000, "y": 2000}})",
                  "Level 4: the board must be from 1 × 1 to 12 × 12, not 2000 × 2000."},
             Case{R"({"num": 4, "size": {"x": 13, "y": 1}})", "Level 4: the board must be from 1 × 1 to 12 × 12, not 13 × 1."},
             Case{R"({"num": 4, "size": [2, 2]})", "Level 4: the record has no cell records (\"Blocks\")."},
             Case{R"({"num": 3, "moves": -1, "size": [1, 1], "Blocks": [{"type": 1}]})",
                  "Level 3: moves must be from 1 to 999, not -1."},
             Case{R"({"num": 3, "moves": 0, "size": [1, 1], "Blocks": [{"type": 1}]})",
                  "Level 3: moves must be from 1 to 999, not 0."},
             Case{R"({"num": 3, "colors": 1000, "size": [1, 1], "Blocks": [{"type": 1}]})",
                  "Level 3: the colours must be a range within 0 to 6, not 0 to 1000."},
             Case{R"({"num": 3, "colorsMin": 3, "colors": 3, "size": [1, 1], "Blocks": [{"type": 1}]})",
                  "Level 3: the colours must be a range within 0 to 6, not 3 to 3."},
             Case{R"({"num": 3, "colorsMin": -1, "colors": 3, "size": [1, 1], "Blocks": [{"type": 1}]})",
                  "Level 3: the colours must be a range within 0 to 6, not -1 to 3."},
             Case{R"({"num": 5, "moves": "ten"})", "Level: \"moves\" must be a whole number."},
             // Whole numbers past an int's range are refused, not wrapped (4294967306 would be 10).
             Case{R"({"num": 7, "moves": 4294967306})", "Level: \"moves\" must be a whole number."},
             Case{R"({"num": 8, "size": [4294967297, 1], "Blocks": [{"type": 1}]})",
                  "Level: \"size\" must be two whole numbers."},
             Case{R"({"num": 9, "size": [1, 1], "stars": [100, -4294967096], "Blocks": [{"type": 1}]})",
                  "Level: \"stars\" must be a list of whole numbers."},
             Case{R"({"num": 6, "size": [1, 1], "Blocks": [{"type": 7}]})",
                  "Level 6 cell 0: \"type\" must be 0 (None), 1 (Square), 2 (Item) or 3 (Overlap)."}}) {
        // Two cases expect the same message about moves, so a line left from the first would let
        // the second pass without being refused for its own number.
        fx.ClearLines();
        EXPECT_EQ(Read(c.json), nullptr) << c.json;
        EXPECT_TRUE(fx.HasLine(LogType::Exception, c.error)) << c.error;
    }
}

TEST_F(LevelTest, AGoalWhoseKindIsMissingIsLeftOutWithAnErrorAndTheLevelStillLoads) {
    Level* level = Read(R"({"num": 9, "size": [1, 1], "Blocks": [{"type": 1}],
        "targets": [{"target": "Targets/Nowhere", "count": [4]}]})");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Level 9: the target kind 'Targets/Nowhere' was not found; the goal is left out."));
    auto* field = engine::GameObject::Create("Field")->AddComponent<Field>();
    // The dropped goal must not reach the field either, so preparing the targets has to cope with
    // a level that has none left.
    field->PrepareTargets(level);
    EXPECT_TRUE(field->targets.empty());
    // Nothing to load at all is an error line, not a crash.
    field->LoadLevel(nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Field: there is no level to load."));
    EXPECT_TRUE(field->squares.empty());
}

TEST(LevelBlockTest, TheEditorsStepsOnACellRecord) {
    LevelBlock block;
    block.layers.resize(2);
    std::vector<int> seen;
    // With two preview layers the step wraps at 4, so the fourth call returns to 0 and the fifth
    // shows that the cycle starts over.
    for (int i = 0; i < 5; ++i) {
        block.ChangeLayer();
        seen.push_back(block.layer);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1})); // modulo preview layers + 2
    block.Rotate();
    EXPECT_TRUE(block.rotate);
    block.Rotate();
    EXPECT_FALSE(block.rotate);
    block.color = 4;
    LevelBlock copy = block.Clone();
    // The source block stands at layer 1 after its five steps, so 0 shows that a clone starts from
    // the first layer again while keeping its colour and preview layers.
    EXPECT_EQ(copy.layer, 0);
    EXPECT_EQ(copy.color, 4);
    EXPECT_EQ(copy.layers.size(), 2u);
}

TEST(JsonLevelSettingsTest, SimulationSettingsParseAsDecimalWholeNumbers) {
    TSVParseObject result;
    // The strings are given in the order level, colours, moves. A leading space and a plus sign
    // are both accepted.
    JsonLevelSettings{"12", " 5", "+30"}.JsonLevelSettingsToInt(result);
    EXPECT_EQ(result.level, 12);
    EXPECT_EQ(result.colors, 5);
    EXPECT_EQ(result.moves, 30);
    // One bad field is enough to throw, whichever it is. Trailing characters are not cut off, so
    // "1x" is not read as 1, and 99999999999 is refused for being past an int's range.
    for (const JsonLevelSettings& bad : {JsonLevelSettings{"1x", "5", "30"}, JsonLevelSettings{"1", "", "30"},
                                         JsonLevelSettings{"1", "5", "99999999999"}})
        EXPECT_THROW(bad.JsonLevelSettingsToInt(result), rt::FormatException);
}

} // namespace
