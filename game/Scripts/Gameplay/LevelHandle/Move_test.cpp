// The player's move, driven through the engine's input: a tap on a block's collider reaches the item,
// its checks, and the level manager's move (group removal, moves, score, bonus creation, queued bonuses,
// the refill).
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using Scripts::BoostType;
using Scripts::GameManager;
using Scripts::Items::BonusItem;
using Scripts::Items::BonusItemTypes;
using engine::Input;
using engine::LogType;

using engine::testing::FramesFor;

// A bonus that records its firings; with hold set it reports completion only when released.
class RecordingBonus : public BonusItem {
public:
    struct Firing {
        const BonusItem* bonus;
        bool byTouch;
        double time;
    };
    static inline std::vector<Firing> firings;
    static inline bool hold = false;
    static inline std::vector<std::function<void()>> held;

    void ActivateBonus(bool byTouch, std::function<void()> callback) override {
        firings.push_back({this, byTouch, engine::Time::timeAsDouble()});
        if (hold) {
            activated = true;
            held.push_back(std::move(callback));
            return;
        }
        BonusItem::ActivateBonus(byTouch, std::move(callback));
    }
};

// The puzzle's test board with a camera, an event system and a canvas, and a record of the level
// manager's move events.
class TapBoard : public BoardFixture {
public:
    std::vector<std::string> events;
    std::vector<Item*> touched;
    engine::GameObject* canvas = nullptr;

    void Start(const BoardOptions& options = {}) {
        RecordingBonus::firings.clear();
        RecordingBonus::hold = false;
        RecordingBonus::held.clear();
        // The shipped rocket, recording its firings.
        extraTemplates = [] { RegisterItemKind<RecordingBonus>(Templates::BoardTemplates::kRocket); };
        BoardOptions withRecording = options;
        PoolVariant(withRecording, Templates::BoardTemplates::kRocket);
        Boot(withRecording);
        AddTapInput();
        canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();

        LevelManager::OnStartMove += rt::Delegate<>([this] { events.push_back("start"); }, "test");
        LevelManager::OnAfterMove += rt::Delegate<>([this] { events.push_back("after"); }, "test");
        LevelManager::OnItemTouched += rt::Delegate<Item*>([this](Item* item) {
            events.push_back("touched");
            touched.push_back(item);
        }, "test");
    }

    // Loads the rows (colours as digits) and lets the level play.
    void Play(const std::vector<std::string>& rows, int movesLeft = 20) {
        Load(rows);
        moves->SetValue(movesLeft);
        levelManager->SetGameState(GameState::Playing);
        fx.Frames(2); // the board has searched its groups
    }
    // A press and release at the item through the main camera; returns after the release's frame.
    void Tap(Item* item) {
        ASSERT_NE(item, nullptr);
        Input::QueueWorldTap(item->transform()->position());
        fx.Frames(2);
    }
    // Frames until the move's last step and the refill are done.
    void FinishMove() {
        fx.Frames(FramesFor(1.5));
        Settle();
    }
    bool BoardFull() const {
        for (int x = 0; x < field->size.x; ++x)
            for (int y = 0; y < field->size.y; ++y)
                if (!At(x, y)) return false;
        return true;
    }
    std::string PopText() const {
        // The pool's "Score" pop is the only text of the board's scene.
        auto* text = engine::Object::FindObjectOfType<engine::TextLabel>();
        return text ? text->text() : "";
    }
};

class MoveTest : public ::testing::Test, public TapBoard {
protected:
    void SetUp() override { Start(); }
};

// Bottom row from the left, then the row above from the left: a group of `size` blocks of colour 3 in
// a 6 × 4 board of colours 1 and 2 that form no group; the tapped block is the bottom-left one.
std::vector<std::string> GroupBoard(int size) {
    std::vector<std::string> rows = {"121212", "212121", "121212", "212121"};
    for (int i = 0; i < size; ++i) rows[static_cast<size_t>(3 - i / 6)][static_cast<size_t>(i % 6)] = '3';
    return rows;
}

TEST_F(MoveTest, ATapOnAGroupRemovesItSpendsOneMoveScoresEveryBlockAndRefills) {
    Play(GroupBoard(2));
    std::vector<engine::Ref<Item>> group = {At(0, 3), At(1, 3)};
    Item* tapped = At(0, 3);
    const engine::Vector3 where = tapped->transform()->position();
    Tap(tapped);

    EXPECT_TRUE(fx.HasLine(LogType::Log, "Item: OnMouseDown"));
    EXPECT_EQ(touched, std::vector<Item*>{tapped});
    EXPECT_EQ(levelManager->lastTouchPosition, where);
    EXPECT_EQ(moves->value, 19);
    EXPECT_EQ(levelManager->moveCounter, 1);
    EXPECT_EQ(score->value, 200);
    EXPECT_EQ(PopText(), "200");
    // Removed in place at once, with their effects.
    for (const auto& block : group) EXPECT_FALSE(block->gameObject()->activeSelf());
    EXPECT_NE(engine::GameObject::Find("BlockExplosion"), nullptr);

    FinishMove();
    EXPECT_EQ(events, (std::vector<std::string>{"touched", "start", "after"}));
    EXPECT_EQ(levelManager->moveAfterCounter, 1);
    EXPECT_TRUE(BoardFull());
    EXPECT_TRUE(levelManager->destroyingBonusesList.empty());
}

TEST_F(MoveTest, ATapOnASingleBlockMakesNoMove) {
    Play(GroupBoard(2));
    const auto before = Colors();
    Tap(At(3, 0));
    FinishMove();
    EXPECT_EQ(events, (std::vector<std::string>{"touched", "start"}));
    EXPECT_EQ(moves->value, 20);
    EXPECT_EQ(levelManager->moveCounter, 0);
    EXPECT_EQ(levelManager->moveAfterCounter, 0);
    EXPECT_EQ(score->value, 0);
    EXPECT_EQ(PopText(), "");
    EXPECT_EQ(Colors(), before);
}

// Each kind of row of the bonus table: bonus 0 removes the group in place; a bonus number above 0
// sends the blocks to the tapped cell in 0.1 s, where the row's bonus forms; a bonus number at or above
// the table's row count sends them there too but forms nothing, and the refill goes on.
TEST(MoveCasesTest, TheGroupsSizeChoosesWhatTheMoveLeavesAtTheTappedCell) {
    struct Case {
        const char* name;
        std::string table;
        int size;
        std::optional<BonusItemTypes> bonus; // none: no bonus item forms
        bool flies;
    };
    const std::string standard = BoardOptions{}.bonusTable;
    const std::string rowsTooFew = R"({"BonusMatches": [
        {"minMatches": 1, "maxMatches": 4, "bonusNum": 0},
        {"minMatches": 5, "maxMatches": 6, "bonusNum": 4, "prefab": "Blocks/Rocket"},
        {"minMatches": 7, "maxMatches": 8, "bonusNum": 2, "prefab": "Blocks/Bomb"},
        {"minMatches": 9, "maxMatches": 1000, "bonusNum": 3, "prefab": "Blocks/Pinwheel"}]})";
    const std::vector<Case> cases = {
        {"four: bonus 0, in place", standard, 4, std::nullopt, false},
        {"five: a rocket", standard, 5, BonusItemTypes::Rocket, true},
        {"seven: a bomb", standard, 7, BonusItemTypes::Bomb, true},
        {"nine: a pinwheel", standard, 9, BonusItemTypes::Pinwheel, true},
        {"bonus number 4 of 4 rows: none", rowsTooFew, 5, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A board per case: the table is read when the level manager wakes.
        TapBoard board;
        BoardOptions options;
        options.bonusTable = c.table;
        board.Start(options);
        board.Play(GroupBoard(c.size));
        std::vector<engine::Ref<Item>> group;
        for (int i = 0; i < c.size; ++i) group.emplace_back(board.At(i % 6, 3 - i / 6));
        const engine::Vector3 cell = board.At(0, 3)->transform()->position();
        const engine::Vector3 start = group.back()->transform()->position();
        board.Tap(board.At(0, 3));

        EXPECT_EQ(board.moves->value, 19);
        EXPECT_EQ(board.PopText(), std::to_string(100 * c.size));
        EXPECT_EQ(board.levelManager->bonusAppearAnimate, c.bonus.has_value());
        if (!c.flies) {
            for (const auto& block : group) EXPECT_FALSE(block->gameObject()->activeSelf());
        } else {
            // On their way: active, between where they stood and the tapped cell, and still scoreless.
            Item* last = group.back().Get();
            ASSERT_TRUE(last->gameObject()->activeSelf());
            const float left = (last->transform()->position() - cell).magnitude();
            EXPECT_GT(left, 0.0f);
            EXPECT_LT(left, (start - cell).magnitude());
            EXPECT_EQ(board.score->value, 0);
            board.fx.Frames(FramesFor(0.1));
            for (const auto& block : group) EXPECT_FALSE(block->gameObject()->activeSelf());
            // Destroyed without effects.
            EXPECT_EQ(engine::GameObject::Find("BlockExplosion"), nullptr);
        }
        board.fx.Frames(FramesFor(0.1));
        Item* left = board.At(0, 3);
        if (c.bonus) {
            ASSERT_NE(left, nullptr);
            ASSERT_NE(left->bonus, nullptr);
            EXPECT_EQ(left->bonus->type, *c.bonus);
            if (*c.bonus == BonusItemTypes::Pinwheel) {
                EXPECT_EQ(left->Color(), 3); // the group's colour
            }
            // The refill waits while the bonus forms.
            EXPECT_TRUE(board.levelManager->bonusAppearAnimate);
            EXPECT_EQ(board.At(1, 3), nullptr);
        } else if (left) {
            EXPECT_EQ(left->bonus, nullptr);
        }
        board.FinishMove();
        EXPECT_FALSE(board.levelManager->bonusAppearAnimate);
        EXPECT_TRUE(board.BoardFull());
        EXPECT_EQ(board.score->value, 100 * c.size);
        EXPECT_EQ(board.levelManager->moveAfterCounter, 1);
        if (c.bonus) {
            ASSERT_NE(board.At(0, 3)->bonus, nullptr);
            EXPECT_EQ(board.At(0, 3)->bonus->type, *c.bonus);
        }
    }
}

// Each refusal: the press reaches the item, which ignores it; nothing of the move happens.
TEST(MoveCasesTest, ATapIsRefusedDuringAFallOverTheInterfaceAndOutsidePlay) {
    struct Case {
        const char* name;
        // Prepares the board; returns the block to tap.
        std::function<Item*(TapBoard&)> arrange;
    };
    const std::vector<Case> cases = {
        {"falling",
         [](TapBoard& b) {
             // Taking the bottom pair lets the pair above fall; the tap comes while it falls.
             b.Play({"3312", "2121", "1233"});
             b.Tap(b.At(2, 2));
             Item* above = b.At(2, 1);
             EXPECT_TRUE(b.fx.RunUntil([&] { return above->falling; }, 60));
             b.events.clear();
             b.touched.clear();
             b.moves->SetValue(20);
             return above;
         }},
        {"over the interface",
         [](TapBoard& b) {
             b.Play(GroupBoard(2));
             auto* cover = engine::GameObject::CreateUI("Cover", b.canvas->transform());
             auto* rect = cover->rectTransform();
             rect->SetAnchorMin({0, 0});
             rect->SetAnchorMax({1, 1});
             rect->SetSizeDelta({0, 0});
             cover->AddComponent<engine::Image>();
             return b.At(0, 3);
         }},
        {"not touchable",
         [](TapBoard& b) {
             b.Play(GroupBoard(2));
             b.At(0, 3)->touchable = false;
             return b.At(0, 3);
         }},
        {"state Prepare",
         [](TapBoard& b) {
             b.Play(GroupBoard(2));
             b.levelManager->SetGameState(GameState::Prepare);
             return b.At(0, 3);
         }},
        {"state PreWin",
         [](TapBoard& b) {
             b.Play(GroupBoard(2));
             b.levelManager->SetGameState(GameState::PreWin);
             return b.At(0, 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TapBoard board;
        board.Start();
        Item* item = c.arrange(board);
        ASSERT_NE(item, nullptr);
        const int counter = board.levelManager->moveCounter;
        const int scored = board.score->value;
        board.fx.ClearLines();
        board.Tap(item);
        EXPECT_TRUE(board.fx.HasLine(LogType::Log, "Item: OnMouseDown"));
        EXPECT_TRUE(board.touched.empty());
        EXPECT_EQ(board.moves->value, 20);
        EXPECT_EQ(board.levelManager->moveCounter, counter);
        EXPECT_EQ(board.score->value, scored);
    }
}

TEST_F(MoveTest, ATapIsTakenInTheTutorialState) {
    Play(GroupBoard(2));
    levelManager->SetGameState(GameState::Tutorial);
    Tap(At(0, 3));
    EXPECT_EQ(moves->value, 19);
}

TEST_F(MoveTest, AWildcardSharedByTwoGroupsCountsForTheFirstOnlyAndTheOtherMakesNoMove) {
    // Rows from the top, columns from the left: the 0 group with the wildcard is found first. The 1s
    // with the wildcard would make five, a rocket's size.
    Play({"00*1111", "2323232", "3232323"});
    Item* other = At(3, 0);
    ASSERT_EQ(other->bonusNum, 1);
    Tap(other);
    EXPECT_EQ(moves->value, 20);
    EXPECT_EQ(levelManager->moveCounter, 0);
    EXPECT_EQ(score->value, 0);
    // Nothing forms over the tapped block, and the refill is not held.
    EXPECT_FALSE(levelManager->bonusAppearAnimate);
    fx.Frames(FramesFor(0.6));
    EXPECT_EQ(At(3, 0), other);
    EXPECT_TRUE(other->gameObject()->activeSelf());

    Tap(At(0, 0));
    EXPECT_EQ(moves->value, 19);
    EXPECT_EQ(score->value, 300);
    EXPECT_TRUE(other->gameObject()->activeSelf());
}

TEST_F(MoveTest, AGroupSearchedFromAWildcardHoldsWildcardsOnly) {
    // The wildcards come first in the scan: their own group is recorded, the 0 block stays out.
    Play({"*0", "*1", "12"});
    Item* block = At(1, 0);
    Tap(At(0, 0));
    EXPECT_EQ(moves->value, 19);
    EXPECT_EQ(levelManager->moveCounter, 1);
    EXPECT_TRUE(block->gameObject()->activeSelf());
    EXPECT_EQ(At(1, 0), block);
}

TEST_F(MoveTest, TheMovesCounterGatesEveryMoveAndNeverGoesBelowZero) {
    Play({"3312", "2121", "1244"}, 1);
    Tap(At(0, 0));
    EXPECT_EQ(moves->value, 0);
    EXPECT_EQ(levelManager->moveCounter, 1);
    const int scored = score->value;
    // With no move left a tap on a group does nothing beyond its report. (The level manager has ended
    // the level meanwhile, having no out-of-moves offer to show; put back in play, the tap itself still
    // makes no move.)
    EXPECT_EQ(levelManager->GameState(), GameState::GameOver);
    levelManager->SetGameState(GameState::Playing);
    Item* other = At(2, 2);
    Tap(other);
    EXPECT_EQ(touched.size(), 2u);
    EXPECT_EQ(moves->value, 0);
    EXPECT_EQ(levelManager->moveCounter, 1);
    EXPECT_EQ(score->value, scored);
    EXPECT_TRUE(other->gameObject()->activeSelf());
}

TEST_F(MoveTest, AnArmedBoosterIsSpentOnTheTappedItemWithoutAMoveEvenWhenItIsNotTouchable) {
    auto* gameManager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Play(GroupBoard(2));
    gameManager->boostTypesGame = {BoostType::Hammer, BoostType::Rocket};
    Item* item = At(0, 3);
    item->touchable = false;
    Tap(item);
    EXPECT_EQ(touched, std::vector<Item*>{item});
    EXPECT_TRUE(gameManager->boostTypesGame.empty());
    EXPECT_EQ(moves->value, 20);
    EXPECT_EQ(levelManager->moveCounter, 0);
    EXPECT_TRUE(item->gameObject()->activeSelf());
    // Disarmed: the untouchable block refuses the next tap.
    Tap(item);
    EXPECT_EQ(touched.size(), 1u);
}

TEST_F(MoveTest, ATappedBonusFiresByTouchAndTheMoveWaitsForItWithoutSpendingAMove) {
    RecordingBonus::hold = true;
    Play({"R12", "212", "121"});
    engine::Ref<Item> rocket(At(0, 0));
    Tap(rocket.Get());
    ASSERT_EQ(RecordingBonus::firings.size(), 1u);
    EXPECT_TRUE(RecordingBonus::firings[0].byTouch);
    EXPECT_EQ(moves->value, 20);
    EXPECT_EQ(levelManager->moveCounter, 0);
    // Held: the move waits, the rocket stays.
    fx.Frames(FramesFor(2));
    EXPECT_EQ(events, (std::vector<std::string>{"touched", "start"}));
    EXPECT_TRUE(rocket->gameObject()->activeSelf());

    ASSERT_EQ(RecordingBonus::held.size(), 1u);
    RecordingBonus::held[0]();
    fx.Frames(1);
    EXPECT_FALSE(rocket->gameObject()->activeSelf());
    FinishMove();
    EXPECT_EQ(events, (std::vector<std::string>{"touched", "start", "after"}));
    EXPECT_EQ(levelManager->moveAfterCounter, 1);
    EXPECT_EQ(moves->value, 20);
}

TEST_F(MoveTest, QueuedBonusesFireInOrderHalfASecondApartBeforeTheMoveEnds) {
    Play({"R1R", "212", "133"});
    std::vector<engine::Ref<BonusItem>> rockets = {At(2, 0)->bonus, At(0, 0)->bonus};
    // What an area effect of the move would queue, the last added while the first fires.
    LevelManager::OnStartMove += rt::Delegate<>([&] {
        levelManager->destroyingBonusesList.push_back(rockets[0]);
    }, "queue");
    RecordingBonus::hold = false;
    const double tapped = engine::Time::timeAsDouble();
    Tap(At(1, 2));
    levelManager->destroyingBonusesList.push_back(rockets[1]);
    fx.Frames(FramesFor(0.6));
    ASSERT_EQ(RecordingBonus::firings.size(), 2u);
    EXPECT_EQ(RecordingBonus::firings[0].bonus, rockets[0].Get());
    EXPECT_EQ(RecordingBonus::firings[1].bonus, rockets[1].Get());
    EXPECT_FALSE(RecordingBonus::firings[0].byTouch);
    EXPECT_FALSE(RecordingBonus::firings[1].byTouch);
    EXPECT_NEAR(RecordingBonus::firings[1].time - RecordingBonus::firings[0].time, 0.5, 0.02);
    EXPECT_NEAR(RecordingBonus::firings[0].time - tapped, 1.0 / 60, 0.02);
    // OnAfterMove comes after the last one's wait.
    EXPECT_EQ(events, (std::vector<std::string>{"touched", "start"}));
    FinishMove();
    EXPECT_EQ(events, (std::vector<std::string>{"touched", "start", "after"}));
    EXPECT_TRUE(levelManager->destroyingBonusesList.empty());
}

TEST_F(MoveTest, AnItemLeavingAtTheBottomRowIsHandedToTheMoveAsIfTapped) {
    Play({"D1", "32", "31"});
    Item* ingredient = At(0, 0);
    Item* tapped = At(0, 2);
    // Taking the pair of 3s from under it lets it fall onto the bottom square of its column.
    Tap(tapped);
    EXPECT_TRUE(fx.RunUntil([&] { return touched.size() == 2; }, 120));
    EXPECT_EQ(touched, (std::vector<Item*>{tapped, ingredient}));
    EXPECT_FALSE(ingredient->gameObject()->activeSelf());
}

TEST_F(MoveTest, AStoppedMoveNeverLeavesTheRefillWaitingForABonus) {
    Play(GroupBoard(5));
    Tap(At(0, 3));
    ASSERT_TRUE(levelManager->bonusAppearAnimate);
    levelManager->StopAllCoroutines();
    EXPECT_FALSE(levelManager->bonusAppearAnimate);
}

} // namespace
} // namespace Tessary::Testing
