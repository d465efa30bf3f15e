/*
 * Builds boxes in a freshly booted engine, casts lines and points at them and compares the names
 * of the boxes hit. The first tests check order, layer masks, hit data and which colliders take
 * part against results worked out by hand. The later ones use CrossedBoxes as the reference: it
 * asks each box directly, without the bounding-box shortcut that LinecastAll takes, so a
 * difference between the two shows that the shortcut dropped a box or used outdated bounds.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

class Physics2DTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // Boxes are registered in the order of these calls, because adding the component to an active
    // object enables it; that order decides ties between equal fractions.
    BoxCollider2D* Box(const char* name, Vector3 position, Vector2 size = {1, 1}, int layer = 0) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.collider->gameObject()->name());
        return names;
    }
};

TEST_F(Physics2DTest, LinecastAllFindsTheBoxesOnTheSegmentNearestFirst) {
    LayerMask::Define(8, "Item");
    Box("near", {2, 0, 0});
    Box("far", {5, 0, 0});
    Box("beside", {3, 2, 0});
    Box("item", {4, 0, 0}, {1, 1}, 8);
    auto* turned = Box("turned", {7, 0, 0}, {0.2f, 3});
    // After the turn it spans x 5.5 to 8.5 and y -0.1 to 0.1.
    turned->transform()->SetEulerAngles({0, 0, 90}); // now 3 wide and 0.2 high: the line still crosses it
    struct Case {
        const char* name;
        Vector2 from, to;
        int mask;
        std::vector<std::string> hits;
    };
    // Layer 8 gives the mask 1 << 8 = 256. Define has to run first, since a name that is no layer
    // adds no bit.
    const int items = LayerMask::GetMask({"Item"});
    // Forward, the boxes are entered at x 1.5, 3.5, 4.5 and 5.5; backward at 8.5, 5.5, 4.5 and
    // 2.5, which reverses the list. At y 0.8 the line runs above the boxes on the axis, whose tops
    // are at 0.5 or lower, and below "beside", which starts at 1.5.
    const std::vector<Case> cases = {
        {"through every box on the axis", {0, 0}, {10, 0}, LayerMask::AllLayers, {"near", "item", "far", "turned"}},
        {"backwards", {10, 0}, {0, 0}, LayerMask::AllLayers, {"turned", "far", "item", "near"}},
        {"beside every box", {0, 0.8f}, {10, 0.8f}, LayerMask::AllLayers, {}},
        {"masked to the item layer", {0, 0}, {10, 0}, items, {"item"}},
        {"masked out", {0, 0}, {10, 0}, LayerMask::GetMask({"Water"}), {}},
        {"short of the far box", {0, 0}, {4.4f, 0}, LayerMask::AllLayers, {"near", "item"}},
        {"from inside a box", {2, 0}, {2.2f, 0}, LayerMask::AllLayers, {"near"}},
        {"vertical through one box", {3, -5}, {3, 5}, LayerMask::AllLayers, {"beside"}},
        {"a point inside a box", {5, 0.1f}, {5, 0.1f}, LayerMask::AllLayers, {"far"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Names(Physics2D::LinecastAll(c.from, c.to, c.mask)), c.hits) << c.name;
}

TEST_F(Physics2DTest, HitsCarryWhereAndHowFarAndStartingInsideFollowsTheSetting) {
    Box("wall", {5, 0, 0}, {2, 2});
    // The wall spans x 4 to 6, so the line of length 10 enters at 4 / 10 = 0.4 through the low x
    // face, whose normal points back to the start.
    auto hits = Physics2D::LinecastAll({0, 0}, {10, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].fraction, 0.4f);
    EXPECT_FLOAT_EQ(hits[0].distance, 4.0f);
    EXPECT_EQ(hits[0].point, Vector2(4, 0));
    EXPECT_EQ(hits[0].normal, Vector2(-1, 0));

    struct Case {
        bool startInColliders;
        size_t hits;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        Physics2D::SetQueriesStartInColliders(c.startInColliders);
        // Starts at the wall's centre and leaves at x 6. The start counts as a hit at fraction 0
        // or is dropped, depending on the setting.
        auto inside = Physics2D::LinecastAll({5, 0}, {9, 0});
        ASSERT_EQ(inside.size(), c.hits) << c.startInColliders;
        if (c.hits) {
            EXPECT_FLOAT_EQ(inside[0].fraction, 0.0f);
        }
    }
}

TEST_F(Physics2DTest, OnlyEnabledCollidersOfActiveObjectsWithSizeTakePart) {
    auto* off = Box("disabled", {1, 0, 0});
    off->SetEnabled(false);
    auto* hidden = Box("inactive", {2, 0, 0});
    hidden->gameObject()->SetActive(false);
    auto* flat = Box("flattened", {3, 0, 0});
    // This collider stays enabled and registered. It is the zero x scale that takes it out,
    // because the box's own crossing test refuses a shape squashed to nothing.
    flat->transform()->SetLocalScale({0, 1, 1});
    auto* gone = Box("destroyed", {4, 0, 0});
    // Destroyed at once, so the cast below already runs without it.
    Object::DestroyImmediate(gone->gameObject());
    Box("live", {5, 0, 0});
    EXPECT_EQ(Names(Physics2D::LinecastAll({0, 0}, {10, 0})), std::vector<std::string>{"live"});
    // Enabling registers the box again behind "live", yet it comes first in the result: hits are
    // sorted by fraction, 0.05 against 0.45.
    off->SetEnabled(true);
    EXPECT_EQ(Names(Physics2D::LinecastAll({0, 0}, {10, 0})), (std::vector<std::string>{"disabled", "live"}));
    // "live" covers x 4.5 to 5.5 and y -0.5 to 0.5, so 5.4 lies inside and 5.6 outside.
    EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 0.4f})->gameObject()->name(), "live");
    EXPECT_EQ(Physics2D::OverlapPoint({5.6f, 0}), nullptr);
}

// The hits a line cast must give: every eligible collider's own crossing test, nearest first.
std::vector<std::string> CrossedBoxes(Vector2 from, Vector2 to) {
    struct Crossed {
        float fraction;
        std::string name;
    };
    std::vector<Crossed> crossed;
    const float length = (to - from).magnitude();
    for (Collider2D* c : Physics2D::ActiveColliders()) {
        // Layer and trigger settings are not looked at, so the comparison holds only for boxes
        // that the default query would accept, as those of the tests below are.
        if (!c->isActiveAndEnabled()) continue;
        float fraction = 0;
        Vector2 normal;
        // Makes the same choice as the cast: a line without length is a point test, and its
        // fraction stays 0.
        if (length > 0 ? c->IntersectSegment(from, to, fraction, normal) : c->OverlapPoint(from))
            crossed.push_back({std::max(0.0f, fraction), c->gameObject()->name()});
    }
    // Has to be stable, like the sort in LinecastAll, or boxes met at equal fractions could come
    // out in another order and fail the comparison.
    std::stable_sort(crossed.begin(), crossed.end(), [](const Crossed& a, const Crossed& b) { return a.fraction < b.fraction; });
    std::vector<std::string> names;
    for (const auto& c : crossed) names.push_back(c.name);
    return names;
}

// Casts keep each box's world bounds between casts while no transform changes. Boxes turned, scaled
// unevenly, offset, nested under turned and scaled parents, placed near the origin by a child of a far
// parent (the sums round at the far coordinates' size) and tilted out of the plane, each cast along
// lines that graze their corners and edges: the casts find what each box's own crossing test finds.
TEST_F(Physics2DTest, LineCastsFindWhatEachBoxsOwnCrossingTestFindsWhereverTheBoxesStand) {
    struct Placement {
        const char* name;
        Vector3 position, euler, scale;
        Vector2 size, offset;
        Vector3 parentPosition, parentEuler, parentScale;
    };
    // "tilted" has no query box, so casts must not pass it over. "thin" has no width but still
    // counts as a shape. The far parents leave their children near the origin: 100000.41 -
    // 100000.37 is about 0.04, while neighbouring floats at that size lie about 0.008 apart, so
    // the kept box needs a margin that grows with the parent's coordinates.
    const std::vector<Placement> placements = {
        {"plain", {1, 1, 0}, {}, {1, 1, 1}, {1, 1}, {}, {}, {}, {1, 1, 1}},
        {"turned", {3, 0, 0}, {0, 0, 30}, {1, 1, 1}, {2, 0.5f}, {}, {}, {}, {1, 1, 1}},
        {"uneven", {-2, 2, 0}, {0, 0, -70}, {3, 0.25f, 1}, {1, 1}, {0.5f, -0.5f}, {}, {}, {1, 1, 1}},
        {"nested", {1, 0, 0}, {0, 0, 45}, {0.5f, 2, 1}, {1, 2}, {0.2f, 0}, {2, -3, 0}, {0, 0, 120}, {2, 0.5f, 1}},
        {"mirrored", {0, -1, 0}, {0, 0, 10}, {-1, 1, 1}, {1.5f, 0.5f}, {0.3f, 0.1f}, {-3, 0, 0}, {}, {1, -2, 1}},
        {"tilted", {4, 3, 0}, {60, 0, 20}, {1, 1, 1}, {1, 1}, {}, {}, {}, {1, 1, 1}},
        {"thin", {-4, -3, 0}, {0, 0, 0}, {1, 1, 1}, {0, 2}, {}, {}, {}, {1, 1, 1}},
        {"brought back from afar", {-100000.37f, 23000.1f, 0}, {0, 0, 25}, {1, 1, 1}, {1, 1}, {}, {100000.41f, -22998.3f, 0}, {}, {1, 1, 1}},
        {"brought back from afar, turned and uneven", {-300000.37f, 12345.67f, 0}, {0, 0, -40}, {1.3f, 0.7f, 1}, {0.8f, 1.2f}, {}, {299997.11f, -12342.9f, 0}, {}, {1, 1, 1}},
        {"far, under a turned parent", {1000.0f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1}, {}, {5000, 5000, 0}, {0, 0, 180}, {1, 1, 1}},
    };
    for (const Placement& p : placements) {
        auto* parent = GameObject::Create((std::string(p.name) + " parent").c_str());
        parent->transform()->SetPosition(p.parentPosition);
        parent->transform()->SetEulerAngles(p.parentEuler);
        parent->transform()->SetLocalScale(p.parentScale);
        // The placement's own position, turn and scale are local, so they act within the parent's
        // turned and scaled space.
        auto* go = GameObject::Create(p.name, parent->transform());
        go->transform()->SetLocalPosition(p.position);
        go->transform()->SetLocalEulerAngles(p.euler);
        go->transform()->SetLocalScale(p.scale);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(p.size);
        box->SetOffset(p.offset);
    }
    // Lines through, just inside and just outside every box's corners, in both directions, plus points.
    std::vector<std::pair<Vector2, Vector2>> lines;
    for (Collider2D* c : Physics2D::ActiveColliders()) {
        // bounds() goes through the corners' world positions and not through QueryBox, so the
        // lines are aimed independently of the box under test.
        const Rect r = c->bounds();
        // Negative values move the corner inside the bounds, 0 leaves it on them and positive
        // values move it outside. With ten boxes, four corners and four lines each, this makes 480
        // lines.
        for (float grow : {-1e-3f, 0.0f, 1e-3f})
            for (const Vector2 corner : {Vector2(r.xMin() - grow, r.yMin() - grow), Vector2(r.xMax() + grow, r.yMax() + grow),
                                         Vector2(r.xMin() - grow, r.yMax() + grow), Vector2(r.xMax() + grow, r.yMin() - grow)}) {
                lines.push_back({{-10, corner.y}, {10, corner.y}});
                lines.push_back({{corner.x, 10}, {corner.x, -10}});
                lines.push_back({{-10, -10}, corner});
                // Start and end are the same, which exercises the point test at the corner.
                lines.push_back({corner, corner});
            }
    }
    // The boxes are worked out during the first cast and nothing moves afterwards, so the second
    // round runs wholly on kept boxes and must give the same answers.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [from, to] : lines)
            ASSERT_EQ(Names(Physics2D::LinecastAll(from, to)), CrossedBoxes(from, to))
                << "round " << round << " from " << from.x << ", " << from.y << " to " << to.x << ", " << to.y;
    }
}

// What a cast keeps of a box holds only until the box, any of its parents or its own shape changes.
TEST_F(Physics2DTest, ALineCastSeesEveryChangeOfABoxItsParentsAndItsShapeSinceTheLastCast) {
    struct Case {
        const char* name;
        std::function<void(GameObject* parent, BoxCollider2D* box)> change;
        float hitY; // the box is then met along y = hitY from x = -10 to 10; it starts at (0, 5)
    };
    // The box starts at (0, 5), 5 below its parent at (0, 10). Turning the parent by 90 degrees
    // swings it to (5, 10), so hitY is 10; turning it by 180 puts the box at 15. Doubling the
    // parent's y scale stretches the 5 to 10, which brings the box to 0. A height of 11 spans -0.5
    // to 10.5 and so reaches 0 without moving.
    const std::vector<Case> cases = {
        {"moved", [](GameObject*, BoxCollider2D* b) { b->transform()->SetPosition({0, 0, 0}); }, 0},
        {"moved locally", [](GameObject*, BoxCollider2D* b) { b->transform()->SetLocalPosition({0, 7, 0}); }, 17},
        {"translated", [](GameObject*, BoxCollider2D* b) { b->transform()->Translate({0, -5, 0}); }, 0},
        {"its parent moved", [](GameObject* p, BoxCollider2D*) { p->transform()->SetPosition({0, -5, 0}); }, -10},
        {"its parent turned", [](GameObject* p, BoxCollider2D*) { p->transform()->SetEulerAngles({0, 0, 90}); }, 10},
        {"its parent turned locally",
         [](GameObject* p, BoxCollider2D*) { p->transform()->SetLocalRotation(Quaternion::Euler({0, 0, -90})); }, 10},
        {"its parent rotated", [](GameObject* p, BoxCollider2D*) { p->transform()->Rotate({0, 0, 180}); }, 15},
        {"its parent placed and turned",
         [](GameObject* p, BoxCollider2D*) { p->transform()->SetPositionAndRotation({0, 3, 0}, Quaternion::Euler({0, 0, 180})); },
         8},
        {"scaled", [](GameObject*, BoxCollider2D* b) { b->transform()->SetLocalScale({1, 11, 1}); }, 0},
        {"its parent scaled", [](GameObject* p, BoxCollider2D*) { p->transform()->SetLocalScale({1, 2, 1}); }, 0},
        {"grown", [](GameObject*, BoxCollider2D* b) { b->SetSize({1, 11}); }, 0},
        {"offset", [](GameObject*, BoxCollider2D* b) { b->SetOffset({0, -5}); }, 0},
        {"taken from its parent", [](GameObject*, BoxCollider2D* b) { b->transform()->SetParent(nullptr, false); }, -5},
        {"hung under another",
         [](GameObject*, BoxCollider2D* b) {
             auto* other = GameObject::Create("other");
             other->transform()->SetPosition({0, -20, 0});
             // Passing false keeps the local position, so the box lands at -20 - 5 = -25.
             b->transform()->SetParent(other->transform(), false);
         },
         -25},
        {"its parent's parent moved",
         [](GameObject* p, BoxCollider2D*) { p->transform()->parent()->SetPosition({0, -5, 0}); }, 0},
        {"its parent's parent turned",
         [](GameObject* p, BoxCollider2D*) { p->transform()->parent()->SetLocalEulerAngles({0, 0, 180}); }, -5},
        {"moved while switched off",
         [](GameObject*, BoxCollider2D* b) {
             // The change happens while the box is out of the registry. Enabling does not clear
             // the kept box, so the transforms' change count has to reveal the move.
             b->gameObject()->SetActive(false);
             b->transform()->SetPosition({0, 0, 0});
             b->gameObject()->SetActive(true);
         },
         0},
        {"moved while its parent is switched off",
         [](GameObject* p, BoxCollider2D*) {
             p->SetActive(false);
             p->transform()->SetPosition({0, 5, 0});
             p->SetActive(true);
         },
         0},
        {"moved while its collider is off",
         [](GameObject*, BoxCollider2D* b) {
             b->SetEnabled(false);
             b->transform()->SetPosition({0, 0, 0});
             b->SetEnabled(true);
         },
         0},
        {"grown while its collider is off",
         [](GameObject*, BoxCollider2D* b) {
             b->SetEnabled(false);
             // No transform changes here. SetSize itself marks the kept box as outdated, and that
             // works whether or not the collider is registered.
             b->SetSize({1, 11});
             b->SetEnabled(true);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent at (0, 10), under a root at the origin, holds its child 5 lower.
        auto* root = GameObject::Create("root");
        auto* parent = GameObject::Create("parent", root->transform());
        parent->transform()->SetPosition({0, 10, 0});
        auto* go = GameObject::Create("box", parent->transform());
        go->transform()->SetLocalPosition({0, -5, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        // These two casts also make the collider keep its query box. Without them there would be
        // nothing outdated to catch after the change.
        EXPECT_TRUE(Physics2D::LinecastAll({-10, c.hitY}, {10, c.hitY}).empty());
        EXPECT_EQ(Physics2D::LinecastAll({-10, 5}, {10, 5}).size(), 1u);
        c.change(parent, box);
        EXPECT_EQ(Physics2D::LinecastAll({-10, c.hitY}, {10, c.hitY}).size(), 1u);
        // The old line at y 5 is checked as well: a grown box still meets it, while one that moved
        // away must not be reported there any more.
        for (float y : {c.hitY, 5.0f}) EXPECT_EQ(Names(Physics2D::LinecastAll({-10, y}, {10, y})), CrossedBoxes({-10, y}, {10, y})) << y;
        // Destroyed separately from root because some cases take the box out of root's hierarchy;
        // left alive, it could be hit by the casts of later cases.
        Object::DestroyImmediate(go);
        Object::DestroyImmediate(root);
    }
}

} // namespace
