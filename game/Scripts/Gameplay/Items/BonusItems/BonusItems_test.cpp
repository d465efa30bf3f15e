// The bonus items on small fixed boards: what each bonus and each pair clears (edges, corners, sturdy
// items, the end-of-level cascade), the pair rules and the tapped bonus's partner, the pinwheel's
// sequences, the look restored when a bonus comes out of the pool, the block's type changes, and a chain
// of bonuses set off by one tap. The board here has none of the game's effect templates, so a rocket
// clears its line and a pair its cross at once, as they do when an effect is missing; the sweeps of the
// effects themselves are tested with the game's templates.
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Bomb.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Pinwheel.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"
#include "game/Scripts/Gameplay/Items/ItemTypeChanger.h"
#include "game/Scripts/testing/BonusBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using Scripts::Items::Bomb;
using Scripts::Items::BonusItem;
using Scripts::Items::BonusItemTypes;
using Scripts::Items::ItemTypeChanger;
using Scripts::Items::Pinwheel;
using Scripts::Items::Rocket;
using engine::LogType;
using engine::Vector2Int;

// Counts lines equal to the whole text; a line with anything before or after it is not counted.
size_t Count(const engine::testing::EngineFixture& fx, const std::string& line) {
    const auto messages = fx.Messages(LogType::Log);
    return static_cast<size_t>(std::count(messages.begin(), messages.end(), line));
}

// The fixture is itself a board. Tests that go through several layouts make a separate BonusBoard
// for each one, so that score, counters and log start fresh.
class BonusItemsTest : public ::testing::Test, public BonusBoard {};

// --- what each bonus and pair clears ------------------------------------------------------------------

struct ClearCase {
    const char* name;
    // One string per row from y = 0, one character per x: digits are block colours, R a rocket, O
    // a bomb, P a pinwheel. In "1R30" as the second row, the rocket is at (1, 1).
    std::vector<std::string> rows;
    Vector2Int tapped;
    std::function<void(BonusBoard&)> setUp; // may be empty
    // The board after the firing, in the same form, with '.' for an empty cell.
    std::vector<std::string> left;
    // One for a lone bonus or a tapped pair, plus one for each further bonus that is set off by
    // it.
    int moveWindows; // what the firing adds to moveCounter
};

TEST_F(BonusItemsTest, EachTappedBonusAndPairClearsItsCellsAndReportsOnce) {
    auto horizontal = [](int x, int y, bool h) {
        // Captures by value, because the returned function runs after this call has ended.
        return [=](BonusBoard& b) { b.Bonus<Rocket>(x, y)->SetHorizontal(h); };
    };
    // The two-bomb case shows the cut at the edge: radius 3 around (4, 1) gives columns 1 to 7 and
    // rows -2 to 4, of which rows 0 to 4 exist, so columns 0 and 8 and row 5 stay. In the
    // bomb-and-rocket case the square covers (0, 0) to (2, 2), and the rocket at (2, 2) then takes
    // the rest of row 2, including (3, 2).
    const std::vector<ClearCase> cases = {
        {"a rocket across its row", {"0123", "1R30", "2301"}, {1, 1}, horizontal(1, 1, true),
         {"0123", "....", "2301"}, 1},
        {"a rocket down its column at the edge", {"012R", "1230", "2301"}, {3, 0}, horizontal(3, 0, false),
         {"012.", "123.", "230."}, 1},
        {"a rocket leaves a sturdy item in its row",
         {"0123", "R230", "2301"}, {0, 1},
         [&](BonusBoard& b) {
             horizontal(0, 1, true)(b);
             // The 3 at (2, 1) is the item that has to survive the sweep, while the blocks on both
             // sides of it go.
             b.At(2, 1)->explodable = false;
         },
         {"0123", "..3.", "2301"}, 1},
        {"a bomb in the middle", {"01230", "12301", "23O12", "30123", "01230"}, {2, 2}, {},
         {"01230", "1...1", "2...2", "3...3", "01230"}, 1},
        {"a bomb in the corner", {"O123", "1230", "2301"}, {0, 0}, {}, {"..23", "..30", "2301"}, 1},
        {"a bomb sets off a rocket in its square, which clears its row",
         {"0123", "1O30", "23R1", "3012"}, {1, 1}, horizontal(2, 2, true), {"...3", "...0", "....", "3012"}, 2},
        {"two bombs take the box of radius 3 around the tapped one",
         {"012301230", "1230O1230", "1230O1230", "012301230", "123012301", "230123012"}, {4, 1}, {},
         {"0.......0", "1.......0", "1.......0", "0.......0", "1.......1", "230123012"}, 1},
        {"two rockets take two columns and two rows", {"01230", "1RR01", "23012", "30123"}, {1, 1}, {},
         {"0..30", ".....", ".....", "3..23"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BonusBoard board;
        board.Start(c.rows);
        if (c.setUp) c.setUp(board);
        // Read after setUp, so the difference holds just what the firing adds.
        const int before = board.levelManager->moveCounter;
        ASSERT_NE(board.FireAt(c.tapped), nullptr);
        EXPECT_TRUE(board.RunUntilCalledBack());
        // Another second passes after the first report, so that a second, late one would show up
        // in the count.
        board.fx.Frames(FramesFor(1));
        EXPECT_EQ(board.callbacks, 1);
        EXPECT_EQ(board.Left(), c.left);
        EXPECT_EQ(board.levelManager->moveCounter - before, c.moveWindows);
        // An exception that was logged along the way fails the case even if the cells came out
        // right.
        EXPECT_EQ(board.fx.CountLines(LogType::Exception), 0u);
    }
}

TEST_F(BonusItemsTest, DuringTheEndOfLevelCascadeABombLeavesTheBonusesInItsSquareStanding) {
    Start({"0123", "1O30", "2R01", "3012"});
    levelManager->gameState = GameState::PreWinAnimation;
    // The rocket at (1, 2) lies directly below the bomb, within both its square and its cross.
    Rocket* rocket = Bonus<Rocket>(1, 2);
    // Fired without a tap; with one, the rocket next to it would be taken as a partner and the
    // square would not be tested.
    Bonus<Bomb>(1, 1)->ActivateBonus(false, Callback());
    // No frames are run first: a lone bomb reports before ActivateBonus returns.
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(rocket->activated);
    EXPECT_EQ(Left(), (std::vector<std::string>{"...3", "...0", ".R.1", "3012"}));
}

// --- the pair rules ------------------------------------------------------------------------------------

// A bonus that records how its pair was opened instead of playing it.
class PairProbe : public BonusItem {
public:
    struct Opening {
        // The probe on which the call arrived, which is how the test tells who leads.
        const BonusItem* lead;
        const BonusItem* second;
        double time;
        // True when the pair came through ActivatePinwheelAsSecondBonus, which is given no time,
        // so 0 is recorded there.
        bool asSecond;
    };
    // Shared by the probes, since the pair's calls may land on either of the two; it has to be
    // cleared before each case.
    static inline std::vector<Opening> openings;
    void DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) override {
        openings.push_back({this, secondBonus, time, false});
        // Reports at once, so the case can check the callback without running frames.
        if (callback) callback();
    }
    void ActivatePinwheelAsSecondBonus(BonusItem* secondBonus, bool, std::function<void()> callback) override {
        openings.push_back({this, secondBonus, 0, true});
        if (callback) callback();
    }
};

TEST_F(BonusItemsTest, ThePairRulesPickWhoLeadsAndHowLongTheOpeningTakes) {
    // Has to be set before Start, which needs the template to fill the pool with probes.
    extraTemplates = [] {
        engine::Prefab::Register("Blocks/Probe", [](engine::Transform* parent) {
            auto* root = engine::GameObject::Create("Probe", parent);
            root->AddComponent<engine::BoxCollider2D>();
            root->AddComponent<PairProbe>()->canBePooled = true;
            return root;
        });
    };
    struct Case {
        BonusItemTypes first, second;
        // Whether the bonus passed as second should become the lead. This happens when a rocket or
        // bomb comes first and a pinwheel second.
        bool secondLeads;
        bool asSecond;
        double time;
    };
    const std::vector<Case> cases = {
        {BonusItemTypes::Bomb, BonusItemTypes::Bomb, false, false, 0.5},
        {BonusItemTypes::Bomb, BonusItemTypes::Rocket, false, false, 0.3},
        {BonusItemTypes::Rocket, BonusItemTypes::Rocket, false, false, 0.3},
        {BonusItemTypes::Rocket, BonusItemTypes::Bomb, false, false, 0.3},
        {BonusItemTypes::Pinwheel, BonusItemTypes::Rocket, false, false, 0.3},
        {BonusItemTypes::Pinwheel, BonusItemTypes::Pinwheel, false, false, 0.3},
        {BonusItemTypes::Rocket, BonusItemTypes::Pinwheel, true, true, 0},
        {BonusItemTypes::Bomb, BonusItemTypes::Pinwheel, true, true, 0},
    };
    BoardOptions options;
    // The text goes in just before the closing bracket of the settings' list, which is why it
    // begins with a comma.
    options.poolSettings.insert(options.poolSettings.rfind(']'), R"(,
        {"objectToPool": "Blocks/Probe", "poolName": "Bonuses", "amountToPool": 2, "shouldExpand": true})");
    Start({"012", "123"}, true, options);
    auto make = [this](Vector2Int cell, BonusItemTypes type) {
        // The block drawn in that cell goes back to the pool first, so the probe has the cell to
        // itself.
        if (Item* block = At(cell.x, cell.y)) block->PutBackIntoPool();
        // The index runs row by row: on this board of width 3, cell (1, 1) is 1 + 3 × 1 = 4.
        auto* probe = dynamic_cast<PairProbe*>(field->CreateItem("Probe", cell.x + field->size.x * cell.y, cell));
        // A probe starts as None; its type is set afterwards so that one template can stand for
        // any kind.
        probe->type = type;
        return probe;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Scripts::Items::BonusItemTypeName(c.first)) + " + " +
                     Scripts::Items::BonusItemTypeName(c.second));
        PairProbe::openings.clear();
        PairProbe* first = make({1, 0}, c.first);
        PairProbe* second = make({1, 1}, c.second);
        callbacks = 0;
        // Called directly instead of through a tap, so no random partner is drawn and the order of
        // the two is fixed.
        first->CheckDoubleBonus(second, Callback());
        ASSERT_EQ(PairProbe::openings.size(), 1u);
        const auto& opening = PairProbe::openings[0];
        EXPECT_EQ(opening.lead, c.secondLeads ? second : first);
        EXPECT_EQ(opening.second, c.secondLeads ? first : second);
        EXPECT_EQ(opening.asSecond, c.asSecond);
        // The time was passed as a float, and 0.3f widened to double is not equal to 0.3; the
        // comparison is therefore made at float precision.
        EXPECT_FLOAT_EQ(opening.time, c.time);
        EXPECT_EQ(callbacks, 1);
        if (c.first == BonusItemTypes::Pinwheel) {
            EXPECT_TRUE(fx.HasLine(LogType::Log, "DoubleBonus: Pinwheel + Probe"));
        }
        // Both probes are given back, so the next case can take them from the pool again.
        first->PutBackIntoPool();
        second->PutBackIntoPool();
    }
}

TEST_F(BonusItemsTest, ATappedBonusTakesARandomBonusNeighbourAsPartnerAndOneMoveWindowForThePair) {
    // A bomb with a rocket to its right and a bomb below; a block to its left.
    std::set<std::string> partners;
    // Seeds are tried until both neighbours have been drawn, twelve at most; a pick that always
    // fell on the same one would leave the set with a single entry and fail below.
    for (int seed = 1; seed <= 12 && partners.size() < 2; ++seed) {
        BonusBoard board;
        board.Start({"0122", "2OR0", "1O01"});
        // Seeded after Start, so that random draws made while the board is built do not shift the
        // partner's draw.
        engine::Random::InitState(seed);
        Bomb* tapped = board.Bonus<Bomb>(1, 1);
        const int before = board.levelManager->moveCounter;
        tapped->ActivateBonus(true, board.Callback());
        EXPECT_TRUE(tapped->doubleBonus);
        // Read straight after the tap, while the opening is still to play: the pair adds one in
        // FireCommon, whichever partner was drawn.
        EXPECT_EQ(board.levelManager->moveCounter - before, 1);
        const bool withRocket = board.fx.HasLine(LogType::Log, "BonusItem: secondBonus = Rocket; firstBonus = Bomb");
        const bool withBomb = board.fx.HasLine(LogType::Log, "BonusItem: secondBonus = Bomb; firstBonus = Bomb");
        // Exactly one of the two lines has to be there, which rules out both no partner and two
        // partners.
        EXPECT_NE(withRocket, withBomb);
        partners.insert(withRocket ? "rocket" : "bomb");
    }
    EXPECT_EQ(partners, (std::set<std::string>{"bomb", "rocket"}));

    // Not tapped (set off by another effect), the same bomb fires alone.
    BonusBoard board;
    board.Start({"0122", "2OR0", "1O01"});
    Bomb* bomb = board.Bonus<Bomb>(1, 1);
    // Without a tap FireCommon does not look at the neighbours, though the same rocket and bomb
    // stand beside this one.
    bomb->ActivateBonus(false, board.Callback());
    EXPECT_FALSE(bomb->doubleBonus);
    EXPECT_FALSE(board.fx.HasLine(LogType::Log, "BonusItem: secondBonus = "));
    EXPECT_EQ(board.callbacks, 1);
}

// --- the pinwheel ---------------------------------------------------------------------------------------

// Marks the pool's "firework" bursts; a burst shown stays on.
class BurstCounter : public engine::Component {};

// The pinwheel's colour here is 0, and the board holds five such blocks: two in the top row, one
// at (3, 1) and two in the bottom row. The test follows the firing through its wind-up, strikes
// and report.
TEST_F(BonusItemsTest, APinwheelStrikesEveryBlockOfItsColourAndReportsOnceAtTheEnd) {
    // The effect is replaced by a bare object carrying BurstCounter, so the bursts shown can be
    // counted by component at the end.
    extraTemplates = [] {
        engine::Prefab::Register("Prefabs/Effects/firework", [](engine::Transform* parent) {
            auto* root = engine::GameObject::Create("firework", parent);
            root->AddComponent<BurstCounter>();
            return root;
        });
    };
    Start({"0101", "1P10", "0101"});
    Pinwheel* pinwheel = Bonus<Pinwheel>(1, 1);
    const int before = levelManager->moveCounter;
    pinwheel->ActivateBonus(true, Callback());
    // A tap with no bonus among the neighbours counts as a lone firing, hence a single window.
    EXPECT_EQ(levelManager->moveCounter - before, 1);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Pinwheel: Pinwheel In progress = true"));
    // The blocker is on during the firing and must be off again after the report, as checked
    // further down.
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_TRUE(pinwheel->falling);
    // The wind-up: nothing is struck for a second.
    fx.Frames(FramesFor(0.9));
    EXPECT_EQ(Left(), drawn);
    EXPECT_TRUE(RunUntilCalledBack());
    EXPECT_EQ(Left(), (std::vector<std::string>{".1.1", "1.1.", ".1.1"}));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Pinwheel: Triggers reset "));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Pinwheel effect went off"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Pinwheel: Gamestate = Playing"));
    EXPECT_FALSE(blocker->activeSelf());
    // Two more seconds give a repeated report the time to appear.
    fx.Frames(FramesFor(2));
    EXPECT_EQ(callbacks, 1);
    // Five blocks of colour 0 and the pinwheel.
    EXPECT_EQ(score->value, 600);
    // Bursts after the 1st and the 4th of the five.
    EXPECT_EQ(engine::Object::FindObjectsOfType<BurstCounter>().size(), 2u);
}

TEST_F(BonusItemsTest, APinwheelWithNoBlockOfItsColourWindsUpAndStillReports) {
    // Just colours 1 and 2 are laid out, so a pinwheel of colour 0 finds nothing to strike.
    Start({"1212", "2P21", "1212"});
    Bonus<Pinwheel>(1, 1)->ActivateBonus(false, Callback());
    fx.Frames(FramesFor(1.1));
    // Past the one-second wind-up there is still no report, so an empty target list does not cut
    // the firing short.
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(RunUntilCalledBack(1, 1));
    EXPECT_EQ(Left(), (std::vector<std::string>{"1212", "2.21", "1212"}));
    // The pinwheel's own 100 points and nothing else, as no block was struck.
    EXPECT_EQ(score->value, 100);
}

TEST_F(BonusItemsTest, ARocketBesideAPinwheelLetsThePinwheelLeadAndEveryBlockOfItsColourBecomesARocketAndFires) {
    // Colour 0 blocks at (0, 0), (2, 0) and (3, 2); the pinwheel (colour 0) at (1, 1), the rocket at (2, 1).
    Start({"0102", "1PR1", "2120"});
    Rocket* rocket = Bonus<Rocket>(2, 1);
    // The pinwheel is the rocket's one bonus neighbour, so FireCommon picks it and
    // CheckDoubleBonus passes the lead over. That is why the logged line names the pinwheel first
    // although the rocket was tapped.
    rocket->ActivateBonus(true, Callback());
    EXPECT_TRUE(rocket->doubleBonus);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "DoubleBonus: Pinwheel + Rocket"));
    EXPECT_TRUE(RunUntilCalledBack());
    fx.Frames(FramesFor(1));
    EXPECT_EQ(callbacks, 1);
    // One line for the tapped rocket and one for each of the three colour 0 blocks that were
    // turned into rockets.
    EXPECT_EQ(Count(fx, "Rocket: Rocket activate"), 1u + 3u);
    // The three rockets made from the blocks fired; the pair is gone.
    EXPECT_FALSE(rocket->gameObject()->activeSelf());
    // Rows come first in the result, so a cell is read as [y][x].
    for (Vector2Int cell : {Vector2Int{0, 0}, Vector2Int{2, 0}, Vector2Int{3, 2}})
        EXPECT_EQ(Left()[static_cast<size_t>(cell.y)][static_cast<size_t>(cell.x)], '.');
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(BonusItemsTest, TwoPinwheelsTurnRandomBlocksIntoBonusesInTheBandsAndSweepTheBoard) {
    struct Band {
        int roll;
        BonusItemTypes type;
    };
    // Five rolls are covered: 0 gives a pinwheel, 1 and 2 a bomb, 3 and 4 a rocket.
    for (const Band& b : {Band{0, BonusItemTypes::Pinwheel}, Band{1, BonusItemTypes::Bomb}, Band{2, BonusItemTypes::Bomb},
                          Band{3, BonusItemTypes::Rocket}, Band{4, BonusItemTypes::Rocket}}) {
        SCOPED_TRACE(b.roll);
        EXPECT_EQ(Pinwheel::PairSpawnBonusFor(b.roll), b.type);
    }

    Start({"01230123", "12PP1230", "23012301", "30123012"});
    Pinwheel* first = Bonus<Pinwheel>(2, 1);
    Pinwheel* second = Bonus<Pinwheel>(3, 1);
    // The two pinwheels stand side by side at (2, 1) and (3, 1), so the tap on the first takes the
    // second as its partner.
    first->ActivateBonus(true, Callback());
    EXPECT_TRUE(RunUntilCalledBack(1, 30));
    fx.Frames(FramesFor(2));
    // The pair creates further bonuses that fire too, yet the tap gets a single report.
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Pinwheel: start lightning"));
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    // Every block first placed has been swept.
    for (const auto& row : Left()) EXPECT_EQ(row, std::string(8, '.'));
    EXPECT_FALSE(blocker->activeSelf());
}

// --- the look, and the block's type changes -------------------------------------------------------------

TEST_F(BonusItemsTest, ABonusTakenFromThePoolAgainLooksAndActsAsNew) {
    Start({"0R", "PO"});
    Pinwheel* pinwheel = Bonus<Pinwheel>(0, 1);
    Bomb* bomb = Bonus<Bomb>(1, 1);
    // The child is added after the bomb was created, so its place is not yet among the recorded
    // ones.
    auto* part = engine::GameObject::Create("Part", bomb->transform());
    part->transform()->SetLocalPosition({0.25f, 0, 0});
    // Called a second time to record the new child at x = 0.25 with its scale of 1, before both
    // are disturbed.
    bomb->Awake();
    part->transform()->SetLocalPosition({3, 3, 0});
    part->transform()->SetLocalScale({2, 2, 2});
    bomb->activated = bomb->doubleBonus = true;
    // A stopped wheel with a saved speed of 4: switching the object on again has to bring
    // rotateSpeed back from the saved value.
    pinwheel->saveRotateSpeed = 4;
    pinwheel->rotateSpeed = 0;
    for (BonusItem* bonus : {static_cast<BonusItem*>(bomb), static_cast<BonusItem*>(pinwheel)}) {
        // Off and on again runs OnEnable, the step that restores the look, without going through
        // the pool. The casts above give the list one common element type.
        bonus->gameObject()->SetActive(false);
        bonus->gameObject()->SetActive(true);
    }
    EXPECT_FALSE(bomb->activated);
    EXPECT_FALSE(bomb->doubleBonus);
    EXPECT_EQ(part->transform()->localPosition(), (engine::Vector3{0.25f, 0, 0}));
    // Scale 1 was recorded before it was set to 2, so 1 is what has to return.
    EXPECT_EQ(part->transform()->localScale(), engine::Vector3::one());
    EXPECT_EQ(pinwheel->rotateSpeed, 4);

    // A rocket points either way, by the draw.
    Rocket* rocket = Bonus<Rocket>(1, 0);
    std::set<bool> directions;
    // If both directions are equally likely, twenty draws all falling the same way happen about
    // once in 524,288 runs.
    for (int i = 0; i < 20; ++i) {
        rocket->gameObject()->SetActive(false);
        rocket->gameObject()->SetActive(true);
        directions.insert(rocket->IsHorrizontal());
        // The flag and the drawn rotation have to agree: horizontal exactly when the angle around
        // z is 0.
        EXPECT_EQ(rocket->IsHorrizontal(), rocket->transform()->eulerAngles().z == 0);
    }
    EXPECT_EQ(directions.size(), 2u);
}

TEST_F(BonusItemsTest, ABlockTurnsIntoEachItemKindInItsCell) {
    // The kinds the program does not ship; the jelly is the shipped one.
    extraTemplates = [] {
        for (const char* name : {"IngredientBig", "BallItem"})
            engine::Prefab::Register(std::string("Blocks/") + name, [name](engine::Transform* parent) {
                // The name is captured by value; it points to a string literal, so it stays valid
                // after the loop that registers the templates.
                auto* root = engine::GameObject::Create(name, parent);
                root->AddComponent<engine::BoxCollider2D>();
                root->AddComponent<Item>()->canBePooled = true;
                return root;
            });
    };
    BoardOptions options;
    options.poolSettings.insert(options.poolSettings.rfind(']'), R"(,
        {"objectToPool": "Blocks/IngredientBig", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
        {"objectToPool": "Blocks/BallItem", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
        {"objectToPool": "Blocks/JellySpreading", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true})");
    struct Case {
        const char* name;
        std::function<Item*(ItemTypeChanger*)> change;
        // Whether the change also hits an obstacle next to the block; the jelly is the one kind
        // here that does not.
        bool hitsObstacles;
    };
    const std::vector<Case> cases = {
        {"Rocket", [](ItemTypeChanger* c) { return c->SetRocket(false); }, true},
        {"Bomb", [](ItemTypeChanger* c) { return c->SetBomb(true); }, true},
        {"Pinwheel", [](ItemTypeChanger* c) { return c->SetPinwheel(false); }, true},
        {"Ingredient", [](ItemTypeChanger* c) { return c->SetIngredient(); }, true},
        {"IngredientBig", [](ItemTypeChanger* c) { return c->SetIngredientBig(); }, true},
        {"BallItem", [](ItemTypeChanger* c) { return c->SetBallItem(); }, true},
        {"JellySpreading", [](ItemTypeChanger* c) { return c->SetJellyItem(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BonusBoard board;
        // The fixture's own board is never started in this test; its templates are passed to each
        // case's board, and before Boot, which needs them.
        board.extraTemplates = extraTemplates;
        board.sceneExtras = {};
        board.Boot(options);
        // The box is at (0, 0), and the block to be changed, of colour 3, is beside it at (1, 0).
        board.Load({"B30", "123"});
        board.levelManager->moveCounter = 1;
        // Both pointers are taken before the change, because afterwards the cell holds the new
        // item.
        Item* block = board.At(1, 0);
        Item* box = board.At(0, 0);
        ASSERT_NE(block, nullptr);
        auto* changer = block->GetComponent<ItemTypeChanger>();
        Item* made = c.change(changer);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name(), c.name);
        EXPECT_EQ(board.At(1, 0), made);
        // The old block has to leave the board, or two items would share the cell.
        EXPECT_FALSE(block->gameObject()->activeSelf());
        // The box beside the block is hit by the change, except by the jelly.
        EXPECT_EQ(!box->gameObject()->activeSelf(), c.hitsObstacles);
        if (made->bonus && made->bonus->type == BonusItemTypes::Pinwheel) {
            // A pinwheel takes over the colour of the block it replaces, here 3.
            EXPECT_EQ(made->Color(), 3);
        }
        // No score for the block that went.
        EXPECT_EQ(board.score->value, c.hitsObstacles ? 100 : 0);
    }
}

// --- a chain set off by one tap -------------------------------------------------------------------------

TEST_F(BonusItemsTest, AChainOfBonusesFromOneTapFiresEachOnceAndEndsOnAStableRefilledBoardScoringWhatWentDown) {
    // The tapped bomb's square takes the rocket at its corner, whose column takes the second bomb.
    Start({"01230", "1O301", "23R12", "30123", "01O30"}, false);
    // Down the column from (2, 2) the rocket reaches the bomb at (2, 4); across its row it would
    // miss it and the chain would end there.
    Bonus<Rocket>(2, 2)->SetHorizontal(false);
    moves->SetValue(5);
    // Started before the tap, so that the first items to go down are in the tally too.
    RecordDestructions();
    // Collected before the move, since the refill puts other items into these cells.
    std::vector<BonusItem*> bonuses = {Bonus<Bomb>(1, 1), Bonus<Rocket>(2, 2), Bonus<Bomb>(2, 4)};
    ASSERT_TRUE(PlayMove(bonuses[0], 10));
    for (BonusItem* bonus : bonuses) {
        // OnEnable clears this flag, so finding it set also shows that the bonus was not taken
        // from the pool again during the refill.
        EXPECT_TRUE(bonus->activated);
        EXPECT_EQ(finished[bonus], 1) << bonus->name();
    }
    EXPECT_EQ(Count(fx, "Rocket: Rocket activate"), 1u);
    // The expected score is the recorded sum, not a fixed number, because the refill is random and
    // may set off more matches.
    EXPECT_EQ(score->value, destroyedScore);
    EXPECT_GT(destroyedScore, 0);
    // Refilling is on for this board, so no cell may be left empty once the move is over.
    for (int y = 0; y < field->size.y; ++y)
        for (int x = 0; x < field->size.x; ++x) EXPECT_NE(At(x, y), nullptr) << x << ", " << y;
    EXPECT_TRUE(Settled());
    // A tapped bonus spends no move.
    EXPECT_EQ(moves->value, 5);
}

// --- completion reported once ---------------------------------------------------------------------------

TEST_F(BonusItemsTest, ALateReportOfAFiredBonusLeavesTheItemThatTookItsCellSinceAlone) {
    Start({"1212", "2P21", "1212"});
    Pinwheel* pinwheel = Bonus<Pinwheel>(1, 1);
    // Set off by an effect: its report clears its cells and finishes it.
    pinwheel->DestroyItemStart();
    EXPECT_TRUE(pinwheel->activated);
    fx.Frames(FramesFor(1.1));
    // The pinwheel leaves the board and a new block takes its cell before the firing reports.
    ASSERT_TRUE(fx.RunUntil([&] { return !pinwheel->gameObject()->activeSelf(); }, FramesFor(2)));
    // The newcomer takes the pinwheel's index, 1 + 4 × 1 = 5 on this board of width 4, and so its
    // cell.
    Item* newcomer = field->CreateItem("Item", field->GetIndex(pinwheel), {1, 1});
    ASSERT_NE(newcomer, nullptr);
    // Time for the pending report to arrive. It finds a different item in the cell and the
    // pinwheel inactive, so it neither empties the cell nor finishes the pinwheel again.
    fx.Frames(FramesFor(2));
    EXPECT_EQ(At(1, 1), newcomer);
    EXPECT_TRUE(newcomer->gameObject()->activeSelf());
    // The pinwheel's own points once.
    EXPECT_EQ(score->value, 100);
}

} // namespace
} // namespace Tessary::Testing
