// The effect templates on small boards: what each sweep clears and when, the spawning code's reactions,
// the one completion report and the self-removal.
#include "game/Templates/EffectTemplates.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SignalReceiver.h"
#include "engine/Time.h"
#include "engine/TimelinePlayer.h"
#include "engine/Transform.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Effects/BonusRocketEffectData.h"
#include "game/Scripts/Effects/Lightning.h"
#include "game/Scripts/Effects/TrailEffect.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using Tessary::Templates::EffectTemplates;
using engine::Vector2Int;
using Scripts::Effects::BonusRocketEffectData;

using engine::testing::FramesFor;

// A board of width × height blocks (colours cycling so no group forms).
std::vector<std::string> Board(int width, int height) {
    // The digit is (x + y) % 4, so a cell differs from its neighbours on all four sides: a board
    // five wide starts "01230", then "12301".
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += static_cast<char>('0' + (x + y) % 4);
        rows.push_back(row);
    }
    return rows;
}

// Watches the items that stand on the board after loading and keeps a map of the cells where they
// were destroyed, so a test can compare a sweep with the picture Cleared draws.
class EffectTemplateBoard : public BoardFixture {
public:
    int reports = 0;
    void Start(const std::vector<std::string>& rows) {
        extraTemplates = [] { EffectTemplates::Register(); };
        Boot();
        Load(rows);
        levelManager->moveCounter = 1;
        // Sized from the loaded field, so this has to follow Load. It is indexed [y][x], the way
        // the rows are written.
        destroyed.assign(static_cast<size_t>(field->size.y), std::string(static_cast<size_t>(field->size.x), 'o'));
        for (int x = 0; x < field->size.x; ++x)
            for (int y = 0; y < field->size.y; ++y) {
                Item* item = At(x, y);
                // The handler may run long after this loop, so it holds a checked reference and
                // does nothing if the item has gone by then.
                engine::Ref<Item> ref(item);
                // Where the item was when its destruction started (it may have fallen first).
                item->OnDestroyEvent += [this, ref] {
                    // The bounds check comes before the indexing: an item whose position lies off
                    // the board has no cell in the map.
                    if (ref && field->IsInsideField(ref->pos))
                        destroyed[static_cast<size_t>(ref->pos.y)][static_cast<size_t>(ref->pos.x)] = '.';
                };
            }
    }
    // The cells whose item was destroyed, as rows ('.' destroyed, 'o' not).
    std::vector<std::string> Gone() const { return destroyed; }
    // What a rocket does with its sweep: spawned at the cell, turned to the rocket's direction, its
    // heads started.
    BonusRocketEffectData* SpawnRocketEffect(Vector2Int cell, bool vertical) {
        engine::GameObject* object = engine::Object::Instantiate(EffectTemplates::kRocketEffect);
        object->transform()->SetPosition(field->GetWorldPosition(cell));
        // The template's heads run along local x. Turned by -90 degrees, (1, 0) becomes (0, -1)
        // and (-1, 0) becomes (0, 1), so the same two heads sweep the column.
        object->transform()->SetLocalEulerAngles({0, 0, vertical ? -90.0f : 0.0f});
        auto* effect = object->GetComponent<BonusRocketEffectData>();
        // The cell, the callback and the vertical setting are all in place before the heads start.
        effect->SetPos(cell);
        effect->callBack = [this] { ++reports; };
        if (vertical) effect->SetVertical();
        effect->StartTriggerAllRockets();
        return effect;
    }

    // Tests may also mark cells here by hand, for items that leave the board without a
    // destruction.
    std::vector<std::string> destroyed;
};

class EffectTemplatesTest : public ::testing::Test, public EffectTemplateBoard {};

// A line of width × height with the given row or column cleared.
std::vector<std::string> Cleared(int width, int height, std::set<int> columns, std::set<int> rows) {
    // A cell is cleared when its column or its row is listed. Cleared(6, 6, {1, 2}, {1, 2}) gives
    // "o..ooo" for row 0 and "......" for rows 1 and 2; two empty sets give an untouched board.
    std::vector<std::string> out;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += columns.count(x) || rows.count(y) ? '.' : 'o';
        out.push_back(row);
    }
    return out;
}

TEST_F(EffectTemplatesTest, ARocketsSweepClearsItsWholeLineOfTheLargestBoardInHalfASecondAndRemovesItself) {
    struct Case {
        Vector2Int cell;
        bool vertical;
    };
    // The cells lie at the ends of their lines, so one head has to cross the other 11 cells, the
    // longest way this board has.
    for (const Case& c : std::vector<Case>{{{0, 5}, false}, {{11, 11}, false}, {{5, 0}, true}, {{11, 11}, true}}) {
        SCOPED_TRACE(std::to_string(c.cell.x) + "," + std::to_string(c.cell.y) + (c.vertical ? " vertical" : " horizontal"));
        // Each case gets a board of its own, so the map, the report count and the held columns
        // start afresh.
        EffectTemplateBoard board;
        board.Start(Board(12, 12));
        auto* effect = board.SpawnRocketEffect(c.cell, c.vertical);
        // Reads as false once the object is destroyed, which a plain pointer could not tell.
        engine::Ref<engine::GameObject> object(effect->gameObject());
        board.fx.Frames(FramesFor(0.25));
        if (c.vertical) {
            EXPECT_TRUE(board.field->IsColumnBlocked(c.cell.x)) << "the column is held while the heads run";
        }
        board.fx.Frames(FramesFor(0.27)); // 0.52 s: the heads have left the board
        const std::set<int> none;
        EXPECT_EQ(board.Gone(), c.vertical ? Cleared(12, 12, {c.cell.x}, none) : Cleared(12, 12, none, {c.cell.y}));
        EXPECT_EQ(board.reports, 0);
        // 0.57 s in all: past kFinishAt (0.55), where the heads finish and the report is made, but
        // short of kRemoveAt (0.6).
        board.fx.Frames(FramesFor(0.05));
        EXPECT_EQ(board.reports, 1);
        // 0.63 s in all, past the removal.
        board.fx.Frames(FramesFor(0.06));
        EXPECT_FALSE(object);
        EXPECT_EQ(board.reports, 1) << "the removal does not report again";
        EXPECT_FALSE(board.field->IsColumnBlocked(c.cell.x));
    }
}

TEST_F(EffectTemplatesTest, TwoRocketsClearAThreeWideCrossAfterTheSpawningCodesReactions) {
    // The second cell is a corner, where the bands are cut by the edge: around (0, 6) only columns
    // 0 and 1 and rows 5 and 6 are left.
    for (Vector2Int cell : {Vector2Int{3, 3}, Vector2Int{0, 6}}) {
        SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
        EffectTemplateBoard board;
        board.Start(Board(7, 7));
        engine::GameObject* object = engine::Object::Instantiate(EffectTemplates::kRocketRocket);
        object->transform()->SetPosition(board.field->GetWorldPosition(cell));
        auto* effect = object->GetComponent<BonusRocketEffectData>();
        effect->SetPos(cell);
        effect->callBack = [&board] { ++board.reports; };
        std::vector<std::string> order;
        auto* receiver = object->GetComponent<engine::SignalReceiver>();
        // These recorders take the place of the spawning code's reactions and clear nothing, so
        // whatever goes is the heads' work. They have to be set before the first frame, as the
        // signals lie at time 0.
        for (int index : {0, 1, 2})
            receiver->SetReaction(index, [&order, &board, index] {
                order.push_back(std::to_string(index) + (board.Gone() == Cleared(7, 7, {}, {}) ? " full" : " taken"));
            });
        board.fx.Frames(FramesFor(0.52));
        // The order is that in which the template adds its signals, not that of the indices.
        // "full" means no item had been destroyed yet when the reaction ran.
        EXPECT_EQ(order, (std::vector<std::string>{"1 full", "2 full", "0 full"}));
        std::set<int> columns, rows;
        for (int k : {-1, 0, 1}) {
            if (cell.x + k >= 0 && cell.x + k < 7) columns.insert(cell.x + k);
            if (cell.y + k >= 0 && cell.y + k < 7) rows.insert(cell.y + k);
        }
        EXPECT_EQ(board.Gone(), Cleared(7, 7, columns, rows));
        // 0.64 s in all. The column and the row finish through separate reactions, yet together
        // they make one report.
        board.fx.Frames(FramesFor(0.12));
        EXPECT_EQ(board.reports, 1);
        EXPECT_EQ(engine::Object::FindObjectOfType<BonusRocketEffectData>(), nullptr);
        EXPECT_TRUE(board.fx.HasLine(engine::LogType::Log, "BonusRocketEFfectData: Start Row"));
    }
}

TEST_F(EffectTemplatesTest, ARocketWithABombClearsTheTwoWideCrossThroughTheBoardsAnimatedPair) {
    Start({"012301", "12R012", "23R123", "301230", "012301", "123012"});
    Item* first = At(2, 2);
    Item* second = At(2, 1);
    ASSERT_TRUE(first && first->bonus && second && second->bonus);
    // The pair goes back to the pool without a destruction: its cells read as taken.
    destroyed[2][2] = destroyed[1][2] = '.';
    // The pair takes 0.3 s before its effect plays, so the effect's own times count from there.
    field->DestroyBombRocket(first, second, [this] { ++reports; }, 0.3f);
    fx.Frames(FramesFor(0.3 + 0.55));
    // The effect belongs to the first item's cell, (2, 2): columns x - 1 and x are 1 and 2, and
    // rows y - 1 and y are 1 and 2.
    EXPECT_EQ(Gone(), Cleared(6, 6, {1, 2}, {1, 2}));
    // 0.95 s in all, past the effect's removal at 0.3 + 0.6.
    fx.Frames(FramesFor(0.1));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(engine::Object::FindObjectOfType<BonusRocketEffectData>(), nullptr);
}

TEST_F(EffectTemplatesTest, TwoBombsBlastAtReactionOneOnceAndTheEffectRemovesItself) {
    Start(Board(3, 3));
    engine::GameObject* object = engine::Object::Instantiate(EffectTemplates::kBombBomb);
    engine::Ref<engine::GameObject> held(object);
    std::vector<int> blasts;
    object->GetComponent<engine::SignalReceiver>()->SetReaction(1, [&] { blasts.push_back(static_cast<int>(engine::Time::frameCount())); });
    // Stops one frame short of the blast, so the single frame that follows pins it to its exact
    // frame.
    fx.Frames(FramesFor(EffectTemplates::kBombBlastAt) - 1);
    EXPECT_TRUE(blasts.empty());
    fx.Frames(1);
    EXPECT_EQ(blasts.size(), 1u);
    // Runs on to the removal time and one frame beyond, which would also show a second blast.
    fx.Frames(FramesFor(EffectTemplates::kBombRemoveAt - EffectTemplates::kBombBlastAt) + 1);
    EXPECT_EQ(blasts.size(), 1u);
    EXPECT_FALSE(held);
}

TEST_F(EffectTemplatesTest, TheBoltTheTrailAndTheFireworkAreTheirEffects) {
    Start(Board(2, 2));
    auto* bolt = engine::Object::Instantiate(EffectTemplates::kLightning);
    EXPECT_NE(bolt->GetComponent<Scripts::Effects::Lightning>(), nullptr);
    EXPECT_NE(bolt->GetComponent<engine::LineRenderer>(), nullptr);
    auto* trail = engine::Object::Instantiate(EffectTemplates::kTrail)->GetComponent<Scripts::Effects::TrailEffect>();
    ASSERT_NE(trail, nullptr);
    // The trail refers to its explosion by name, so that name has to be registered for the trail
    // to be able to spawn it.
    EXPECT_TRUE(engine::Prefab::IsRegistered(trail->explosion.name()));
    EXPECT_TRUE(engine::Prefab::IsRegistered(EffectTemplates::kFirework));
}

} // namespace
} // namespace Tessary::Testing
