// The bonus items fired with the game's effect templates on small fixed boards: what a rocket's sweep and
// each pair's effect clears, the score shown, one completion report, the activity blocker while a rocket
// and a bomb play, and a chain of bonuses from one tap ending on a stable, refilled board.
#include "game/Templates/EffectTemplates.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/Effects/BonusRocketEffectData.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Bomb.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Pinwheel.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"
#include "game/Scripts/testing/BonusBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using Tessary::Templates::EffectTemplates;
using engine::LogType;
using engine::Vector2Int;
using Scripts::Items::BonusItem;
using Scripts::Items::Rocket;

// The bonus board with the game's effect templates, and the score pops shown.
class FiringBoard : public BonusBoard {
public:
    void Start(const std::vector<std::string>& rows, bool frozen = true) {
        extraTemplates = [] { EffectTemplates::Register(); };
        BonusBoard::Start(rows, frozen);
    }
    // The texts of the score pops shown, oldest first (the shipped pop goes back to the pool after its
    // 0.8 s, so those gone count too; a pooled pop never shown has no text).
    std::vector<std::string> Pops() const {
        auto texts = engine::Object::FindObjectsOfType<engine::TextLabel>(true);
        std::sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        std::vector<std::string> shown;
        for (auto* text : texts)
            if (!text->text().empty()) shown.push_back(text->text());
        return shown;
    }
};

class BonusFiringTest : public ::testing::Test, public FiringBoard {};

struct SweepCase {
    const char* name;
    std::vector<std::string> rows;
    Vector2Int tapped;
    std::function<void(FiringBoard&)> setUp; // may be empty
    std::vector<std::string> left;
    std::vector<std::string> pops;
};

TEST_F(BonusFiringTest, EachBonusAndPairClearsItsCellsThroughItsEffectAndReportsOnce) {
    auto direction = [](std::vector<std::pair<Vector2Int, bool>> rockets) {
        return [rockets](FiringBoard& b) {
            for (auto [cell, horizontal] : rockets) dynamic_cast<Rocket*>(b.At(cell.x, cell.y))->SetHorizontal(horizontal);
        };
    };
    const std::vector<SweepCase> cases = {
        {"a rocket sweeps its row both ways", {"01230", "12R01", "23012"}, {2, 1}, direction({{{2, 1}, true}}),
         {"01230", ".....", "23012"}, {"500"}},
        {"a rocket sweeps its column at the edge", {"0123R", "12301", "23012"}, {4, 0}, direction({{{4, 0}, false}}),
         {"0123.", "1230.", "2301."}, {"300"}},
        {"a rocket's heads pass a sturdy item", {"01230", "R2301", "23012"}, {0, 1},
         [direction](FiringBoard& b) {
             direction({{{0, 1}, true}})(b);
             b.At(3, 1)->explodable = false;
         },
         {"01230", "...0.", "23012"}, {"500"}},
        {"two rockets sweep a three-wide cross", {"01230", "12301", "2RR12", "30123", "01230"}, {1, 2}, {},
         {"...30", ".....", ".....", ".....", "...30"}, {"2600"}},
        {"a rocket and a bomb sweep a two-wide cross", {"01230", "12301", "2RO12", "30123", "01230"}, {1, 2}, {},
         {"..230", ".....", ".....", "..123", "..230"}, {}},
        {"two bombs blast the box of radius 3", {"012301230", "1230O1230", "1230O1230", "012301230"}, {4, 1}, {},
         {"0.......0", "1.......0", "1.......0", "0.......0"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FiringBoard board;
        board.Start(c.rows);
        if (c.setUp) c.setUp(board);
        ASSERT_NE(board.FireAt(c.tapped), nullptr);
        ASSERT_TRUE(board.RunUntilCalledBack(1, 3));
        board.fx.Frames(FramesFor(1.5));
        EXPECT_EQ(board.callbacks, 1);
        EXPECT_EQ(board.Left(), c.left);
        if (!c.pops.empty()) {
            EXPECT_EQ(board.Pops(), c.pops);
        }
        // The effects have removed themselves; taps are let through again.
        EXPECT_EQ(engine::Object::FindObjectsOfType<Scripts::Effects::BonusRocketEffectData>().size(), 0u);
        EXPECT_FALSE(board.blocker->activeSelf());
        EXPECT_FALSE(board.fx.HasLine(LogType::Error, "does not exist"));
    }
}

TEST_F(BonusFiringTest, TapsAreBlockedWhileARocketAndABombPlay) {
    Start({"01230", "12301", "2RO12", "30123"});
    dynamic_cast<BonusItem*>(At(1, 2))->ActivateBonus(true, [this] { ++callbacks; });
    EXPECT_TRUE(blocker->activeSelf());
    // The pair meets in 0.3 s, then its effect plays; the blocker goes off 0.6 s later.
    fx.Frames(FramesFor(0.8));
    EXPECT_TRUE(blocker->activeSelf());
    fx.Frames(FramesFor(0.2));
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(BonusFiringTest, AChainOfBonusesFromOneTapFiresEachOnceAndEndsOnAStableRefilledBoardScoringWhatWentDown) {
    // The tapped rocket's row holds a bomb, whose square holds a second rocket (vertical), whose column
    // holds a pinwheel of colour 0.
    Start({"01230", "R1O23", "230R1", "30123", "012P1"}, false);
    dynamic_cast<Rocket*>(At(0, 1))->SetHorizontal(true);
    dynamic_cast<Rocket*>(At(3, 2))->SetHorizontal(false);
    moves->SetValue(5);
    std::vector<BonusItem*> bonuses;
    for (auto [x, y] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{3, 2}, std::pair{3, 4}})
        bonuses.push_back(dynamic_cast<BonusItem*>(At(x, y)));
    RecordDestructions();
    ASSERT_TRUE(PlayMove(bonuses[0], 20));
    for (BonusItem* bonus : bonuses) {
        EXPECT_TRUE(bonus->activated) << bonus->name();
        // Each fired once: a pair's bonuses go back to the pool unseen, every other bonus is finished once.
        EXPECT_LE(finished[bonus], 1) << bonus->name();
    }
    EXPECT_EQ(score->value, destroyedScore);
    EXPECT_GT(destroyedScore, 0);
    for (int y = 0; y < field->size.y; ++y)
        for (int x = 0; x < field->size.x; ++x) EXPECT_NE(At(x, y), nullptr) << x << ", " << y;
    EXPECT_TRUE(Settled());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_EQ(moves->value, 5);
    EXPECT_FALSE(fx.HasLine(LogType::Error, "does not exist"));
}

} // namespace
} // namespace Tessary::Testing
