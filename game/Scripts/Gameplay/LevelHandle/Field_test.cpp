#include "game/Scripts/Gameplay/LevelHandle/Field.h"

#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "game/Scripts/Gameplay/Items/ColorGenerator.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace {

using namespace Tessary::Testing;
using engine::LogType;
using engine::Vector2Int;
using engine::Vector3;

class FieldTest : public ::testing::Test, public BoardFixture {
protected:
    void SetUp() override { Boot(); }
};

TEST_F(FieldTest, ALevelLoadsIntoACentredBoardOfSquaresAndPooledBlocks) {
    // A 4 × 3 board with a hole in the middle of the top row.
    field->fieldPivot->SetPosition({5, -2, 1});
    Load({".#..", "....", "...."});
    ASSERT_EQ(field->size, Vector2Int(4, 3));
    ASSERT_EQ(field->squares.size(), 12u);
    ASSERT_EQ(field->items.size(), 12u);
    EXPECT_EQ(field->squares[1]->type, Tessary::Scripts::LevelHandle::BlocksTypes::None);
    EXPECT_EQ(field->squares[1]->gameObject()->name(), "Square_1_0");
    EXPECT_EQ(field->squares[6]->gameObject()->name(), "Square_2_1");
    EXPECT_EQ(field->squares[6]->pos, Vector2Int(2, 1));

    // Squares sit one unit apart, rows downward; the board's centre lands on the pivot.
    Vector3 topLeft = field->GetWorldPosition({0, 0}), bottomRight = field->GetWorldPosition({3, 2});
    EXPECT_FLOAT_EQ(bottomRight.x - topLeft.x, 3);
    EXPECT_FLOAT_EQ(topLeft.y - bottomRight.y, 2);
    EXPECT_FLOAT_EQ((topLeft.x + bottomRight.x) / 2, 5);
    EXPECT_FLOAT_EQ((topLeft.y + bottomRight.y) / 2, -2);
    EXPECT_FLOAT_EQ(field->transform()->position().z, 1);
    engine::Rect rect = field->GetWorldRect();
    EXPECT_FLOAT_EQ(rect.width, 4);
    EXPECT_FLOAT_EQ(rect.height, 3);
    EXPECT_FLOAT_EQ(field->GetCenter().x, 5);

    // Every playable cell holds a pooled block at its square, in the level's colours; the hole none.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            Item* item = At(x, y);
            if (x == 1 && y == 0) {
                EXPECT_EQ(item, nullptr);
                continue;
            }
            ASSERT_NE(item, nullptr) << x << "," << y;
            EXPECT_EQ(item->pos, Vector2Int(x, y));
            EXPECT_EQ(item->index, x + 4 * y);
            EXPECT_EQ(item->transform()->position(), field->GetWorldPosition({x, y}));
            EXPECT_GE(item->Color(), 0);
            EXPECT_LT(item->Color(), 4);
            EXPECT_EQ(item->sortingGroup->sortingOrder(), 20 - y);
            EXPECT_EQ(item->transform()->parent()->gameObject()->name(), "Items");
        }
    EXPECT_EQ(levelManager->GameState(), GameState::Prepare);

    // The hole's square hides its background once it starts; playable squares show theirs.
    fx.Frame();
    EXPECT_FALSE(field->squares[1]->sprite->gameObject()->activeSelf());
    EXPECT_TRUE(field->squares[0]->sprite->gameObject()->activeSelf());
}

} // namespace

namespace {

TEST_F(FieldTest, CellQueriesAnswerInsideTheBoardAndNullOutside) {
    Load({"012", "120", "201"});
    // Lookups outside give null; squares clamp into the board when asked to.
    EXPECT_EQ(field->GetItem(-1, 0), nullptr);
    EXPECT_EQ(field->GetItem(3, 0), nullptr);
    EXPECT_EQ(field->GetItem(0, 3), nullptr);
    EXPECT_EQ(field->GetSquare(-5, 9, false), nullptr);
    EXPECT_EQ(field->GetSquare(-5, 9, true), field->squares[6].Get());
    EXPECT_EQ(field->GetSquare(7, -2, true), field->squares[2].Get());
    EXPECT_TRUE(field->IsInsideField({2, 2}));
    EXPECT_FALSE(field->IsInsideField({3, 0}));
    EXPECT_EQ(field->GetIndex(At(1, 2)), 7);
    EXPECT_EQ(field->GetPosition(At(1, 2), 7), Vector2Int(1, 2));
    EXPECT_EQ(field->SetSquarePosition(0, 0, {2, 1}), Vector3(-3, 1.5f, 0));

    // The box around a cell: columns outer, rows inner, the centre included, cut at the edges.
    std::vector<Item*> expected{At(0, 0), At(0, 1), At(1, 0), At(1, 1)};
    EXPECT_EQ(field->GetItemsAround({0, 0}, 1), expected);
    EXPECT_EQ(field->GetItemsAround({1, 1}, 1).size(), 9u);

    // Neighbours: the cross in left, right, up, down order; the adjacent cells in their own order.
    const auto& cross = field->GetCrossVectors({0, 0});
    EXPECT_EQ(cross[0], Field::kOutside);
    EXPECT_EQ(cross[1], Vector2Int(1, 0));
    EXPECT_EQ(cross[2], Field::kOutside);
    EXPECT_EQ(cross[3], Vector2Int(0, 1));
    auto adjacent = field->GetAdjItems(At(1, 1));
    EXPECT_EQ(adjacent[0], At(0, 1));
    EXPECT_EQ(adjacent[1], At(1, 2));
    EXPECT_EQ(adjacent[2], At(2, 1));
    EXPECT_EQ(adjacent[3], At(1, 0));

    EXPECT_EQ(field->GetRow(1), (std::vector<Item*>{At(0, 1), At(1, 1), At(2, 1)}));
    EXPECT_EQ(field->GetColumn(2), (std::vector<Item*>{At(2, 0), At(2, 1), At(2, 2)}));
    engine::Bounds box(field->GetWorldPosition({2, 2}), {1.2f, 1.2f, 1});
    EXPECT_EQ(field->GetNearItems(box), std::vector<Item*>{At(2, 2)});
}

TEST_F(FieldTest, TheCrossOfACornerHasTwoEmptySidesAndAnOverlayStandsInForAnEmptyCell) {
    Load({"0.0", ".G.", "0.0"});
    std::vector<Item*> list{nullptr, nullptr, nullptr, nullptr, nullptr};
    auto& corner = field->GetItemsCross(At(0, 0), list);
    ASSERT_EQ(corner.size(), 4u); // the given list is cleared and reused
    EXPECT_EQ(&corner, &list);
    EXPECT_EQ(corner[0], nullptr);
    EXPECT_EQ(corner[1], At(1, 0));
    EXPECT_EQ(corner[2], nullptr);
    EXPECT_EQ(corner[3], At(0, 1));

    // The centre's block leaves; its glass stays over the empty cell and answers for it.
    OverlapItem* glass = field->GetOverlapItem(1, 1);
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(field->squares[4]->overlapItem.Get(), glass);
    At(1, 1)->PutBackIntoPool();
    ASSERT_EQ(At(1, 1), nullptr);
    EXPECT_EQ(field->GetItemsCross(At(1, 0))[3], glass);
    EXPECT_EQ(field->GetItemsCross(At(0, 1))[1], glass);
    // An overlay that is switched off no longer counts.
    glass->gameObject()->SetActive(false);
    EXPECT_EQ(field->GetItemsCross(At(1, 0))[3], nullptr);
}

} // namespace

namespace {

// Seconds of frames at the fixture's 60 Hz.
using engine::testing::FramesFor;

TEST_F(FieldTest, BlocksFallPastHolesIntoEmptyCellsAndTheBoardRefillsFromTheTop) {
    Load({"3", "#", ".", "."});
    Item* top = At(0, 0);
    ASSERT_TRUE(top->premadeFromEditor);
    At(0, 2)->PutBackIntoPool();
    At(0, 3)->PutBackIntoPool();

    // Nothing moves before the refill's first tick (0.1 s after the load).
    fx.Frames(FramesFor(0.05));
    EXPECT_EQ(At(0, 3), nullptr);
    EXPECT_FALSE(top->falling);

    // The refill: the block falls past the hole to the lowest free cell, new blocks come from above.
    fx.Frames(FramesFor(0.06));
    EXPECT_EQ(At(0, 3), top);
    EXPECT_TRUE(top->falling);
    Item* fresh = At(0, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->premadeFromEditor);
    EXPECT_GT(fresh->transform()->position().y, field->GetWorldPosition({0, 0}).y); // starts above the board
    EXPECT_EQ(At(0, 1), nullptr);                                                     // the hole takes none

    Settle();
    EXPECT_EQ(At(0, 3), top);
    EXPECT_EQ(top->transform()->position(), field->GetWorldPosition({0, 3}));
    ASSERT_NE(At(0, 2), nullptr);
    EXPECT_EQ(At(0, 2)->transform()->position(), field->GetWorldPosition({0, 2}));
    EXPECT_EQ(At(0, 0)->transform()->position(), field->GetWorldPosition({0, 0}));
    EXPECT_FALSE(top->falling);
    EXPECT_EQ(top->startTimeGlobal, 0);
}

TEST_F(FieldTest, AFallExtendsWhenTheCellBelowEmptiesWhileItIsHalfWayDown) {
    // One square takes 0.1 s: six frames, the fourth at two thirds of the way.
    Load({"3", ".", ".", "."});
    Item* block = At(0, 0);
    At(0, 1)->PutBackIntoPool();
    field->PrepareFallItems();
    ASSERT_EQ(At(0, 1), block);
    const float startY = block->transform()->position().y;
    fx.Frames(3); // half way
    EXPECT_NEAR(startY - block->transform()->position().y, 0.5f, 1e-3);
    At(0, 2)->PutBackIntoPool();
    fx.Frame(); // two thirds: it looks below again
    EXPECT_EQ(At(0, 2), block);
    EXPECT_EQ(At(0, 1), nullptr);
    for (int i = 0; i < 30 && block->falling; ++i) {
        fx.Frame();
        EXPECT_EQ(At(0, 2), block);
    }
    EXPECT_FALSE(block->falling);
    EXPECT_EQ(block->transform()->position(), field->GetWorldPosition({0, 2}));

    // Emptied after the landing, the cell below is reached by a fall of its own.
    Settle();
    Item* landed = At(0, 2);
    At(0, 3)->PutBackIntoPool();
    field->PrepareFallItems();
    EXPECT_EQ(At(0, 3), landed);
    EXPECT_TRUE(landed->falling);
}

TEST_F(FieldTest, ABlockedColumnStaysEmptyUntilItsBlockerGoes) {
    Load({"0.", "1.", "2."});
    auto* blocker = engine::GameObject::Create("Rocket sweep");
    field->blockColumn[0] = blocker;
    At(0, 2)->PutBackIntoPool();
    fx.Frames(FramesFor(0.5));
    EXPECT_EQ(At(0, 2), nullptr);
    EXPECT_FALSE(At(0, 1)->falling);
    EXPECT_TRUE(field->GenItems(true).empty());

    blocker->SetActive(false);
    Settle();
    EXPECT_NE(At(0, 2), nullptr);
    EXPECT_EQ(At(0, 2)->Color(), 1); // the block above fell in
    EXPECT_NE(At(0, 0), nullptr);    // and the top refilled
}

TEST_F(FieldTest, FallsPauseInTheWinStateAndGoOnAfterIt) {
    Load({"0", ".", "."});
    Item* block = At(0, 0);
    At(0, 1)->PutBackIntoPool();
    At(0, 2)->PutBackIntoPool();
    field->PrepareFallItems();
    fx.Frames(2);
    levelManager->SetGameState(GameState::Win);
    const Vector3 held = block->transform()->position();
    fx.Frames(30);
    EXPECT_EQ(block->transform()->position(), held);
    EXPECT_TRUE(block->falling);
    levelManager->SetGameState(GameState::Playing);
    Settle();
    EXPECT_EQ(At(0, 2), block);
    EXPECT_EQ(block->transform()->position(), field->GetWorldPosition({0, 2}));
}

TEST_F(FieldTest, CellsBelowAFixedItemStayEmptyAndAWideBlockFallsOnlyWhenBothColumnsAreFree) {
    // The box holds its column: the cells below it are emptied at the start and never refilled.
    Load({".", "F", ".", "."});
    EXPECT_EQ(At(0, 2), nullptr);
    EXPECT_EQ(At(0, 3), nullptr);
    EXPECT_EQ(field->GetBottomEmptySquare(0), -1); // the top block stands: nothing to refill
    fx.Frames(FramesFor(0.5));
    EXPECT_EQ(At(0, 2), nullptr);
    EXPECT_EQ(At(0, 3), nullptr);
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 1)->pos, Vector2Int(0, 1));
    At(0, 0)->PutBackIntoPool();
    EXPECT_EQ(field->GetBottomEmptySquare(0), 0);
    Settle();
    EXPECT_NE(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 2), nullptr);

    // A block two cells wide stands in both cells of its row.
    Load({"W.", "..", ".."});
    Item* wide = At(0, 0);
    ASSERT_EQ(At(1, 0), wide);
    At(0, 1)->PutBackIntoPool();
    fx.Frames(FramesFor(0.3));
    EXPECT_EQ(At(0, 0), wide);
    EXPECT_EQ(At(0, 1), nullptr);
    At(1, 1)->PutBackIntoPool();
    Settle();
    EXPECT_EQ(At(0, 1), wide);
    EXPECT_EQ(At(1, 1), wide);
    EXPECT_EQ(wide->pos, Vector2Int(0, 1));
    EXPECT_FLOAT_EQ(wide->transform()->position().x,
                    (field->GetWorldPosition({0, 1}).x + field->GetWorldPosition({1, 1}).x) / 2);
}

} // namespace

namespace {

// The recorded groups as lists of cells, and every cell's group size ('.' for cells without a search).
struct GroupPicture {
    std::vector<std::vector<Vector2Int>> groups;
    std::vector<std::string> sizes;
};

GroupPicture Picture(const BoardFixture& board) {
    GroupPicture picture;
    for (auto* group : board.levelManager->matches) {
        std::vector<Vector2Int> cells;
        for (const auto& item : group->items) cells.push_back(item->pos);
        picture.groups.push_back(cells);
    }
    for (int y = 0; y < board.field->size.y; ++y) {
        std::string row;
        for (int x = 0; x < board.field->size.x; ++x) {
            Item* item = board.At(x, y);
            row += item && item->matchable ? static_cast<char>('0' + item->localMatches) : '.';
        }
        picture.sizes.push_back(row);
    }
    return picture;
}

struct GroupCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::vector<Vector2Int>> groups; // recorded, in order, each in search order
    std::vector<std::string> sizes;
};

class FieldGroupTest : public FieldTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(FieldGroupTest, GroupsAreRecomputedEveryFrameInScanOrder) {
    const auto& c = GetParam();
    Load(c.rows);
    fx.Frame();
    GroupPicture picture = Picture(*this);
    EXPECT_EQ(picture.sizes, c.sizes);
    ASSERT_EQ(picture.groups.size(), c.groups.size());
    for (size_t i = 0; i < c.groups.size(); ++i) EXPECT_EQ(picture.groups[i], c.groups[i]) << "group " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FieldGroupTest,
    ::testing::Values(
        // Two colours sharing wildcards: only the group found first is recorded; the wildcards' own
        // search joins wildcards only.
        GroupCase{"SharedWildcards",
                  {"0*1", "0*1"},
                  {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                  {"424", "424"}},
        // A wildcard pair earlier in the scan is recorded first and keeps the colour group out.
        GroupCase{"WildcardsFirst", {"*00", "*11"}, {{{0, 0}, {0, 1}}}, {"244", "244"}},
        // Single blocks are searched too (size 1) but not recorded; boxes stop a group.
        GroupCase{"BoxesAndSingles",
                  {"00B11", "2B3B1"},
                  {{{0, 0}, {1, 0}}, {{3, 0}, {4, 0}, {4, 1}}},
                  {"22.33", "1.1.3"}},
        GroupCase{"NoDiagonals", {"01", "10"}, {}, {"11", "11"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldTest, EveryBlockCarriesItsGroupsSizeAndBonusEachFrame) {
    // A group of 6 forms a rocket (bonus 1) in the fixture's table; the group recomputes as it changes.
    Load({"000", "001", "222"});
    std::vector<int> seen;
    At(2, 1)->OnMatch += rt::Delegate<int>([&](int bonus) { seen.push_back(bonus); }, "seen");
    fx.Frame();
    EXPECT_EQ(At(0, 0)->localMatches, 5);
    EXPECT_EQ(At(0, 0)->bonusNum, 1);
    EXPECT_EQ(At(0, 2)->bonusNum, 0);
    Paint({"...", "..0"});
    fx.Frame();
    EXPECT_EQ(At(0, 0)->localMatches, 6);
    EXPECT_EQ(At(2, 1)->localMatches, 6);
    EXPECT_EQ(At(2, 1)->bonusNum, 1);
    EXPECT_EQ(seen.size(), 2u); // once per frame's search
    EXPECT_EQ(seen.back(), 1);
}

TEST_F(FieldTest, TheFramesGroupPassFindsWhatASearchFromEveryBlockFinds) {
    // Random boards with wildcards, boxes and falling blocks; the pass shares one search among the
    // blocks of a group, which must change nothing against searching from every block.
    LoadJson(LevelJson({"......", "......", "......", "......", "......", "......"}, 3));
    for (int round = 0; round < 20; ++round) {
        for (auto& entry : field->items) {
            Item* item = entry.Get();
            item->SetColor(engine::Random::Range(0, 3));
            item->anyColor = engine::Random::Range(0, 10) == 0;
            item->matchable = engine::Random::Range(0, 12) != 0;
            item->falling = engine::Random::Range(0, 15) == 0;
        }
        field->CheckMatches(2);
        GroupPicture pass = Picture(*this);
        std::vector<int> bonuses;
        for (auto& entry : field->items) bonuses.push_back(entry->bonusNum);

        levelManager->ClearMatches();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (Item* item = At(x, y); item->matchable && !item->falling)
                    if (item->CheckMatches() >= 2) levelManager->AddMatches();
        GroupPicture each = Picture(*this);
        std::vector<int> eachBonuses;
        for (auto& entry : field->items) eachBonuses.push_back(entry->bonusNum);
        EXPECT_EQ(pass.sizes, each.sizes) << "round " << round;
        EXPECT_EQ(pass.groups, each.groups) << "round " << round;
        EXPECT_EQ(bonuses, eachBonuses) << "round " << round;
    }
    for (auto& entry : field->items) entry->falling = false;
}

TEST_F(FieldTest, AMatchableTwoCellBlockIsMetAtBothCellsOfTheScanWithOneGroup) {
    // The scan meets a larger item at each of its cells: the second time it shares the group its own
    // search found at the first.
    Load({"W.1", "111"});
    Item* wide = At(0, 0);
    ASSERT_EQ(At(1, 0), wide);
    wide->matchable = true;
    std::vector<int> seen;
    wide->OnMatch += rt::Delegate<int>([&](int bonus) { seen.push_back(bonus); }, "seen");
    field->CheckMatches(2);
    EXPECT_EQ(wide->localMatches, 5); // itself, the row below and, through it, the block on its right
    EXPECT_EQ(seen.size(), 2u);
    ASSERT_EQ(levelManager->matches.size(), 1u);
    EXPECT_EQ(levelManager->matches[0]->items.size(), 5u);
}

TEST_F(FieldTest, AnEmptyCellsActiveOverlayStandsInForItInTheGroupSearch) {
    // The centre's block leaves; its glass stays over the empty cell. Only what can join a group
    // joins through it, and a switched-off overlay is no longer there.
    Load({"0G0"});
    At(1, 0)->PutBackIntoPool();
    ASSERT_EQ(At(1, 0), nullptr);
    OverlapItem* glass = field->GetOverlapItem(1, 0);
    ASSERT_NE(glass, nullptr);
    field->CheckMatches(2);
    EXPECT_EQ(At(0, 0)->localMatches, 1);
    EXPECT_TRUE(levelManager->matches.empty());

    glass->matchable = true;
    glass->anyColor = true;
    field->CheckMatches(2);
    EXPECT_EQ(At(0, 0)->localMatches, 3);
    EXPECT_EQ(At(2, 0)->localMatches, 3);
    ASSERT_EQ(levelManager->matches.size(), 1u);
    std::vector<Item*> group;
    for (const auto& item : levelManager->matches[0]->items) group.push_back(item.Get());
    EXPECT_EQ(group, (std::vector<Item*>{At(0, 0), glass, At(2, 0)}));
    EXPECT_EQ(At(2, 0)->CheckMatches(), 3); // a search from one block finds the same

    glass->gameObject()->SetActive(false);
    field->CheckMatches(2);
    EXPECT_EQ(At(0, 0)->localMatches, 1);
    EXPECT_TRUE(levelManager->matches.empty());
}

} // namespace

namespace {

// A 5 × 5 board whose colours occur 12, 8, 4 and 1 times (in that order of colours 0, 1, 2, 3).
const std::vector<std::string> kCrowded{"00000", "00000", "01111", "11112", "22223"};

struct ExclusionCase {
    const char* name;
    int colors;                  // the level's colour range is [0, colors)
    std::optional<int> stored;   // "randomizeBlockSpawn" before (none: never set)
    std::vector<int> excluded;
    int storedAfter;
};

class FieldExclusionTest : public FieldTest, public ::testing::WithParamInterface<ExclusionCase> {};

TEST_P(FieldExclusionTest, NewBlocksAvoidTheColoursCrowdingThemOnlyWhenSpawnsAreNotRandomized) {
    const auto& c = GetParam();
    if (c.stored) engine::PlayerPrefs::SetInt("randomizeBlockSpawn", *c.stored);
    LoadJson(LevelJson({".....", ".....", ".....", ".....", "....."}, c.colors));
    Paint(kCrowded);
    EXPECT_EQ(field->GetExceptColors(At(2, 2)), c.excluded);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("randomizeBlockSpawn", -1), c.storedAfter);
    // At most (colour count - 2) are excluded, so a new colour is always among the rest.
    for (int i = 0; i < 200; ++i) {
        int color = Tessary::Scripts::Items::ColorGenerator::GenColor(0, c.colors, c.excluded);
        EXPECT_GE(color, 0);
        EXPECT_LT(color, c.colors);
        EXPECT_EQ(std::count(c.excluded.begin(), c.excluded.end(), color), 0) << color;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FieldExclusionTest,
    ::testing::Values(ExclusionCase{"TwoColoursNeverExclude", 2, 0, {}, 0},
                      ExclusionCase{"ThreeColoursExcludeTheMostCommon", 3, 0, {0}, 0},
                      ExclusionCase{"FourColoursExcludeTheTwoMostCommon", 4, 0, {0, 1}, 0},
                      ExclusionCase{"RandomizedByDefault", 4, std::nullopt, {}, 1},
                      ExclusionCase{"AnyOtherValueCountsAsRandomized", 4, 7, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorGeneratorTest, AnExclusionListTooLongToLeaveTwoColoursIsIgnored) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(Tessary::Scripts::Items::ColorGenerator::GenColor(0, 4, {0, 1, 2}));
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(Tessary::Scripts::Items::ColorGenerator::GenColor(3, 3), 3); // an empty range
}

TEST_F(FieldTest, RandomItemsAreDistinctAvoidSharedLinesAndNeverAnEmptyCell) {
    Load({"...*..", "......", "..F...", "......", "......", "......"});
    At(4, 4)->PutBackIntoPool();
    for (int round = 0; round < 20; ++round) {
        auto chosen = field->GetRandomItems(4, true, true);
        ASSERT_EQ(chosen.size(), 4u);
        for (size_t i = 0; i < chosen.size(); ++i) {
            EXPECT_TRUE(chosen[i]->simpleItem); // plain blocks only: no wildcard, no box
            for (size_t j = 0; j < i; ++j) {
                EXPECT_NE(chosen[i], chosen[j]);
                EXPECT_NE(chosen[i]->pos.x, chosen[j]->pos.x);
                EXPECT_NE(chosen[i]->pos.y, chosen[j]->pos.y);
            }
        }
    }
    // Asking for more than the board holds gives every item once, never an empty cell: 36 cells less
    // the three left empty below the box and the one taken.
    auto all = field->GetRandomItems(100, false, false);
    EXPECT_EQ(all.size(), 32u);
    EXPECT_EQ(std::count(all.begin(), all.end(), nullptr), 0);
    EXPECT_EQ(std::set<Item*>(all.begin(), all.end()).size(), 32u);
    EXPECT_TRUE(field->GetRandomItems(-3).empty());
}

TEST_F(FieldTest, EditorBlocksKeepTheirColoursWhileOversizedStartingGroupsAreBrokenUp) {
    // The top row was placed in the editor; the rest starts as one colour with it: a group of 12.
    Load({"0000", "....", "...."});
    Paint({"....", "0000", "0000"});
    fx.Frames(60);
    EXPECT_EQ(Colors()[0], "0000");
    for (auto* group : levelManager->matches) EXPECT_LE(group->items.size(), 4u);

    // A group made only of editor blocks is never broken.
    Load({"000", "000", "000"});
    fx.Frames(60);
    EXPECT_EQ(Colors(), (std::vector<std::string>{"000", "000", "000"}));
    ASSERT_EQ(levelManager->matches.size(), 1u);
    EXPECT_EQ(At(1, 1)->bonusNum, 3);
}

TEST_F(FieldTest, TheBreakUpStopsOnceTheLevelPlaysSoBonusesCanForm) {
    Load({"....", "...."});
    levelManager->SetGameState(GameState::Playing);
    Paint({"0000", "0000"});
    fx.Frames(60);
    EXPECT_EQ(Colors(), (std::vector<std::string>{"0000", "0000"}));
    EXPECT_EQ(At(0, 0)->bonusNum, 2); // a group of 8: a bomb would form
}

TEST_F(FieldTest, TheBreakUpRunsABoundedNumberOfPasses) {
    // With a single colour no recolouring can break the group: the passes end after their limit.
    LoadJson(LevelJson({"...", "...", "..."}, 1));
    int changes = 0;
    for (auto* component : At(1, 1)->colorComponent)
        component->OnColorChanged += rt::Delegate<int>([&](int) { ++changes; }, "count");
    fx.Frames(FramesFor(5));
    EXPECT_EQ(changes, Field::kMaxBreakUpPasses);
    fx.Frames(FramesFor(1));
    EXPECT_EQ(changes, Field::kMaxBreakUpPasses);
}

} // namespace

namespace {

// Seconds from the moment the board has no move until the watcher changes the state (-1: it never did).
double SecondsUntilTheWatcherActs(BoardFixture& board, double limit) {
    const double start = engine::Time::timeAsDouble();
    bool changed = board.fx.RunUntil(
        [&] { return board.levelManager->GameState() != GameState::Playing; }, static_cast<int>(limit * 60));
    return changed ? engine::Time::timeAsDouble() - start : -1;
}

TEST_F(FieldTest, ABoardWithoutMovesRegeneratesAfterFiveChecks) {
    Load({"0101", "1010", "0101"});
    levelManager->SetGameState(GameState::Playing);
    // The watcher looks every 0.5 s; once the board has no move it waits 0.1 s and checks five times,
    // 0.1 s apart.
    double seconds = SecondsUntilTheWatcherActs(*this, 3);
    EXPECT_GE(seconds, 0.5);
    EXPECT_LE(seconds, 1.2);
    EXPECT_EQ(levelManager->GameState(), GameState::Regen);
}

TEST_F(FieldTest, AnIsolatedBoardEndsTheGameAndAMoveThatAppearsStopsTheChecks) {
    Load({"0#1", "###", "1#0"});
    EXPECT_TRUE(field->IsUnplayable());
    levelManager->SetGameState(GameState::Playing);
    EXPECT_GT(SecondsUntilTheWatcherActs(*this, 3), 0);
    EXPECT_EQ(levelManager->GameState(), GameState::GameOver);

    // A group appearing during the checks sends the watcher back to waiting.
    Load({"0101", "1010"});
    levelManager->SetGameState(GameState::Playing);
    fx.RunUntil([&] { return field->NoMatchCondition(); }, 10);
    fx.Frames(FramesFor(0.55)); // the watcher is checking now
    Paint({"00"});
    fx.Frames(FramesFor(0.5));
    EXPECT_EQ(levelManager->GameState(), GameState::Playing);
    // While a target flies to its counter the checks wait for it.
    Paint({"01"});
    auto* flying = engine::GameObject::Create("target_sprite");
    flying->SetTag("AnimatedTarget");
    fx.Frames(FramesFor(2));
    EXPECT_EQ(levelManager->GameState(), GameState::Playing);
    engine::Object::Destroy(flying);
    EXPECT_GT(SecondsUntilTheWatcherActs(*this, 3), 0);
    EXPECT_EQ(levelManager->GameState(), GameState::Regen);
}

TEST_F(FieldTest, AnUncoveredBonusCountsAsAMove) {
    Load({"0101", "10R0"});
    levelManager->SetGameState(GameState::Playing);
    fx.Frame();
    EXPECT_TRUE(levelManager->matches.empty());
    EXPECT_FALSE(field->NoMatchCondition());
    EXPECT_EQ(SecondsUntilTheWatcherActs(*this, 1.5), -1);
}

} // namespace

namespace {

struct Piece {
    std::string name;
    Vector3 local;
    float degrees;                       // about the view axis, 0 to 360
    std::optional<engine::Vector2> size; // an edge's drawn size when set
};

struct BorderCase {
    const char* name;
    std::vector<std::string> rows;
    Vector2Int cell;
    std::vector<Piece> pieces;
};

class FieldBorderTest : public FieldTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(FieldBorderTest, APlayableSquarePlacesItsBorderPiecesOnTheOpenSides) {
    const auto& c = GetParam();
    Load(c.rows);
    fx.Frame(); // squares start
    Square* square = field->GetSquare(c.cell);
    std::vector<Piece> found;
    for (engine::Transform* child : square->transform()->children()) {
        if (child == square->sprite.Get()) continue;
        auto* renderer = child->gameObject()->GetComponent<engine::SpriteRenderer>();
        engine::Vector2 drawn = renderer->size();
        bool resized = !(drawn == renderer->sprite()->size());
        found.push_back({child->gameObject()->name(), child->localPosition(), child->localEulerAngles().z,
                         resized ? std::optional<engine::Vector2>(drawn) : std::nullopt});
    }
    ASSERT_EQ(found.size(), c.pieces.size());
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(c.pieces[i].name);
        EXPECT_EQ(found[i].name, c.pieces[i].name);
        EXPECT_EQ(found[i].local, c.pieces[i].local);
        EXPECT_NEAR(found[i].degrees, c.pieces[i].degrees, 1e-3);
        ASSERT_EQ(found[i].size.has_value(), c.pieces[i].size.has_value());
        if (found[i].size) {
            EXPECT_EQ(*found[i].size, *c.pieces[i].size);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FieldBorderTest,
    ::testing::Values(
        // The top-left square of an L: three open sides; the right edge runs on past the hole's corner.
        BorderCase{"CornerOfAnL",
                   {".#", ".."},
                   {0, 0},
                   {{"Left", {-0.8f, 0, 0}, 0, std::nullopt},
                    {"Right", {0.8f, 0.3f, 0}, 0, engine::Vector2(1, 3)},
                    {"Top", {0, 0.9f, 0}, 0, std::nullopt},
                    {"LeftTop", {-0.735f, 0.835f, 0}, 0, std::nullopt},
                    {"RightTop", {0.735f, 0.835f, 0}, 270, std::nullopt}}},
        // The inside of the L's bend gets an inner corner.
        BorderCase{"BendOfAnL",
                   {".#", ".."},
                   {0, 1},
                   {{"Left", {-0.8f, 0, 0}, 0, std::nullopt},
                    {"Bottom", {0, -0.9f, 0}, 0, std::nullopt},
                    {"LeftBottom", {-0.735f, -0.835f, 0}, 90, std::nullopt},
                    {"InnerRightTop", {0.9f, 0.9f, 0}, 90, std::nullopt}}},
        // Beside a hole with playable squares at both ends of the side: a short edge.
        BorderCase{"BesideAHole",
                   {"...", ".#.", "..."},
                   {2, 1},
                   {{"Left", {-0.8f, 0, 0}, 0, engine::Vector2(1, 1.5f)}, {"Right", {0.8f, 0, 0}, 0, std::nullopt}}},
        BorderCase{"DiagonalToAHole",
                   {"...", ".#.", "..."},
                   {0, 0},
                   {{"Left", {-0.8f, 0, 0}, 0, std::nullopt},
                    {"Top", {0, 0.9f, 0}, 0, std::nullopt},
                    {"LeftTop", {-0.735f, 0.835f, 0}, 0, std::nullopt},
                    {"InnerRightBottom", {0.9f, -0.9f, 0}, 0, std::nullopt}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldTest, GoalsExpandFromTheirKindsSpriteLists) {
    fx.WriteResource("Targets/Mixed.json", R"({"targetSprites": [
        {"icon": "box_a"}, {"icon": "box_b"}, {"icon": "box_ui", "uiSprite": true}]})");
    fx.WriteResource("Targets/Jelly.json", R"({"countFromField": true, "targetSprites": [
        {"icon": "jelly"}, {"icon": "jelly_ui", "uiSprite": true}]})");
    LoadJson(LevelJson({".."}, 4, 0, R"(, "targets": [
        {"target": "Targets/Color0", "count": {"values": [12]}},
        {"target": "Targets/Mixed", "count": {"values": [0, 3, 5]}},
        {"target": "Targets/Jelly", "count": [0, 0]},
        {"target": "Targets/Color0", "count": [0]}])"));
    using engine::SpriteCatalog;
    ASSERT_EQ(field->targets.size(), 3u);
    EXPECT_EQ(field->targets[0].count, 12);
    EXPECT_EQ(field->targets[0].sprites, (std::vector<engine::Ref<engine::Sprite>>{SpriteCatalog::Get(SpriteId(0))}));
    // The board icons with a count, the counter icon, then every board icon of the kind.
    EXPECT_EQ(field->targets[1].count, 5);
    EXPECT_EQ(field->targets[1].sprites,
              (std::vector<engine::Ref<engine::Sprite>>{SpriteCatalog::Get("box_b"), SpriteCatalog::Get("box_ui"),
                                                        SpriteCatalog::Get("box_a"), SpriteCatalog::Get("box_b")}));
    // A kind counted from the board keeps its goal at 0.
    EXPECT_TRUE(field->targets[2].countFromField);
    EXPECT_EQ(field->targets[2].count, 0);
    // A zero count of a counted kind leaves the goal out and says so.
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Target: 0"));
}

TEST_F(FieldTest, ResettingTheBoardReturnsItsObjectsAndAnotherLevelLoadsInTheSameScene) {
    Load({"...", "..."});
    const size_t pooled = pool->pooledObjects.size();
    std::vector<engine::Ref<Item>> onBoard(field->items.begin(), field->items.end());
    engine::Ref<Square> square = field->squares[0].Get();
    field->ResetField();
    EXPECT_TRUE(field->items.empty());
    EXPECT_TRUE(field->squares.empty());
    EXPECT_TRUE(field->targets.empty());
    for (auto& item : onBoard) EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_EQ(pool->pooledObjects.size(), pooled); // the pool made no copies again
    fx.Frames(FramesFor(0.5));                     // the old loops are gone
    EXPECT_FALSE(square);

    Load({"..", "..", ".."});
    EXPECT_EQ(field->items.size(), 6u);
    EXPECT_EQ(field->transform()->childCount(), 6);
    Settle();
    EXPECT_EQ(std::count_if(field->items.begin(), field->items.end(), [](auto& item) { return !item; }), 0);
}

} // namespace

namespace {

// Blocks and a bonus that record the taps they get.
class TappedBlock : public Item {
public:
    static inline std::vector<Vector2Int> taps;
    void ActivateItem() override { taps.push_back(pos); }
};
class TappedBonus : public Tessary::Scripts::Items::BonusItem {
public:
    void ActivateItem() override { TappedBlock::taps.push_back({-1, -1}); }
};

class FieldAutoplayTest : public ::testing::Test, public BoardFixture {
protected:
    void SetUp() override {
        TappedBlock::taps.clear();
        // The shipped block and rocket, noting the taps instead of making moves.
        extraTemplates = [] {
            RegisterItemKind<TappedBlock>(Tessary::Templates::BoardTemplates::kBlock);
            RegisterItemKind<TappedBonus>(Tessary::Templates::BoardTemplates::kRocket);
        };
        BoardOptions options;
        options.debugSettings = R"({"AI": true})";
        PoolVariant(options, Tessary::Templates::BoardTemplates::kBlock);
        PoolVariant(options, Tessary::Templates::BoardTemplates::kRocket);
        Boot(options);
    }
};

TEST_F(FieldAutoplayTest, AutoplayTapsABlockOfOneOfTheTwoLargestGroupsEveryHalfSecond) {
    // Groups of 4 (colour 0), 3 (colour 1) and 2 (colour 2).
    Load({"00112", "00132"});
    // The settings ask for autoplay, but this is a production build: it stays off until switched on.
    EXPECT_FALSE(field->AI());
    field->SetAI(true);
    EXPECT_TRUE(field->AI());
    fx.Frames(40); // not while the level prepares
    EXPECT_TRUE(TappedBlock::taps.empty());
    levelManager->SetGameState(GameState::Playing);
    fx.Frames(FramesFor(2));
    ASSERT_GE(TappedBlock::taps.size(), 3u);
    for (Vector2Int tap : TappedBlock::taps) EXPECT_NE(At(tap.x, tap.y)->Color(), 2) << tap.ToString();
    EXPECT_LE(TappedBlock::taps.size(), 4u);

    field->SetAI(false);
    const size_t taps = TappedBlock::taps.size();
    fx.Frames(FramesFor(2));
    EXPECT_EQ(TappedBlock::taps.size(), taps);
}

TEST_F(FieldAutoplayTest, AutoplayFiresABonusBeforeAnyGroup) {
    Load({"00R", "000"});
    field->SetAI(true);
    levelManager->SetGameState(GameState::Playing);
    fx.Frames(FramesFor(0.6));
    ASSERT_EQ(TappedBlock::taps.size(), 1u);
    EXPECT_EQ(TappedBlock::taps[0], Vector2Int(-1, -1));
}

} // namespace

namespace {

TEST_F(FieldTest, ItemsThatLeaveAtTheBottomMarkTheLowestSquaresWithArrowsAndGoWhenTheyLand) {
    Load({"D.", "..", ".#"});
    EXPECT_FALSE(field->GetSquare(0, 1)->bottom);
    EXPECT_TRUE(field->GetSquare(0, 2)->bottom);
    EXPECT_TRUE(field->GetSquare(1, 1)->bottom); // the lowest playable square of its column
    EXPECT_FALSE(field->GetSquare(1, 0)->bottom);
    fx.Frame();
    engine::Transform* arrow = field->GetSquare(0, 2)->transform()->Find("Arrow(Clone)");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->localPosition(), Vector3(0, -0.8f, 0));
    EXPECT_NEAR(arrow->localEulerAngles().z, 270, 1e-3);
    EXPECT_EQ(arrow->localScale(), Vector3::one());
    auto* sparks = arrow->gameObject()->GetComponentInChildren<engine::ParticleSystem>();
    EXPECT_NEAR(sparks->main.startRotation, -engine::Mathf::PI / 2, 1e-5);
    EXPECT_EQ(field->GetSquare(0, 1)->transform()->Find("Arrow(Clone)"), nullptr);

    // Falling onto its column's bottom square, it is destroyed there.
    Item* ingredient = At(0, 0);
    At(0, 1)->PutBackIntoPool();
    At(0, 2)->PutBackIntoPool();
    field->PrepareFallItems();
    fx.RunUntil([&] { return !ingredient->falling; }, 120);
    EXPECT_FALSE(ingredient->gameObject()->activeSelf());
    EXPECT_NE(At(0, 2), ingredient);
}

TEST_F(FieldTest, OneBoardAndOneLevelManagerPerScene) {
    auto* second = engine::GameObject::Create("Field 2")->AddComponent<Field>();
    auto* manager = engine::GameObject::Create("LevelManager 2")->AddComponent<LevelManager>();
    engine::Ref<engine::GameObject> secondObject(second->gameObject()), managerObject(manager->gameObject());
    fx.Frame();
    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(managerObject);
    EXPECT_EQ(Field::Instance(), field);
    EXPECT_EQ(LevelManager::Instance(), levelManager);

    std::vector<GameState> seen;
    LevelManager::OnGamestateChanged += rt::Delegate<GameState>([&](GameState s) { seen.push_back(s); }, "seen");
    levelManager->SetGameState(GameState::PreWinAnimation);
    EXPECT_EQ(levelManager->GameState(), GameState::PreWinAnimation);
    EXPECT_EQ(seen, std::vector<GameState>{GameState::PreWinAnimation});
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  PreWinAnimation"));
}

TEST(FieldSettingsTest, MissingSettingsAreReportedAndTheBoardStillWorks) {
    // Without game settings (a rejected fall curve here) blocks land at once; without a bonus table
    // the start is not broken up and no block forms a bonus.
    BoardFixture board;
    BoardOptions options;
    options.gameSettings = R"({"fallingCurve": {"keys": [{"time": 0, "value": 0}]}})";
    options.bonusTable = "";
    board.Boot(options);
    EXPECT_TRUE(board.fx.HasLine(LogType::Error,
                                 "LevelManager: the settings asset Settings/GameSettings is missing or could not be read."));
    EXPECT_TRUE(board.fx.HasLine(
        LogType::Error, "LevelManager: the settings asset Settings/BonusMatchesSettings is missing or could not be read."));
    board.Load({"000", "...", "..."});
    EXPECT_TRUE(board.fx.HasLine(LogType::Error, "Field: without a bonus table the starting groups are not broken up."));
    Item* top = board.At(1, 0);
    board.At(1, 1)->PutBackIntoPool();
    board.At(1, 2)->PutBackIntoPool();
    board.field->PrepareFallItems();
    EXPECT_EQ(board.At(1, 2), top);
    EXPECT_FALSE(top->falling);
    EXPECT_EQ(top->transform()->position(), board.field->GetWorldPosition({1, 2}));
    board.fx.Frame();
    EXPECT_EQ(board.At(0, 0)->bonusNum, 0);
}

} // namespace
