/*
 * Checks transforms against placements worked out by hand, in an engine booted afresh for each
 * test. The cases cover composing and inverting through a scaled and turned parent, reparenting
 * with and without keeping the world placement, sibling order and path lookup, and the anchors of
 * UI rectangles. Objects are made through GameObject::Create and changed only through public
 * setters, so each expected value can be followed from the numbers in its test.
 */
#include "engine/Transform.h"

#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::EngineFixture;

namespace {

class EngineTransformTest : public ::testing::Test {
protected:
    void SetUp() override { fx.Boot(); }
    EngineFixture fx;
};

TEST_F(EngineTransformTest, WorldValuesComposeThroughParentsAndPointTransformsInvert) {
    auto* parent = GameObject::Create("parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});

    EXPECT_EQ(child->position(), Vector3(10, 2, 0)); // (1,0) scaled by 2, turned by 90 degrees
    EXPECT_NEAR(child->eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(child->lossyScale(), Vector3(2, 2, 1));
    // (0,1) is scaled to (0,2), turned to (-2,0) and moved by 10 to (8,0).
    EXPECT_EQ(parent->TransformPoint({0, 1, 0}), Vector3(8, 0, 0));
    EXPECT_EQ(parent->InverseTransformPoint(parent->TransformPoint({3, -4, 5})), Vector3(3, -4, 5));
    // A direction ignores the scale and keeps its length, while the vector on the next line is
    // doubled by it.
    EXPECT_EQ(parent->TransformDirection({1, 0, 0}), Vector3(0, 1, 0));
    EXPECT_EQ(parent->TransformVector({1, 0, 0}), Vector3(0, 2, 0));
    EXPECT_EQ(parent->InverseTransformVector({0, 2, 0}), Vector3(1, 0, 0));

    child->SetPosition({0, 0, 0});
    EXPECT_EQ(child->position(), Vector3(0, 0, 0));
    // The world origin lies at (-10,0) from the parent; turning back by 90 degrees gives (0,10),
    // and dividing by the scale 2 gives (0,5).
    EXPECT_EQ(child->localPosition(), Vector3(0, 5, 0));
}

TEST_F(EngineTransformTest, SetParentKeepsWorldOrLocalPlacementAndRefusesLoops) {
    auto* a = GameObject::Create("a")->transform();
    a->SetPosition({5, 5, 0});
    a->SetLocalScale({2, 2, 2});
    auto* b = GameObject::Create("b")->transform();
    b->SetPosition({1, 1, 0});

    // Keeping the world placement rewrites the local values: (1,1) - (5,5) is (-4,-4), halved by
    // the scale of a to (-2,-2), and the local scale becomes 0.5.
    b->SetParent(a, true);
    EXPECT_EQ(b->position(), Vector3(1, 1, 0));
    EXPECT_EQ(b->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(b->lossyScale(), Vector3(1, 1, 1));

    // Passing false both times leaves the local position at (-2,-2) through the detach and the new
    // attach, although the world position changes each time.
    b->SetParent(nullptr, false);
    b->SetParent(a, false);
    EXPECT_EQ(b->localPosition(), Vector3(-2, -2, 0));

    // b is a child of a here, so this would close a loop. The call does not throw: it logs an
    // error and leaves a without a parent.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "it is the object itself or one of its children"));
}

TEST_F(EngineTransformTest, ChildrenKeepTheirOrderAndFindWalksPathsThroughInactiveChildren) {
    auto* root = GameObject::Create("root")->transform();
    auto* first = GameObject::Create("first", root)->transform();
    auto* second = GameObject::Create("second", root)->transform();
    auto* deep = GameObject::Create("deep", second)->transform();
    // Deactivated before the lookups, so that Transform::Find has to pass through an inactive
    // child to reach deep.
    second->gameObject()->SetActive(false);

    EXPECT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->GetChild(1), second);
    EXPECT_EQ(second->GetSiblingIndex(), 1);
    second->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), second);
    EXPECT_EQ(first->GetSiblingIndex(), 1);
    // With two children, 2 is the first index out of range.
    EXPECT_THROW(root->GetChild(2), rt::ArgumentOutOfRangeException);

    EXPECT_EQ(root->Find("second/deep"), deep);
    EXPECT_EQ(root->Find("deep"), nullptr); // only direct children by name
    EXPECT_EQ(root->Find("second/nothing"), nullptr);
    EXPECT_EQ(GameObject::Find("root/first"), first->gameObject());
    EXPECT_EQ(GameObject::Find("deep"), nullptr); // inactive objects are not found by name
    EXPECT_EQ(deep->root(), root);
    EXPECT_TRUE(deep->IsChildOf(root));
}

TEST_F(EngineTransformTest, RectTransformPlacesItsPivotAgainstTheParentsAnchors) {
    auto* canvas = GameObject::CreateUI("canvas")->rectTransform();
    canvas->SetSizeDelta({800, 600});
    auto* panel = GameObject::CreateUI("panel", canvas)->rectTransform();
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 0});
    panel->SetPivot({0.5f, 0});
    panel->SetSizeDelta({-20, 100});
    panel->SetAnchoredPosition({0, 10});

    // The anchors span the full canvas width, so the width is 800 - 20 = 780. They share one
    // height, so the size delta alone gives 100. The pivot at half the width puts the left edge at
    // -390.
    EXPECT_EQ(panel->rect(), Rect(-390, 0, 780, 100));
    // The anchors' reference point is the bottom centre of the canvas rect (-400..400, -300..300).
    EXPECT_EQ(panel->localPosition(), Vector3(0, -290, 0));
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 10));
    panel->SetPivot({0, 0}); // keeps the anchored position
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 10));
    // An object made with Create instead of CreateUI has no RectTransform, and asking for it gives
    // null.
    EXPECT_EQ(GameObject::Create("plain")->rectTransform(), nullptr);
}

} // namespace
