// The board's shipped templates as the game's own fixture builds its boards from them: a plain block's pop
// wears down the obstacles on its cross, and a block without that flag leaves them alone.
#include "game/Templates/BoardTemplates.h"

#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/Items/Snail.h"
#include "game/Scripts/testing/BoardFixture.h"
#include "game/Templates/ObstacleTemplates.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessary::Testing {
namespace {

using Scripts::Items::Item;
using Scripts::Items::Snail;
using Templates::ObstacleTemplates;

class BoardTemplatesTest : public ::testing::Test, public BoardFixture {
protected:
    void SetUp() override {
        BoardOptions options;
        options.poolSettings.insert(options.poolSettings.rfind(']'), R"(,
            {"objectToPool": "Blocks/Box", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
            {"objectToPool": "Blocks/Snail", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true})");
        Boot(options);
    }
    // A 2 × 2 board: a plain block of colour 0 at (0, 0), the obstacle at (1, 0), plain blocks of colour 1
    // elsewhere.
    void LoadBesideObstacle(const std::string& obstacle) {
        const std::string plain = R"({"type": 2, "block": "Blocks/Item", "color": 1})";
        LoadJson(R"({"num": 1, "moves": 20, "colorsMin": 0, "colors": 2, "size": {"x": 2, "y": 2}, "Blocks": [)"
                 R"({"type": 2, "block": "Blocks/Item", "color": 0}, {"type": 2, "block": ")" +
                 obstacle + R"("}, )" + plain + ", " + plain + "]}");
    }
};

struct PopCase {
    const char* name;
    const char* obstacle;
    bool blockWearsDown; // the shipped block as it is, or with its flag switched off in the test
    bool obstacleGone;
    int snailHpLeft; // -1: not a snail
};

TEST_F(BoardTemplatesTest, TheShippedPlainBlocksPopWearsDownTheObstaclesBesideIt) {
    const PopCase cases[] = {
        {"a box beside the shipped block goes", ObstacleTemplates::kBox, true, true, -1},
        {"a snail beside it takes one hit", ObstacleTemplates::kSnail, true, false, ObstacleTemplates::kSnailHp - 1},
        {"a block without the flag leaves the box", ObstacleTemplates::kBox, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBesideObstacle(c.obstacle);
        Item* block = At(0, 0);
        Item* obstacle = At(1, 0);
        ASSERT_NE(block, nullptr);
        ASSERT_NE(obstacle, nullptr);
        EXPECT_TRUE(block->destroyObstaclesAround) << "as shipped";
        block->destroyObstaclesAround = c.blockWearsDown;
        ++levelManager->moveCounter;
        // The move's pop: with its neighbours.
        block->DestroyItemStart(false, 0, false, "", true);
        EXPECT_EQ(At(1, 0) == nullptr, c.obstacleGone);
        if (c.snailHpLeft >= 0) {
            auto* snail = dynamic_cast<Snail*>(obstacle);
            ASSERT_NE(snail, nullptr);
            EXPECT_EQ(snail->hp, c.snailHpLeft);
        }
        EXPECT_NE(At(0, 1), nullptr) << "a plain neighbour is no obstacle";
    }
}

} // namespace
} // namespace Tessary::Testing
