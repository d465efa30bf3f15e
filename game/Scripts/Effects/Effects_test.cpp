// The bonus effect objects on small fixed boards: what a rocket head hits and how often (and a rider's
// test of its own way), what it does to the rockets and columns it crosses, the effect object's signals
// and its one completion report, the lightning bolt's ends and the trail's arrival.
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/rendering/LineRenderer.h"
#include "game/Scripts/Effects/BonusRocketEffectData.h"
#include "game/Scripts/Effects/Lightning.h"
#include "game/Scripts/Effects/RocketFix.h"
#include "game/Scripts/Effects/RocketTrigger.h"
#include "game/Scripts/Effects/TrailEffect.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using engine::LogType;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using Scripts::Effects::BonusRocketEffectData;
using Scripts::Effects::Lightning;
using Scripts::Effects::RocketFix;
using Scripts::Effects::RocketTrigger;
using Scripts::Effects::TrailEffect;
using Scripts::Items::Rocket;

// An item that stays where it is when hit and counts the hits (a head must not hit its cell twice).
class SturdyItem : public Item {
public:
    int hits = 0;
    // The base version is not called, so a hit leaves the item in its cell and a later cast can
    // meet it again.
    void DestroyItemStart(bool, float, bool, std::string, bool) override { ++hits; }
};

// Kept apart from the gtest fixture so that a test can build a fresh board for each row of its
// table.
class EffectBoard : public BoardFixture {
public:
    // Each string is one row, the first being y = 0, and each character is one column: digits are
    // colours, R a rocket and B a box. For {"0R1", "101"} the rocket is therefore at (1,0).
    void Start(const std::vector<std::string>& rows) {
        BoardOptions options;
        // The pool also holds the sturdy item.
        options.poolSettings.replace(options.poolSettings.rfind("]}"), 2,
                                     R"(, {"objectToPool": "Blocks/Sturdy", "poolName": "Items", "amountToPool": 1}]})");
        // Has to be set before Boot, and the registered name must equal the objectToPool entry
        // added above, since the pool finds its template by that name.
        extraTemplates = [] {
            engine::Prefab::Register("Blocks/Sturdy", [](engine::Transform* parent) {
                auto* root = engine::GameObject::Create("Sturdy", parent);
                root->AddComponent<engine::BoxCollider2D>();
                root->AddComponent<SturdyItem>()->canBePooled = true;
                return root;
            });
        };
        Boot(options);
        Load(rows);
        // Puts the board into move 1. The test of the once-per-move rule copies this number into a
        // box's latestMoveCounter to mark it as hit.
        levelManager->moveCounter = 1;
    }
    // An effect object at the cell with one head per direction given, each standing on the cell.
    BonusRocketEffectData* Effect(Vector2Int cell, const std::vector<Vector2>& dirs) {
        auto* root = engine::GameObject::Create("Effect");
        root->SetActive(false); // the heads' fields are in place before they wake, as in a template
        auto* data = root->AddComponent<BonusRocketEffectData>();
        for (Vector2 dir : dirs) {
            auto* head = engine::GameObject::Create("Rocket", root->transform());
            head->transform()->SetPosition(field->GetWorldPosition(cell));
            head->AddComponent<engine::BoxCollider2D>()->SetEnabled(false);
            auto* trigger = head->AddComponent<RocketTrigger>();
            trigger->dir = dir;
            data->rockets.emplace_back(trigger);
        }
        // BlockColumns writes this object into the blocker slots. The root will do, as the tests
        // ask only whether a column is blocked.
        data->blockingObject = root;
        // Comes after the loop because SetPos writes startPos into the heads already in the list;
        // a head added later would miss it.
        data->SetPos(cell);
        root->SetActive(true);
        return data;
    }
    RocketTrigger* Head(BonusRocketEffectData* effect, size_t i = 0) const { return effect->rockets[i].Get(); }
    // Moves the head onto the cell and runs a frame (its cast).
    void MoveTo(RocketTrigger* head, Vector2Int cell) {
        head->transform()->SetPosition(field->GetWorldPosition(cell));
        fx.Frame();
    }
    Item* Replace(Vector2Int cell, const std::string& name) {
        // The index counts row by row: cell (1,1) on a board three columns wide is 1 + 3 x 1 = 4.
        return field->CreateItem(name, cell.x + field->size.x * cell.y, cell);
    }
};

class EffectsTest : public ::testing::Test, public EffectBoard {};

// The four cases cross both head axes with both rocket orientations, so that turning a rocket and
// leaving it alone are checked for each axis.
TEST_F(EffectsTest, AHeadTurnsTheRocketsItHitsAcrossItsLine) {
    struct Case {
        const char* name;
        Vector2 dir;
        bool rocketHorizontal;
        bool expectedHorizontal;
    };
    const std::vector<Case> cases{
        {"a column head turns a vertical rocket horizontal", {0, 1}, false, true},
        {"a column head keeps a horizontal rocket", {0, -1}, true, true},
        {"a row head turns a horizontal rocket vertical", {1, 0}, true, false},
        {"a row head keeps a vertical rocket", {-1, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A local board for each case, so a rocket turned or a cell hit in one case cannot affect
        // the next. The fixture's own board stays unstarted in the tests that do this.
        EffectBoard board;
        board.Start({"0R1", "101"});
        auto* rocket = dynamic_cast<Rocket*>(board.At(1, 0));
        ASSERT_NE(rocket, nullptr);
        rocket->SetHorizontal(c.rocketHorizontal);
        // Confirms the starting orientation; without it, a case that expects no change could pass
        // for the wrong reason.
        ASSERT_EQ(rocket->IsHorrizontal(), c.rocketHorizontal);
        auto* effect = board.Effect({1, 1}, {c.dir});
        RocketTrigger* head = board.Head(effect);
        EXPECT_EQ(head->isVertical, c.dir.y != 0);
        head->StartTrigger(effect);
        // Hands the collider over directly, so the case needs no movement, cast or frame.
        head->CheckItem(rocket->GetComponent<engine::BoxCollider2D>());
        EXPECT_EQ(rocket->IsHorrizontal(), c.expectedHorizontal);
        // The hit must also be entered in the head's hit map, which is what stops a second hit in
        // the same start.
        EXPECT_TRUE(head->IsItemCollided(rocket));
    }
}

TEST_F(EffectsTest, AHeadHitsEachCellOncePerStartThoughEveryFrameTestsItsWholeWay) {
    Start({"012", "120", "201"});
    // The sturdy item takes the centre cell, which the head's way along row 1 crosses on each
    // pass.
    auto* sturdy = dynamic_cast<SturdyItem*>(Replace({1, 1}, "Sturdy"));
    ASSERT_NE(sturdy, nullptr);
    auto* effect = Effect({0, 1}, {{1, 0}});
    RocketTrigger* head = Head(effect);
    head->StartTrigger(effect);
    MoveTo(head, {1, 1});
    EXPECT_EQ(sturdy->hits, 1);
    EXPECT_EQ(At(0, 1), nullptr) << "the head's own start cell is taken";
    // The next frame tests (0,1)–(2,1): the sturdy item's cell again, hit no more.
    MoveTo(head, {2, 1});
    EXPECT_EQ(sturdy->hits, 1);
    EXPECT_EQ(At(2, 1), nullptr);
    EXPECT_EQ(At(1, 0)->Color(), 1) << "the rows beside are not touched";
    // A new start has a fresh hit map.
    head->StartTrigger(effect);
    head->transform()->SetPosition(field->GetWorldPosition({0, 1}));
    fx.Frame();
    head->lastPosition = {field->GetWorldPosition({0, 1}).x, field->GetWorldPosition({0, 1}).y};
    MoveTo(head, {2, 1});
    // One new start allows one more hit on the centre cell, however many casts cross it on the way
    // back and forth: 1 + 1 = 2.
    EXPECT_EQ(sturdy->hits, 2);
    // Finished, the head tests nothing.
    head->Finish();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "RocketTrigger: rocket finished"));
    EXPECT_FALSE(head->box->enabled());
    // Clears the 3 x 3 hit map by hand. If the count still stays at 2, the finished state is what
    // holds the head back, not an old mark.
    head->items.assign(3, std::vector<bool>(3, false));
    MoveTo(head, {0, 1});
    EXPECT_EQ(sturdy->hits, 2);
}

// Two separate rules are checked. The once-per-move mark gives way to a booster's head, while
// explodable = false holds even against that head.
TEST_F(EffectsTest, ABoostersHeadHitsWhatThisMoveHitAlreadyAndEveryHeadSkipsWhatCannotExplode) {
    struct Case {
        const char* name;
        bool booster;
        bool explodable;
        bool destroyed;
    };
    const std::vector<Case> cases{
        {"a booster's head clears the once-per-move mark", true, true, true},
        {"an effect's head keeps to the once-per-move rule", false, true, false},
        {"a box that cannot explode stays for a booster's head", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectBoard board;
        board.Start({"010", "1B1", "010"});
        Item* box = board.At(1, 1);
        ASSERT_NE(box, nullptr);
        box->explodable = c.explodable;
        box->latestMoveCounter = board.levelManager->moveCounter; // hit earlier in this move
        auto* effect = board.Effect({1, 0}, {{0, -1}});
        RocketTrigger* head = board.Head(effect);
        // A null effect is what makes this a booster's head; passing the effect makes it an
        // effect's head.
        head->StartTrigger(c.booster ? nullptr : effect);
        // One jump from (1,0) to (1,2). The frame's cast covers the way between, so the box at
        // (1,1) is met without a stop on it.
        board.MoveTo(head, {1, 2});
        EXPECT_EQ(board.At(1, 1) == nullptr, c.destroyed);
        // The box pointer is still read after the hit, because a destroyed item is switched off
        // and not deleted. An empty cell and an inactive object must go together.
        EXPECT_EQ(box->gameObject()->activeSelf(), !c.destroyed);
        EXPECT_EQ(board.At(1, 2), nullptr) << "the items around are hit either way";
    }
}

TEST_F(EffectsTest, BlockColumnsHoldsTheColumnsAroundTheEffectsCellThatLieOnTheBoard) {
    struct Case {
        int column;
        int radius;
        std::string blocked; // one character per column
    };
    // For column 8 and radius 3 the loop tries 7 and 9, then 6 and 10; 9 and 10 are off the board,
    // which leaves 6 to 8. Radius 0 still blocks the effect's own column.
    const std::vector<Case> cases{
        {0, 3, "XXX......"}, {8, 3, "......XXX"}, {4, 1, "....X...."}, {4, 2, "...XXX..."}, {2, 0, "..X......"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " radius " + std::to_string(c.radius));
        EffectBoard board;
        board.Start({"012301230", "123012301"});
        // No heads are needed, since BlockColumns uses only pos, the radius and blockingObject.
        auto* effect = board.Effect({c.column, 0}, {});
        effect->BlockColumns(c.radius);
        std::string blocked;
        for (int x = 0; x < 9; ++x) blocked += board.field->IsColumnBlocked(x) ? 'X' : '.';
        EXPECT_EQ(blocked, c.blocked);
    }
}

TEST_F(EffectsTest, AColumnAPassingHeadClearsStaysEmptyWhileTheHeadLastsAndIsRefilledAfterIt) {
    Start({"0123", "1230", "2301", "3012"});
    auto* effect = Effect({1, 3}, {{0, 1}});
    effect->OnStartColumn();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "BonusRocketEFfectData: StartCol"));
    RocketTrigger* head = Head(effect);
    // The head starts on row 3 and steps through the other rows, so by the end it has passed all
    // four cells of column 1.
    for (int y : {2, 1, 0}) MoveTo(head, {1, y});
    // A full second at 60 frames a second, time in which an unblocked column could begin to
    // refill.
    fx.Frames(60);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(At(1, y), nullptr) << "row " << y;
    EXPECT_TRUE(field->IsColumnBlocked(1));
    EXPECT_FALSE(field->IsColumnBlocked(0));
    // The neighbouring column keeps its items, so the empty cells come from the head and not from
    // a board that failed to fill.
    EXPECT_NE(At(0, 0), nullptr);
    effect->OnFinishedColumn();
    // Finishing ends the head's hits but does not release the column; only the object's removal
    // below does.
    EXPECT_TRUE(field->IsColumnBlocked(1)) << "the head still stands";
    engine::Object::Destroy(effect->gameObject());
    // Destruction takes effect within the frame, so the column is checked only after one has run.
    fx.Frame();
    EXPECT_FALSE(field->IsColumnBlocked(1));
    Settle();
    for (int y = 0; y < 4; ++y) EXPECT_NE(At(1, y), nullptr) << "row " << y;
}

TEST_F(EffectsTest, TheEffectReportsCompletionOnceWhicheverSignalsRunAndWhenItIsRemoved) {
    struct Case {
        const char* name;
        std::function<void(BonusRocketEffectData*)> signals;
        // Reports expected before the effect is destroyed. Cases with 0 rely on OnDestroy for
        // their single report, while cases with 1 must not get a second one from it.
        int beforeRemoval;
    };
    const std::vector<Case> cases{
        {"all heads finish", [](BonusRocketEffectData* e) { e->FinishTriggerAllRockets(); }, 1},
        {"rows finish, then all", [](BonusRocketEffectData* e) { e->OnFinishedRow(); e->FinishTriggerAllRockets(); }, 1},
        {"only the columns finish", [](BonusRocketEffectData* e) { e->OnFinishedColumn(); }, 0},
        {"no signal", [](BonusRocketEffectData*) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectBoard board;
        board.Start({"01", "10"});
        auto* effect = board.Effect({0, 0}, {{1, 0}, {0, 1}});
        int reports = 0;
        // The callback is assigned directly, as no pair of bonuses is needed here. It refers to a
        // local counter, so the effect has to be gone before the case ends, which the destruction
        // and the frame below ensure.
        effect->callBack = [&reports] { ++reports; };
        effect->StartTriggerAllRockets();
        c.signals(effect);
        EXPECT_EQ(reports, c.beforeRemoval);
        engine::Object::Destroy(effect->gameObject());
        board.fx.Frame();
        EXPECT_EQ(reports, 1);
    }
}

// The effect is built at (0,0) and SetUp is given (1,0), so the position checks can pass only if
// SetUp moved both the effect and its heads.
TEST_F(EffectsTest, APairHandsTheEffectItsBonusesCellAndCallback) {
    Start({"0R", "R0"});
    auto* effect = Effect({0, 0}, {{1, 0}, {-1, 0}});
    auto* first = At(1, 0)->bonus;
    auto* second = At(0, 1)->bonus;
    int reports = 0;
    effect->SetUp(first, second, [&reports] { ++reports; }, {1, 0});
    ASSERT_EQ(effect->bonusItems.size(), 2u);
    EXPECT_EQ(effect->bonusItems[0].Get(), first);
    EXPECT_EQ(effect->bonusItems[1].Get(), second);
    EXPECT_EQ(effect->Pos(), (Vector2Int{1, 0}));
    for (const auto& head : effect->rockets) EXPECT_EQ(head->startPos, (Vector2Int{1, 0}));
    // With a pair in place a finishing signal must reach the callback passed to SetUp, not just
    // one assigned by hand.
    effect->OnFinishedRow();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "BonusRocketEFfectData: Finish Row"));
}

TEST_F(EffectsTest, ARocketFixTestsOnlyEachFramesOwnWayForItsHead) {
    Start({"012", "120", "201"});
    // This time the sturdy item stands on the start cell, which the rider leaves behind after its
    // first move.
    auto* sturdy = dynamic_cast<SturdyItem*>(Replace({0, 1}, "Sturdy"));
    ASSERT_NE(sturdy, nullptr);
    auto* effect = Effect({0, 1}, {{1, 0}});
    RocketTrigger* head = Head(effect);
    // The head itself waits off the board (its own cast meets nothing); the rider carries its test.
    head->transform()->SetPosition({-50, -50, 0});
    head->StartTrigger(effect);
    auto* rider = engine::GameObject::Create("Rider");
    rider->transform()->SetPosition(field->GetWorldPosition({0, 1}));
    // Inactive while the component is added, so that rocketTrigger is set before the component
    // wakes and logs its position.
    rider->SetActive(false);
    auto* fix = rider->AddComponent<RocketFix>();
    fix->rocketTrigger = head;
    rider->SetActive(true);
    const Vector3 start = field->GetWorldPosition({0, 1});
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Rocket Fix: " + Vector2{start.x, start.y}.ToString()));
    // Moves the rider alone; the head stays far off, so the hits on the board come from the
    // rider's test.
    auto ride = [&](Vector2Int cell) {
        rider->transform()->SetPosition(field->GetWorldPosition(cell));
        fx.Frame();
    };
    // The first segment runs from (0,1) to (1,1) and so takes in the sturdy item's cell as well as
    // the next one.
    ride({1, 1});
    EXPECT_EQ(sturdy->hits, 1);
    EXPECT_EQ(At(1, 1), nullptr);
    // A fresh hit map: a cast of the whole way would hit the sturdy item again; the rider's does not.
    head->StartTrigger(effect);
    // The second segment runs from (1,1) to (2,1) and does not reach (0,1), so the count stays at
    // 1 although the hit map would allow another hit.
    ride({2, 1});
    EXPECT_EQ(sturdy->hits, 1);
    EXPECT_EQ(At(2, 1), nullptr);
    EXPECT_EQ(fix->lastPosition, (Vector2{field->GetWorldPosition({2, 1}).x, field->GetWorldPosition({2, 1}).y}));
}

TEST_F(EffectsTest, ALightningBoltEndsExactlyAtItsTwoPointsAndGoesAfterHalfASecond) {
    for (bool perlin : {true, false}) {
        SCOPED_TRACE(perlin);
        EffectBoard board;
        board.Start({"01", "10"});
        auto* object = engine::GameObject::Create("Lightning");
        auto* line = object->AddComponent<engine::LineRenderer>();
        auto* bolt = object->AddComponent<Lightning>();
        bolt->perlin = perlin;
        const Vector2 a{0.3f, 1.7f}, b{-2.9f, -4.1f};
        // The two ends get different depths on purpose: the points must come out with z = 0
        // whatever z goes in.
        bolt->SetLight(Vector3{a.x, a.y, 5}, Vector3{b.x, b.y, -5});
        // A Ref turns empty when its object is destroyed, which a plain pointer could not show.
        engine::Ref<engine::GameObject> held(object);
        // Several frames are checked because the shape may change from one to the next while the
        // ends have to stay fixed.
        for (int frame = 0; frame < 3; ++frame) {
            board.fx.Frame();
            ASSERT_EQ(line->positionCount(), Lightning::kPoints);
            const auto& points = line->GetPositions();
            EXPECT_EQ(points.front(), (Vector3{a.x, a.y, 0}));
            EXPECT_EQ(points.back(), (Vector3{b.x, b.y, 0}));
            for (int i = 1; i < Lightning::kPoints - 1; ++i) {
                // The share of the way from a to b, counted in steps between points: 0 at the
                // first point and 1 at the last.
                const float t = static_cast<float>(i) / (Lightning::kPoints - 1);
                const Vector3 p = points[static_cast<size_t>(i)];
                EXPECT_FLOAT_EQ(p.x, a.x + (b.x - a.x) * t);
                EXPECT_EQ(p.z, 0);
                // Only y is displaced. x runs evenly from a to b, so the distance from the
                // straight line can be read off y alone.
                const float off = p.y - (a.y + (b.y - a.y) * t);
                if (perlin) EXPECT_LT(std::fabs(off), 1.0f);
                else EXPECT_NEAR(off, 0, 1e-5);
            }
        }
        board.fx.Frames(26); // 0.48 s after the first frame
        EXPECT_TRUE(held);
        // 3 + 26 + 2 = 31 frames, about 0.517 s at 60 frames a second, which is past the half
        // second.
        board.fx.Frames(2);
        EXPECT_FALSE(held);
    }
}

TEST_F(EffectsTest, ATrailWhoseTargetLeftStillExplodesAndCallsBackWithItThenGoes) {
    Start({"012", "120"});
    engine::Prefab::Register("Boom", [](engine::Transform* parent) { return engine::GameObject::Create("Boom", parent); });
    Item* target = At(2, 1);
    // Saved now, because the target is taken off the board in mid-flight and the explosion is
    // still expected at this place.
    const Vector3 goal = target->transform()->position();
    auto* object = engine::GameObject::Create("Trail");
    object->transform()->SetPosition({-3, 5, 0});
    auto* trail = object->AddComponent<TrailEffect>();
    trail->target = target;
    trail->explosion = engine::Prefab("Boom");
    std::vector<Item*> arrived;
    trail->StartAnim([&arrived](Item* item) { arrived.push_back(item); });
    // The curves run from the start to the target; the middle is bent by at most 2.5 either way.
    EXPECT_FLOAT_EQ(trail->curveX().Evaluate(0), -3);
    EXPECT_FLOAT_EQ(trail->curveY().Evaluate(TrailEffect::kFlightSeconds), goal.y);
    // The mean of the start's x, -3, and the goal's x. It is compared at 0.25 s, halfway through a
    // flight of 0.5 s.
    const float straightMiddle = (goal.x - 3) / 2;
    EXPECT_LE(std::fabs(trail->curveX().Evaluate(0.25f) - straightMiddle), TrailEffect::kBend + 1e-4f);
    fx.Frames(6);
    const Vector3 along = object->transform()->position();
    EXPECT_NE(along, (Vector3{-3, 5, 0})) << "it moves at the physics steps";
    target->DestroyItemStart(); // taken off the board during the flight
    // Makes sure the target really is gone before the arrival; otherwise the rest would only test
    // the ordinary case.
    ASSERT_FALSE(target->gameObject()->activeSelf());
    fx.Frames(23); // 29 frames: 0.483 s
    EXPECT_TRUE(arrived.empty());
    EXPECT_EQ(engine::GameObject::Find("Boom(Clone)"), nullptr);
    EXPECT_TRUE(fx.RunUntil([&arrived] { return !arrived.empty(); }, 2)) << "it arrives at 0.5 s";
    ASSERT_EQ(arrived.size(), 1u);
    // The callback gets the same item although it is inactive by now, so a receiver cannot assume
    // that the item is still on the board.
    EXPECT_EQ(arrived[0], target);
    // An instantiated object carries its template's name with "(Clone)" added, hence the name
    // searched for.
    auto* boom = engine::GameObject::Find("Boom(Clone)");
    ASSERT_NE(boom, nullptr);
    EXPECT_NEAR(boom->transform()->position().x, goal.x, 1e-3);
    EXPECT_NEAR(boom->transform()->position().y, goal.y, 1e-3);
    engine::Ref<engine::GameObject> held(object);
    // 294 frames after the arrival are 4.9 s and the trail is still there; 12 more make 306
    // frames, or 5.1 s, and it is gone. The two checks bracket a stay of five seconds.
    fx.Frames(60 * 5 - 6);
    EXPECT_TRUE(held);
    fx.Frames(12);
    EXPECT_FALSE(held);
}

} // namespace
} // namespace Tessary::Testing
