// The board's area operations on small fixed boards: which cells each one clears (edges and corners
// included), what it scores and shows, the camera shakes, and the timed pinwheel sequences.
#include "engine/rendering/Camera.h"
#include "engine/ui/TextLabel.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Camera/CameraHandler.h"
#include "game/Scripts/Gameplay/Items/BonusItems/DoubleBonusEffect.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using Scripts::Items::BonusItem;
using Scripts::Items::DoubleBonusEffect;
using engine::LogType;
using engine::Vector2Int;

using engine::testing::FramesFor;

// Counts every character except a dot, so letters such as R count as one block just like the
// digits.
int Blocks(const std::vector<std::string>& rows) {
    int count = 0;
    for (const auto& row : rows) count += static_cast<int>(std::count_if(row.begin(), row.end(), [](char c) { return c != '.'; }));
    return count;
}

// Colours 0-3, no two equal neighbours; every block scores 100.
const std::vector<std::string> kBoard = {"0123", "1230", "2301", "3012"};

// Kept apart from the gtest fixture so that a test can build a fresh board for each of its cases
// inside a loop.
class AreaBoard : public BoardFixture {
public:
    int callbacks = 0;
    // The returned function holds a pointer to this board, so the board must outlive any routine
    // that may still call it.
    std::function<void()> Callback() {
        return [this] { ++callbacks; };
    }
    // Templates a test adds through extraTemplates are set before this call. The move counter is
    // set last, on the loaded board.
    void Start(const std::vector<std::string>& rows) {
        Boot();
        Load(rows);
        // A move is under way: the once-per-move guard lets each item be taken once.
        levelManager->moveCounter = 1;
    }
    // Gives an empty string when no pop was shown, which is how the cases tell "no pop" from a pop
    // of "0".
    std::string PopText() const {
        // The pool's "Score" pops are the only texts of the board's scene; they stay up, so the pop shown
        // last is the newest copy (a bonus fired by the operation shows its own pop before it).
        engine::TextLabel* last = nullptr;
        for (auto* text : engine::Object::FindObjectsOfType<engine::TextLabel>())
            if (!last || text->GetInstanceID() > last->GetInstanceID()) last = text;
        return last ? last->text() : "";
    }
    // Keeps the order of the list, so comparing its result also checks the order in which a method
    // returned the items.
    static std::vector<Vector2Int> Cells(const std::vector<Item*>& list) {
        std::vector<Vector2Int> cells;
        for (Item* item : list) cells.push_back(item->pos);
        return cells;
    }
};

class FieldAreasTest : public ::testing::Test, public AreaBoard {};

// One operation with all its visible results. In the rows a dot is a cleared cell. The first row
// is y = 0, and At(x, y) takes the column first.
struct AreaCase {
    const char* name;
    std::function<void(AreaBoard&)> run;
    std::vector<std::string> left; // the board right after the operation
    std::string pop;               // "" for none
    int shakeVibrato;              // 0 for no shake
    int callbacks;
};

// Every case checks board, score, pop, shake and callback together, because the pop and the score
// differ on purpose for some operations.
TEST_F(FieldAreasTest, EachOperationClearsItsCellsScoresOnceAndShakesAsItShould) {
    // The cases in the middle fix the shape of an area, while those at edges and corners show that
    // lines outside the board add nothing. The three rocket pairs differ in where the second
    // rocket lies, which decides the side of the second column.
    const std::vector<AreaCase> cases = {
        {"row except one", [](AreaBoard& b) { b.field->DestroyRow(1, b.At(0, 1)); },
         {"0123", "1...", "2301", "3012"}, "", 0, 0},
        {"column at the edge", [](AreaBoard& b) { b.field->DestroyColumn(3, nullptr); },
         {"012.", "123.", "230.", "301."}, "", 0, 0},
        {"bomb in the middle", [](AreaBoard& b) { b.field->DestroyAround(b.At(1, 1)); },
         {"...3", "...0", "...1", "3012"}, "800", 10, 0},
        {"bomb at the top-left corner", [](AreaBoard& b) { b.field->DestroyAround(b.At(0, 0)); },
         {"..23", "..30", "2301", "3012"}, "300", 10, 0},
        {"bomb at the bottom-right corner", [](AreaBoard& b) { b.field->DestroyAround(b.At(3, 3)); },
         {"0123", "1230", "23..", "30.."}, "300", 10, 0},
        {"colour", [](AreaBoard& b) { b.field->DestroyColor(b.At(0, 0)); },
         {".123", "123.", "23.1", "3.12"}, "400", 0, 0},
        {"rocket and bomb in the middle",
         [](AreaBoard& b) { b.field->DestroyBombRocket(b.At(1, 1), b.At(2, 1), b.Callback()); },
         {"....", "....", "..01", "..12"}, "1200", 25, 1},
        {"rocket and bomb at the corner",
         [](AreaBoard& b) { b.field->DestroyBombRocket(b.At(0, 0), b.At(1, 0), b.Callback()); },
         {"....", ".230", ".301", ".012"}, "700", 25, 1},
        {"two rockets, the second to the right",
         [](AreaBoard& b) { b.field->DestroyRocketRocket(b.At(1, 1), b.At(2, 1), b.Callback()); },
         {"0..3", ".23.", "....", "3..2"}, "1000", 0, 1},
        {"two rockets, the second to the left",
         [](AreaBoard& b) { b.field->DestroyRocketRocket(b.At(1, 1), b.At(0, 1), b.Callback()); },
         {"..23", "12..", "....", "..12"}, "1000", 0, 1},
        {"two rockets on the bottom row, the second above",
         [](AreaBoard& b) { b.field->DestroyRocketRocket(b.At(2, 3), b.At(2, 2), b.Callback()); },
         {"0..3", "1..0", "2.01", "..1."}, "800", 0, 1},
        {"two bombs, radius 1",
         [](AreaBoard& b) { b.field->DestroyBombBomb(1, {1, 1}, b.At(1, 1), b.At(2, 1), b.Callback()); },
         {"...3", ".230", "...1", "3012"}, "700", 25, 1},
        {"two bombs at the corner, radius 3 covers the board",
         [](AreaBoard& b) { b.field->DestroyBombBomb(3, {3, 3}, b.At(3, 3), b.At(3, 2), b.Callback()); },
         {"....", "....", "...1", "...2"}, "1400", 25, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case, as the shake counter, the score and the callbacks add up over
        // a board's life.
        AreaBoard board;
        board.Start(kBoard);
        c.run(board);
        EXPECT_EQ(board.Colors(), c.left);
        // Every taken block adds its own 100 points.
        EXPECT_EQ(board.score->value, 100 * (Blocks(kBoard) - Blocks(c.left)));
        // The pop is compared apart from the score. For the bomb in the middle 9 blocks are gone
        // and the score is 900, but the pop says 800 because the bomb itself is left out.
        EXPECT_EQ(board.PopText(), c.pop);
        // One operation shakes once at most, however many items it takes.
        EXPECT_EQ(board.field->shakes, c.shakeVibrato ? 1 : 0);
        EXPECT_EQ(board.field->lastShakeVibrato, c.shakeVibrato);
        EXPECT_EQ(board.callbacks, c.callbacks);
    }
}

// Needs items that cannot explode both with and without an overlay, next to cells that are already
// empty.
TEST_F(FieldAreasTest, ANonExplodableItemStaysWhileTheBombFinishesOffItsOverlay) {
    Start({"012", "G30", "120"});
    Item* sturdy = At(0, 1);
    sturdy->explodable = false;
    // The pointer is kept to look at the glass later: finishing it off makes it inactive, and the
    // test reads that state from the object.
    OverlapItem* glass = sturdy->overlapItem();
    ASSERT_NE(glass, nullptr);
    // The second sturdy item has no glass over it, so the bomb must leave it untouched and add no
    // points for it.
    At(2, 2)->explodable = false;

    // Empties the upper three cells of the bomb's square, so that DestroyAround also meets cells
    // without an item.
    field->DestroyRow(0, nullptr);
    EXPECT_EQ(score->value, 300);
    field->DestroyAround(At(1, 1));
    // Taken: (2, 1), (0, 2) and (1, 2) (the row is empty, the two sturdy items stay); the glass over
    // the sturdy one and the bomb are finished off with their own points.
    EXPECT_EQ(At(0, 1), sturdy);
    EXPECT_FALSE(glass->gameObject()->activeSelf());
    EXPECT_NE(At(2, 2), nullptr);
    EXPECT_EQ(At(1, 1), nullptr);
    EXPECT_EQ(PopText(), "300");
    // 300 for the row, 300 for the three blocks taken, 100 for the glass and 100 for the bomb.
    EXPECT_EQ(score->value, 300 + 300 + 100 + 100);
}

TEST_F(FieldAreasTest, DuringTheEndOfLevelCascadeABombSparesTheBonusesAroundIt) {
    // The two states reach the same pop in different ways, so rocketTaken is what tells them
    // apart.
    struct Case {
        GameState state;
        bool rocketTaken;
        const char* pop;
    };
    // Playing: (2, 0) goes with the rocket's row before the bomb reaches it; the cascade: the rocket stays.
    for (const Case& c : {Case{GameState::Playing, true, "700"}, Case{GameState::PreWinAnimation, false, "700"}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        AreaBoard board;
        board.Start({"0R2", "123", "230"});
        board.levelManager->gameState = c.state;
        auto* rocket = dynamic_cast<Scripts::Items::Rocket*>(board.At(1, 0));
        ASSERT_NE(rocket, nullptr);
        // Taken, the rocket fires (its row lies inside the square) and leaves the board.
        rocket->SetHorizontal(true);
        // While playing, eight neighbours are listed, but the rocket takes (2, 0) before its turn,
        // so seven are counted. In the cascade the rocket is not listed and the other seven are.
        // Both make 700.
        board.field->DestroyAround(board.At(1, 1));
        EXPECT_EQ(rocket->activated, c.rocketTaken);
        EXPECT_EQ(board.At(1, 0) == nullptr, c.rocketTaken);
        EXPECT_EQ(board.PopText(), c.pop);
    }
}

TEST_F(FieldAreasTest, DoubleRocketBandsFoldAnOutsideLineOntoTheCentreWithoutDuplicates) {
    Start({"0123", "1230", "2301"});
    // Written out for a board of three rows, and the row helper below for four columns. Changing
    // the board means changing both.
    auto column = [](int x) { return std::vector<Vector2Int>{{x, 0}, {x, 1}, {x, 2}}; };
    auto row = [](int y) { return std::vector<Vector2Int>{{0, y}, {1, y}, {2, y}, {3, y}}; };
    // Joins the lines in the order given, which has to be the order in which the methods walk
    // them.
    auto join = [](std::vector<std::vector<Vector2Int>> parts) {
        std::vector<Vector2Int> all;
        for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Case {
        const char* name;
        bool horizontal;
        Vector2Int pos;
        std::vector<Vector2Int> cells;
    };
    // At the right edge x = 3 gives columns 2, 3 and 4, and the last folds back onto 3. The
    // expected list therefore holds two columns, with no item named twice.
    const std::vector<Case> cases = {
        {"columns in the middle", true, {1, 1}, join({column(0), column(1), column(2)})},
        {"columns at the left edge", true, {0, 1}, join({column(0), column(1)})},
        {"columns at the right edge", true, {3, 2}, join({column(2), column(3)})},
        {"rows in the middle", false, {2, 1}, join({row(2), row(1), row(0)})},
        {"rows at the top edge", false, {2, 0}, join({row(1), row(0)})},
        {"rows at the bottom edge", false, {0, 2}, join({row(2), row(1)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The columns are expected in rising order and the rows in falling order.
        EXPECT_EQ(Cells(c.horizontal ? field->GetDoubleRocketLaunchHorizontal(c.pos)
                                     : field->GetDoubleRocketLaunchVertical(c.pos)),
                  c.cells);
    }
}

// The pinwheel: a pinwheel bonus of the given colour at (3, 1) beside a rocket at (0, 0).
class PinwheelBoard : public AreaBoard {
public:
    Item* pinwheel = nullptr;
    BonusItem* rocket = nullptr;
    // Returns nothing because the ASSERT macros need a void function. A failed one leaves only
    // this helper, and the calling test goes on.
    void StartWith(int color) {
        Start({"R010", "1202"});
        Item* block = At(3, 1);
        // The block leaves its cell first, then the pinwheel is created at the same index.
        block->PutBackIntoPool();
        pinwheel = field->CreateItem("Pinwheel", field->GetIndex(block), {3, 1});
        ASSERT_NE(pinwheel, nullptr);
        // The colour picks the blocks that will turn, so it must be set before the pinwheel is
        // fired.
        pinwheel->SetColor(color);
        rocket = dynamic_cast<BonusItem*>(At(0, 0));
        ASSERT_NE(rocket, nullptr);
    }
};

// Covers a colour that is on the board and one that is not. Without matching blocks the sequence
// still runs to its end and shows "0".
TEST_F(FieldAreasTest, APinwheelTurnsEveryBlockOfItsColourIntoTheSecondBonusAndFiresThemAfterAFifthOfASecond) {
    struct Case {
        int color;
        std::vector<Vector2Int> turned; // in table order
        const char* pop;
    };
    // Colour 1 lies at (2, 0) and (0, 1) on this board. Two rockets of 100 points each come out of
    // it, hence the pop of 200.
    for (const Case& c : {Case{1, {{2, 0}, {0, 1}}, "200"}, Case{5, {}, "0"}}) {
        SCOPED_TRACE(c.color);
        PinwheelBoard board;
        board.StartWith(c.color);
        // Taken before the firing, because afterwards the same cells hold the new rockets and the
        // old blocks can no longer be found through the board.
        std::vector<engine::Ref<Item>> blocks;
        for (Vector2Int cell : c.turned) blocks.emplace_back(board.field->GetItem(cell));
        // The rocket has fired: destroying it removes it.
        board.rocket->activated = true;

        // The routine runs up to its first wait inside this call, so the turned blocks can be
        // checked without advancing a frame.
        board.field->DestroyPinWheel(board.pinwheel, board.rocket, board.Callback());
        EXPECT_TRUE(board.fx.HasLine(LogType::Log, "Destroy Pinwheel"));
        ASSERT_EQ(board.levelManager->destroyingBonusesList.size(), c.turned.size());
        for (size_t i = 0; i < c.turned.size(); ++i) {
            Item* made = board.field->GetItem(c.turned[i]);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->name(), "Rocket");
            // The list must hold the new bonuses in the order they were made, the same as the
            // table order of the cells.
            EXPECT_EQ(board.levelManager->destroyingBonusesList[i].Get(), made->bonus);
            EXPECT_FALSE(blocks[i]->gameObject()->activeSelf());
        }
        // The second bonus is only dealt with after the pause, so it must still stand here.
        EXPECT_NE(board.At(0, 0), nullptr);

        // 0.15 seconds end before the pause of 0.2, and the further 0.1 reach past it. The two
        // checks enclose the moment of firing with some room for frame steps.
        board.fx.Frames(FramesFor(0.15));
        EXPECT_EQ(board.callbacks, 0);
        EXPECT_EQ(board.PopText(), "");
        board.fx.Frames(FramesFor(0.1));
        EXPECT_EQ(board.callbacks, 1);
        EXPECT_EQ(board.PopText(), c.pop);
        EXPECT_FALSE(board.rocket->gameObject()->activeSelf());
    }
}

// A bonus that counts its firings and reports completion at once.
class CountingBonus : public BonusItem {
public:
    int fired = 0;
    // Counts the call and passes the callback on to the base class. If it were dropped, the
    // finishing routine would wait for a report that never comes.
    void ActivateBonus(bool byTouch, std::function<void()> callback) override {
        EXPECT_FALSE(byTouch);
        ++fired;
        BonusItem::ActivateBonus(byTouch, std::move(callback));
    }
};

TEST_F(FieldAreasTest, PinwheelFiringFiresEachListedBonusHalfASecondApartAndReportsOnceAllHaveFinished) {
    // Set before Start.
    extraTemplates = [] {
        engine::Prefab::Register("Blocks/Counting", [](engine::Transform* parent) {
            auto* root = engine::GameObject::Create("Counting", parent);
            root->AddComponent<engine::BoxCollider2D>();
            auto* bonus = root->AddComponent<CountingBonus>();
            bonus->type = Scripts::Items::BonusItemTypes::Rocket;
            return root;
        });
    };
    Start({"0123", "1230"});
    Item* pinwheel = At(3, 1);
    Item* second = At(2, 1);
    std::vector<CountingBonus*> bonuses;
    std::vector<Item*> list;
    // These bonuses are created directly and have no cell on the board, as the routine only goes
    // by the list it is given.
    for (int x = 0; x < 3; ++x) {
        auto* object = engine::Object::Instantiate(engine::Prefab("Blocks/Counting"));
        bonuses.push_back(object->GetComponent<CountingBonus>());
        list.push_back(bonuses.back());
    }
    // One of the listed bonuses is gone before its turn: it is not waited for.
    bonuses[1]->gameObject()->SetActive(false);

    // The pair is finished off and the first bonus fires within this call, before any frame has
    // passed.
    field->PinwheelEffectFinish(Callback(), list, 1500, pinwheel, second);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Pinwheel effect went off"));
    EXPECT_FALSE(pinwheel->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(bonuses[0]->fired, 1);
    EXPECT_EQ(bonuses[2]->fired, 0);
    // The checks fall at 0.45, 0.55 and 1.05 seconds. The second firing is due at 0.5, since the
    // inactive bonus takes no half second of its own, and the callback at 1.0, after the pause
    // that follows the last firing.
    fx.Frames(FramesFor(0.45));
    EXPECT_EQ(bonuses[2]->fired, 0);
    fx.Frames(FramesFor(0.1));
    EXPECT_EQ(bonuses[2]->fired, 1);
    EXPECT_EQ(callbacks, 0);
    fx.Frames(FramesFor(0.5));
    EXPECT_EQ(callbacks, 1);
    // The value handed in as sc is shown as it is, not a sum of what the bonuses took.
    EXPECT_EQ(PopText(), "1500");
    EXPECT_EQ(bonuses[1]->fired, 0);
    EXPECT_EQ(bonuses[0]->fired, 1);
}

// Both rounds must bring the callback exactly once, either from the effect or from the routine
// itself.
TEST_F(FieldAreasTest, AnimatedRocketAndBombHandsThePairToItsEffectOrEndsThePairWithoutOne) {
    for (bool effectExists : {true, false}) {
        SCOPED_TRACE(effectExists);
        AreaBoard board;
        if (effectExists)
            board.extraTemplates = [] {
                engine::Prefab::Register("DoubleBonusPrefabs/RocketBomb", [](engine::Transform* parent) {
                    auto* root = engine::GameObject::Create("RocketBomb", parent);
                    root->AddComponent<DoubleBonusEffect>();
                    return root;
                });
            };
        board.Start({"0R2", "1R0"});
        auto* first = dynamic_cast<BonusItem*>(board.At(1, 0));
        auto* second = dynamic_cast<BonusItem*>(board.At(1, 1));
        ASSERT_TRUE(first && second);
        // Saved before the call, since the effect has to appear where the first bonus stood.
        const engine::Vector3 where = first->transform()->position();
        board.field->DestroyBombRocket(first, second, board.Callback(), 0.3f);
        // Halfway through the 0.3 seconds the pair is still visible. At 0.35 both have gone back
        // to the pool.
        board.fx.Frames(FramesFor(0.15));
        EXPECT_TRUE(first->gameObject()->activeSelf());
        board.fx.Frames(FramesFor(0.2));
        EXPECT_FALSE(first->gameObject()->activeSelf());
        EXPECT_FALSE(second->gameObject()->activeSelf());
        auto* effect = engine::Object::FindObjectOfType<DoubleBonusEffect>();
        if (effectExists) {
            ASSERT_NE(effect, nullptr);
            // The references are compared after the pair was pooled, so this also shows that the
            // effect receives the real bonuses and not null.
            EXPECT_EQ(effect->firstBonus.Get(), first);
            EXPECT_EQ(effect->secondBonus.Get(), second);
            EXPECT_EQ(effect->cell, (Vector2Int{1, 0}));
            EXPECT_EQ(effect->transform()->position(), where);
            EXPECT_EQ(board.callbacks, 0);
            // The test calls the stored callback in the effect's place. Until then the count must
            // stay at 0, as the routine has given the callback away.
            effect->callBack();
            EXPECT_EQ(board.callbacks, 1);
        } else {
            EXPECT_EQ(effect, nullptr);
            EXPECT_TRUE(board.fx.HasLine(LogType::Error, "Field: the effect DoubleBonusPrefabs/RocketBomb does not exist or takes no pair."));
            EXPECT_EQ(board.callbacks, 1);
        }
    }
}

// The other tests read only the recorded shake. This one follows it through to the position of a
// real camera.
TEST_F(FieldAreasTest, AShakeMovesTheCameraAndReturnsItToItsRestPlace) {
    Start(kBoard);
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* handler = cameraObject->AddComponent<Scripts::Camera::CameraHandler>();
    // The camera pans onto the loaded board first and rests there.
    fx.Frames(FramesFor(4.1));
    const engine::Vector3 home = handler->savepos;
    // Stops here if the camera is still moving, as the comparisons below would then say nothing
    // about the shake.
    ASSERT_EQ(camera->transform()->position(), home);
    field->DestroyAround(At(1, 1));
    fx.Frames(3);
    EXPECT_NE(camera->transform()->position(), home);
    // This wait has to outlast the shake. A longer kShakeDuration may need a longer wait here.
    fx.Frames(FramesFor(0.3));
    EXPECT_EQ(camera->transform()->position(), home);
}

} // namespace
} // namespace Tessary::Testing
