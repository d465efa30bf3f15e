#include "game/Scripts/Gameplay/LevelHandle/Field.h"

#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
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
