/*
 * Checks the geometry of canvases and rectangles on a booted engine, without drawing anything. The
 * first test follows one scale change from the scaler through the canvas to anchored children; the
 * second covers world corners and the queue of layout rebuilds.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Listener : public Component, public IRectTransformDimensionsListener {
public:
    void OnRectTransformDimensionsChange() override { ++changes; }
    int changes = 0;
};

class CanvasTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(CanvasTest, ARootCanvasCoversTheScreenAndChildrenKeepTheirAnchoredPlaces) {
    Screen::SetResolution(1000, 2000);
    auto* root = GameObject::CreateUI("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    auto* corner = GameObject::CreateUI("corner", root->transform())->rectTransform();
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    auto* stretched = GameObject::CreateUI("stretched", root->transform())->rectTransform();
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetSizeDelta({0, 0});
    // Added once the stretched rectangle has its first size, so it counts only changes caused by
    // the rescaling below.
    auto* listener = stretched->gameObject()->AddComponent<Listener>();

    EXPECT_EQ(root->rectTransform()->rect().size(), Vector2(1000, 2000));
    // The top right anchor is at (1000, 2000), and the offset of -10 on both axes gives (990,
    // 1990).
    EXPECT_EQ(corner->position(), Vector3(990, 1990, 0));
    EXPECT_TRUE(canvas->isRootCanvas());

    // Setting these two fields changes nothing yet; SetReferenceResolution calls Refresh, which
    // applies all three settings at once.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->matchWidthOrHeight = 0;
    scaler->SetReferenceResolution({500, 1000}); // twice the reference: factor 2, half the canvas units
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(root->rectTransform()->rect().size(), Vector2(500, 1000));
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10)); // it moved with its anchor
    EXPECT_EQ(corner->position(), Vector3(980, 1980, 0));     // 10 canvas units = 20 pixels
    EXPECT_EQ(stretched->rect().size(), Vector2(500, 1000));
    // The rescaling sets several properties of the root, yet the child must hear of its new size
    // just once.
    EXPECT_EQ(listener->changes, 1);

    auto* nested = GameObject::CreateUI("nested", root->transform())->AddComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), canvas);
}

TEST_F(CanvasTest, RectCornersAndLayoutRequestsAreRecorded) {
    auto* go = GameObject::CreateUI("box");
    auto* rect = go->rectTransform();
    rect->SetSizeDelta({200, 100});
    rect->SetPosition({10, 20, 0});
    auto corners = rect->GetWorldCorners();
    // The position is that of the centred pivot: 10 - 100 = -90 and 20 - 50 = -30, with the
    // opposite corner at 10 + 100 and 20 + 50.
    EXPECT_EQ(corners[0], Vector3(-90, -30, 0));
    EXPECT_EQ(corners[2], Vector3(110, 70, 0));
    LayoutRebuilder::MarkLayoutForRebuild(rect);
    LayoutRebuilder::MarkLayoutForRebuild(rect);
    // Both requests are counted, but the rectangle waits in the pending list only once.
    EXPECT_EQ(LayoutRebuilder::RequestCount(rect), 2);
    EXPECT_EQ(LayoutRebuilder::PendingRebuilds(), std::vector<RectTransform*>{rect});
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(LayoutRebuilder::PendingRebuilds().empty());
}

} // namespace
