/*
 * Runs the layout components on a booted test engine and checks what they leave on the rectangle,
 * image or layout element. Most tests walk a table of cases, building fresh objects for each row
 * and naming the row in the failure text. Objects whose fields matter on enabling are built
 * inactive, filled in and then activated. Time advances only through the fixture's frames, so
 * scrolling distances and the moment Start runs are known exactly.
 */
#include "SharedSDK/Scripts/UI/LayoutElementSafePadding.h"
#include "SharedSDK/Scripts/UI/RawImageUvScroller.h"
#include "SharedSDK/Scripts/UI/ScaleToFitInsideParent.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

#include <gtest/gtest.h>

using namespace SharedSDK::Scripts::UI;
using namespace engine;

namespace {

class LayoutComponentsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // A parent rectangle with a child that prefers a size.
    ScaleToFitInsideParent* Fitted(Vector2 parentSize, Vector2 preferred, float maxScale = 1000) {
        auto* parent = GameObject::CreateUI("parent");
        parent->rectTransform()->SetSizeDelta(parentSize);
        auto* child = GameObject::CreateUI("child", parent->transform());
        // Kept inactive while it is set up, so that the first fit, made by OnEnable, already sees
        // the preferred size and maxScale.
        child->SetActive(false);
        auto* element = child->AddComponent<LayoutElement>();
        element->SetPreferredWidth(preferred.x);
        element->SetPreferredHeight(preferred.y);
        auto* fit = child->AddComponent<ScaleToFitInsideParent>();
        fit->maxScale = maxScale;
        child->SetActive(true);
        return fit;
    }
};

// Each row compares the smaller of the two size ratios, after clamping, with the resulting scale,
// and checks that the element is centred and driven by the component.
TEST_F(LayoutComponentsTest, ScaleToFitKeepsThePreferredSizeInsideTheParent) {
    struct Case {
        Vector2 parent, preferred;
        float maxScale, scale;
    };
    // First row: 100 / 200 = 0.5 makes the height 50, which fits. Third row: the width ratio is 5,
    // which makes the height 500 and fits, and maxScale then cuts it to 0.8. Last row: no
    // preferred size at all ends at 0 and not at NaN.
    const Case cases[] = {
        {{100, 100}, {200, 100}, 1000, 0.5f},
        {{400, 100}, {200, 100}, 1000, 1.0f}, // limited by the height
        {{1000, 1000}, {200, 100}, 0.8f, 0.8f},
        {{100, 100}, {0, 50}, 1000, 2.0f},    // no width: the height decides
        {{100, 100}, {0, 0}, 1000, 0.0f},
    };
    for (const auto& c : cases) {
        auto* fit = Fitted(c.parent, c.preferred, c.maxScale);
        auto* rect = fit->gameObject()->rectTransform();
        EXPECT_NEAR(rect->localScale().x, c.scale, 1e-6f) << c.parent.ToString() << c.preferred.ToString();
        // Depth isn't scaled, whatever the fit gives.
        EXPECT_EQ(rect->localScale().z, 1.0f);
        EXPECT_EQ(rect->anchorMin(), Vector2(0.5f, 0.5f));
        EXPECT_EQ(rect->pivot(), Vector2(0.5f, 0.5f));
        EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));
        EXPECT_EQ(rect->drivenByObject(), fit);
    }
}

// Covers the ways a fit is repeated after the first one, then the release on disabling, and last
// the size delta helper, which also works on a disabled component.
TEST_F(LayoutComponentsTest, ScaleToFitFollowsItsParentAndLetsGoWhenDisabled) {
    auto* fit = Fitted({100, 100}, {200, 100});
    auto* rect = fit->gameObject()->rectTransform();
    auto* parent = dynamic_cast<RectTransform*>(rect->parent());
    parent->SetSizeDelta({50, 50}); // the child's own size does not change: SetDirty refits
    fit->SetDirty();
    // The width limits again: 50 / 200 = 0.25, while the height would have allowed 50 / 100 = 0.5.
    EXPECT_NEAR(rect->localScale().x, 0.25f, 1e-6f);
    auto* bigger = GameObject::CreateUI("bigger");
    bigger->rectTransform()->SetSizeDelta({800, 800});
    rect->SetParent(bigger->transform(), false);
    // Reparenting refits without SetDirty, through OnTransformParentChanged: 800 / 200 = 4 makes
    // the height 400, which fits into 800.
    EXPECT_NEAR(rect->localScale().x, 4.0f, 1e-6f);
    fit->SetEnabled(false);
    EXPECT_EQ(rect->drivenProperties(), DrivenTransformProperties::None);
    EXPECT_GE(LayoutRebuilder::RequestCount(rect), 1);
    // The fit left both anchors at 0.5, so the parent's 800 doesn't enter the result.
    EXPECT_FLOAT_EQ(fit->GetSizeDeltaToProduceSize(300, 0), 300);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    // With anchors stretched over the whole parent, its full height of 800 is taken off.
    EXPECT_FLOAT_EQ(fit->GetSizeDeltaToProduceSize(300, 1), -500);
    try {
        fit->GetSizeDeltaToProduceSize(1, 2);
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const rt::IndexOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Invalid Vector2 index!");
    }
}

TEST_F(LayoutComponentsTest, ScaleToFitOnItsOwnScreenCanvasWithAParentSwitchesItselfOff) {
    auto* holder = GameObject::CreateUI("holder");
    auto* go = GameObject::CreateUI("screen", holder->transform());
    go->AddComponent<Canvas>();
    auto* fit = go->AddComponent<ScaleToFitInsideParent>();
    // The check sits in Start, which hasn't run when AddComponent returns, so a frame has to pass
    // first.
    fx.Frame();
    EXPECT_FALSE(fit->enabled());
}

TEST_F(LayoutComponentsTest, TheUvScrollerWrapsEachAxisIntoOnePeriod) {
    struct Case {
        const char* name;
        Vector2 speed;
        Rect uv;
        bool unscaled;
        Rect expected;
    };
    // With 0.4 s of scrolling, the first row moves x from 0.9 to 1.1 and wraps to 0.1. The second
    // moves x to -0.3 and y to -0.05, and a period of 0.5 brings them to 0.2 and 0.45. In the
    // third, x has no period and stays at 0.5 + 0.8 = 1.3.
    const Case cases[] = {
        {"wraps past 1", {0.5f, 0}, {0.9f, 0, 1, 1}, false, {0.1f, 0, 1, 1}},
        {"negative speed", {-1, -0.25f}, {0.1f, 0.05f, 0.5f, 0.5f}, false, {0.2f, 0.45f, 0.5f, 0.5f}},
        {"zero size is not wrapped", {2, 1}, {0.5f, 0.5f, 0, 1}, false, {1.3f, 0.9f, 0, 1}},
        {"unscaled ignores the time scale", {0.5f, 0}, {0, 0, 1, 1}, true, {0.2f, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        auto* image = GameObject::CreateUI(c.name)->AddComponent<RawImage>();
        image->SetUvRect(c.uv);
        auto* scroller = image->gameObject()->AddComponent<RawImageUvScroller>();
        scroller->target = image;
        scroller->scrollSpeed = c.speed;
        scroller->useUnscaledTime = c.unscaled;
        // A time scale of 0 stops scaled time, so the last row can move only by unscaled time.
        Time::SetTimeScale(c.unscaled ? 0.0f : 1.0f);
        fx.Frames(24); // 0.4 s
        Rect uv = image->uvRect();
        EXPECT_NEAR(uv.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(uv.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_EQ(uv.width, c.expected.width) << c.name;
        // Removed at once, so that no scroller of an earlier row keeps running during the next
        // one.
        Object::DestroyImmediate(image->gameObject());
    }
}

// Takes the three ways through OnEnable: graphics copy, duplicate of readable pixels, and the
// refusal that logs a line and leaves the image's texture in place.
TEST_F(LayoutComponentsTest, TheUvScrollerCopiesItsTextureToChangeTheWrapMode) {
    auto* source = Texture2D::Create(4, 4);
    source->Apply(); // readable, uploaded
    struct Case {
        const char* name;
        CopyTextureSupport support;
        bool readable;
        bool copied;
    };
    const Case cases[] = {
        {"graphics copy", CopyTextureSupport::Basic, false, true},
        {"duplicate of a readable texture", CopyTextureSupport::None, true, true},
        {"neither", CopyTextureSupport::None, false, false},
    };
    for (const auto& c : cases) {
        SystemInfo::SetCopyTextureSupport(c.support);
        // Applying with the second argument true drops the readable pixels, which closes the
        // duplicate path for rows that aren't readable.
        Texture2D* texture = c.readable ? source : [] {
            auto* t = Texture2D::Create(4, 4);
            t->Apply(false, true);
            return t;
        }();
        auto* go = GameObject::CreateUI(c.name);
        go->SetActive(false);
        auto* image = go->AddComponent<RawImage>();
        image->SetTexture(texture);
        auto* scroller = go->AddComponent<RawImageUvScroller>();
        scroller->target = image;
        scroller->copyTexture = true;
        scroller->copiedTextureWrapMode = TextureWrapMode::Mirror;
        // Lines logged by an earlier row must not satisfy the log check of this one.
        fx.ClearLines();
        go->SetActive(true);
        EXPECT_EQ(image->texture() != texture, c.copied) << c.name;
        EXPECT_EQ(texture->wrapMode(), TextureWrapMode::Repeat) << c.name; // the original stays as it was
        if (c.copied) {
            EXPECT_EQ(scroller->textureInstance()->wrapMode(), TextureWrapMode::Mirror) << c.name;
            // Both copying paths give up the readable pixels, even when the source still has them.
            EXPECT_FALSE(scroller->textureInstance()->isReadable()) << c.name;
        } else {
            EXPECT_TRUE(fx.HasLine(LogType::Log, "System doesn't support texture copy and target isn't readable")) << c.name;
        }
        // Taken before the object is destroyed, since the scroller can't be asked afterwards. In
        // the row without a copy it is empty from the start.
        Ref<Texture2D> copy(scroller->textureInstance());
        Object::Destroy(go);
        fx.Frame();
        EXPECT_FALSE(copy) << c.name; // the copy goes with the scroller
    }
}

TEST_F(LayoutComponentsTest, SafePaddingAddsTheSafeAreaInsets) {
    Screen::SetResolution(1080, 2400);
    Screen::SetSafeArea({0, 100, 1080, 2200});
    struct Case {
        LayoutElementSafePadding::PaddingType type;
        float minHeight;
    };
    using P = LayoutElementSafePadding::PaddingType;
    // The safe area runs from 100 to 2300 on a height of 2400, so there are 100 units above it and
    // 100 below. Each flag adds one inset to the minimum of 50, and both together give 250.
    const Case cases[] = {
        {P::None, 50},
        {P::AddTopSafeAreaVertical, 150},
        {P::AddBottomSafeAreaVertical, 150},
        {P::AddTopSafeAreaVertical | P::AddBottomSafeAreaVertical, 250},
    };
    for (const auto& c : cases) {
        auto* padding = GameObject::CreateUI("bar")->AddComponent<LayoutElementSafePadding>();
        padding->paddingType = c.type;
        padding->SetMinHeight(50);
        EXPECT_FLOAT_EQ(padding->minHeight(), c.minHeight) << int(c.type);
    }
}

} // namespace
