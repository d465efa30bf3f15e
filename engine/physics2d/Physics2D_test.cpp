#include "engine/physics2d/Physics2D.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Physics2DTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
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
    turned->transform()->SetEulerAngles({0, 0, 90}); // now 3 wide and 0.2 high: the line still crosses it
    struct Case {
        const char* name;
        Vector2 from, to;
        int mask;
        std::vector<std::string> hits;
    };
    const int items = LayerMask::GetMask({"Item"});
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
    flat->transform()->SetLocalScale({0, 1, 1});
    auto* gone = Box("destroyed", {4, 0, 0});
    Object::DestroyImmediate(gone->gameObject());
    Box("live", {5, 0, 0});
    EXPECT_EQ(Names(Physics2D::LinecastAll({0, 0}, {10, 0})), std::vector<std::string>{"live"});
    off->SetEnabled(true);
    EXPECT_EQ(Names(Physics2D::LinecastAll({0, 0}, {10, 0})), (std::vector<std::string>{"disabled", "live"}));
    EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 0.4f})->gameObject()->name(), "live");
    EXPECT_EQ(Physics2D::OverlapPoint({5.6f, 0}), nullptr);
}

} // namespace
