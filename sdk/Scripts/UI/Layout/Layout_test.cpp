/*
 * Checks the layout components against a simulated screen, a scroll view, canvases and sorting
 * layers. The tests mostly add components to inactive objects, set their fields and then activate
 * them, so that the wake-up callbacks see the final settings. After that they run frames, or force
 * a layout rebuild where sizes come from the layout pass, and compare the results with values
 * worked out by hand.
 */
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Canvas.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/LocalAdMediation.h"
#include "sdk/Scripts/UI/Layout/ContentLayout.h"
#include "sdk/Scripts/UI/Layout/RelativeSizeLayout.h"
#include "sdk/Scripts/UI/Layout/RelativeSortingOrder.h"
#include "sdk/Scripts/UI/Layout/Tablet.h"
#include "sdk/Scripts/UI/Layout/SafeArea.h"
#include "sdk/Scripts/UI/Layout/SortingLayerFixer.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::UI;
using engine::LogType;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Boots the engine before each test, so that a test only has to set up its own screen and objects.
class LayoutTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // A rectangle under parent (none: a root), inactive so that fields are set before it wakes.
    static engine::GameObject* Ui(const char* name, engine::Transform* parent = nullptr) {
        auto* object = engine::GameObject::CreateUI(name, parent);
        object->SetActive(false);
        return object;
    }
    static RectTransform* Rt(engine::GameObject* object) { return object->rectTransform(); }
    // The rectangle's left and right edges in its parent's space.
    static std::pair<float, float> Edges(RectTransform* rect) {
        // Corner 0 is the bottom-left and corner 2 the top-right one, both relative to the pivot.
        // Adding the local position moves them into the parent's space, which is exact only while
        // the rectangle is neither rotated nor scaled.
        auto corners = rect->GetLocalCorners();
        const auto offset = rect->localPosition();
        return {corners[0].x + offset.x, corners[2].x + offset.x};
    }
};

} // namespace

TEST_F(LayoutTest, TheSafeAreaIsAppliedAgainOnlyWhenTheScreenChanges) {
    engine::Screen::SetResolution(1080, 1920);
    // The area's y counts from the bottom: 60 are left out below and 1920 - 60 - 1760 = 100 above,
    // so the anchors should run from 60/1920 to 1820/1920.
    engine::Screen::SetSafeArea(Rect(0, 60, 1080, 1760)); // a notch on top, a bar below
    auto* object = Ui("Panel");
    auto* safe = object->AddComponent<SafeArea>();
    int applied = 0;
    safe->onSafeAreaApplied += rt::Delegate<>([&] { ++applied; });
    object->SetActive(true);
    // Awake applies the area during activation, before a frame has run.
    EXPECT_EQ(applied, 1);
    EXPECT_FLOAT_EQ(Rt(object)->anchorMin().y, 60.0f / 1920);
    EXPECT_FLOAT_EQ(Rt(object)->anchorMax().y, 1820.0f / 1920);
    fx.Frames(3); // nothing changed: nothing applied
    EXPECT_EQ(applied, 1);

    // A rotation: a new size and orientation, and the side cut-out; without ConformX the full width.
    safe->ConformX = false;
    // Changing ConformX would not cause a new pass by itself, because Refresh compares only the
    // screen's values; the new resolution and area do.
    engine::Screen::SetResolution(1920, 1080);
    engine::Screen::SetSafeArea(Rect(100, 0, 1720, 1080));
    fx.Frame();
    EXPECT_EQ(applied, 2);
    EXPECT_FLOAT_EQ(Rt(object)->anchorMin().x, 0);
    EXPECT_FLOAT_EQ(Rt(object)->anchorMax().x, 1);
    // The area is remembered as the screen reported it, before the switched-off ConformX widens it
    // to x 0 and width 1920.
    EXPECT_EQ(safe->LastSafeArea(), Rect(100, 0, 1720, 1080));
}

TEST_F(LayoutTest, TheTopCutoutBandIsBetweenItsLeastAndGreatestHeight) {
    struct Case {
        float notch;
        float band;
    };
    // The limits 16 and 128 are the component's defaults, as the test sets none. No notch is
    // raised to 16, a notch of 60 lies between the limits and is kept, and one of 200 is cut to
    // 128.
    for (const Case c : {Case{0, 16}, Case{60, 60}, Case{200, 128}}) {
        SCOPED_TRACE(c.notch);
        engine::Screen::SetResolution(1080, 1920);
        engine::Screen::SetSafeArea(Rect(0, 0, 1080, 1920 - c.notch));
        auto* canvas = Ui("Screen");
        // The canvas gets the screen's size so that anchor fractions turn into the same number of
        // pixels: a band of 60/1920 of the height is 60 high.
        Rt(canvas)->SetSizeDelta({1080, 1920});
        auto* band = Ui("Band", canvas->transform());
        band->AddComponent<SafeAreaInverted>();
        canvas->SetActive(true);
        band->SetActive(true);
        EXPECT_NEAR(Rt(band)->rect().height, c.band, 0.01);
        EXPECT_FLOAT_EQ(Rt(band)->anchorMax().y, 1);
        // Removed at once, so that the next case starts without this canvas and its band.
        engine::Object::DestroyImmediate(canvas);
    }
}

TEST_F(LayoutTest, AnElementKeepsItsInsetsAsFractionsOfItsParent) {
    auto* parent = Ui("Parent");
    Rt(parent)->SetSizeDelta({1000, 400});
    auto* child = Ui("Child", parent->transform());
    auto* constraint = child->AddComponent<MaintainRelativeSizeToParentConstraint>();
    // On a parent of 1000 by 400 these insets leave 1000 - 100 - 200 = 700 in width and, with
    // relativeBottom still 0, 400 - 100 = 300 in height.
    constraint->relativeLeft = 0.1f;
    constraint->relativeRight = 0.2f;
    constraint->relativeTop = 0.25f;
    parent->SetActive(true);
    child->SetActive(true);
    // Activation only marks the rectangle for a rebuild, so the pass is forced here to have the
    // sizes ready for the checks.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(child));
    auto [left, right] = Edges(Rt(child));
    EXPECT_NEAR(left, -500 + 100, 0.01); // 100 from the left edge of a centred parent
    EXPECT_NEAR(right - left, 700, 0.01);
    EXPECT_NEAR(Rt(child)->rect().height, 300, 0.01);

    // A parent without a rectangle: an error and nothing laid out.
    auto* plain = engine::GameObject::Create("Plain");
    auto* orphan = Ui("Orphan", plain->transform());
    orphan->AddComponent<MaintainRelativeSizeToParentConstraint>();
    orphan->SetActive(true);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(orphan));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "cannot maintain relative size to parent if parent is not a RectTransform"));
}

TEST_F(LayoutTest, AnElementMatchesTheVisiblePartOfAProxyInAScrollView) {
    auto* view = Ui("Scroll View");
    Rt(view)->SetSizeDelta({400, 400});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    auto* content = Ui("Content", view->transform());
    Rt(content)->SetSizeDelta({1200, 400});
    scroll->SetContent(Rt(content));
    auto* proxy = Ui("Proxy", content->transform());
    Rt(proxy)->SetSizeDelta({200, 100});
    Rt(proxy)->SetAnchoredPosition({200, 0}); // from 100 to 300 in the view: half outside its right edge at 200
    // The matching element stands outside the scroll view and is tied to the proxy only by the
    // component's references.
    auto* matching = Ui("Matching");
    auto* match = matching->AddComponent<MatchVisibleSizeInScrollView>();
    match->scrollRectContainingProxy = engine::Ref<engine::ScrollRect>(scroll);
    match->proxyElement = engine::Ref<RectTransform>(Rt(proxy));
    match->matchHorizontal = true;
    // Less than the 100 visible at first, so this least width shows only once the proxy is out of
    // sight.
    match->minWidth = 50;
    std::vector<float> proportions;
    match->horizontalProportionChanged += rt::Delegate<float>([&](float p) { proportions.push_back(p); });
    view->SetActive(true);
    content->SetActive(true);
    matching->SetActive(true);
    EXPECT_TRUE(proxy->activeSelf()); // shown with the matching element
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(matching));
    // Of the proxy's 200 units, those from 100 to 200 lie inside the view, which gives a width of
    // 100 and a proportion of 100 / 200 = 0.5.
    EXPECT_NEAR(Rt(matching)->rect().width, 100, 0.01);
    // One rebuild runs the horizontal pass once and so raises one event. The vertical pass returns
    // early because matchVertical is off.
    ASSERT_EQ(proportions.size(), 1u);
    EXPECT_NEAR(proportions[0], 0.5f, 0.001f);

    // Scrolled out of sight: the least width, and a proportion of 0.
    Rt(proxy)->SetAnchoredPosition({600, 0});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(matching));
    EXPECT_NEAR(Rt(matching)->rect().width, 50, 0.01);
    EXPECT_FLOAT_EQ(proportions.back(), 0);
    // Disabling the component also hides the proxy, since syncProxyActiveState is on by default.
    matching->SetActive(false);
    EXPECT_FALSE(proxy->activeSelf());
}

TEST_F(LayoutTest, ASortingLayerFixerAppliesOnceAndRefusesAnUnknownLayer) {
    engine::SortingLayer::Define("Popups");
    auto* parentObject = engine::GameObject::Create("Parent");
    parentObject->SetActive(false);
    auto* parentRenderer = parentObject->AddComponent<engine::SpriteRenderer>();
    parentRenderer->SetSortingLayerName("Popups");
    // Read through the parent fixer later on: the child's expected order is built on this 4.
    parentRenderer->SetSortingOrder(4);
    auto* parentFixer = parentObject->AddComponent<SortingLayerFixer>();
    parentFixer->layerName = "Popups";
    auto* childObject = engine::GameObject::Create("Child");
    childObject->SetActive(false);
    auto* childRenderer = childObject->AddComponent<engine::SpriteRenderer>();
    auto* childFixer = childObject->AddComponent<SortingLayerFixer>();
    // No layerName is set on the child, so the layer it ends up with can only come from the
    // parent.
    childFixer->baseOnParent = true;
    childFixer->modifySortingOrder = true;
    childFixer->sortingOrderRelative = 2;
    childFixer->parent = engine::Ref<SortingLayerFixer>(parentFixer);
    parentObject->SetActive(true);
    childObject->SetActive(true);
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(LogType::Error, "SortingLayerFixer is obsolete; use SortingModifier instead - Child"));
    EXPECT_EQ(childRenderer->sortingLayerName(), "Popups");
    // The parent's order 4 plus the child's relative order 2.
    EXPECT_EQ(childRenderer->sortingOrder(), 6);
    EXPECT_FALSE(childFixer->enabled()); // applied once

    auto* unknown = engine::GameObject::Create("Unknown");
    unknown->SetActive(false);
    auto* renderer = unknown->AddComponent<engine::SpriteRenderer>();
    // An order other than the default 0, so that a change made by the refused fixer would show.
    renderer->SetSortingOrder(3);
    auto* fixer = unknown->AddComponent<SortingLayerFixer>();
    fixer->layerName = "Nowhere";
    fixer->modifySortingOrder = true;
    unknown->SetActive(true);
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Nowhere does not exist in this project! Create it"));
    EXPECT_FALSE(fixer->enabled());
    // A refused layer leaves the order alone too, although modifySortingOrder is set.
    EXPECT_EQ(renderer->sortingLayerName(), "Default");
    EXPECT_EQ(renderer->sortingOrder(), 3);
}

TEST_F(LayoutTest, TabletScaleLastChildAndRelativeOrderFollowTheirSources) {
    // The advert SDK's tablet query picks the scale.
    for (bool tablet : {false, true}) {
        platform::ads::AdMediationSdk::Local()->SetTablet(tablet);
        auto* object = Ui("Scaled");
        auto* scaler = object->AddComponent<TabletScaler>();
        scaler->normalScale = {1, 1, 1};
        scaler->tabletScale = {0.75f, 0.75f, 1};
        object->SetActive(true);
        EXPECT_FLOAT_EQ(object->transform()->localScale().x, tablet ? 0.75f : 1.0f);
    }
    // The SDK object is reached through a static call, so its tablet setting would otherwise carry
    // over into later tests.
    platform::ads::AdMediationSdk::ResetForTesting();

    auto* parent = Ui("Parent");
    auto* last = Ui("Overlay", parent->transform());
    last->AddComponent<StayAsLastChild>();
    // Created after the overlay, which puts it at index 1 and the overlay at index 0 until the
    // overlay moves itself.
    Ui("Later", parent->transform());
    parent->SetActive(true);
    last->SetActive(true);
    // The size change makes StayAsLastChild move the overlay behind its sibling, from index 0 to
    // 1.
    Rt(last)->SetSizeDelta({10, 10});
    EXPECT_EQ(last->transform()->GetSiblingIndex(), 1);

    engine::SortingLayer::Define("Popups");
    auto* source = Ui("Source");
    auto* sourceCanvas = source->AddComponent<engine::Canvas>();
    sourceCanvas->SetSortingLayerName("Popups");
    sourceCanvas->SetSortingOrder(5);
    auto* target = Ui("Target");
    auto* targetCanvas = target->AddComponent<engine::Canvas>();
    auto* relative = target->AddComponent<RelativeSortingOrder>();
    relative->sourceCanvas = engine::Ref<engine::Canvas>(sourceCanvas);
    relative->targetCanvas = engine::Ref<engine::Canvas>(targetCanvas);
    relative->relativeOrder = 2;
    int changes = 0;
    // Counts the runs of Apply, each of which ends by raising this event.
    relative->onSortingOrderChanged += rt::Delegate<RelativeSortingOrder*>([&](RelativeSortingOrder*) { ++changes; });
    source->SetActive(true);
    target->SetActive(true);
    // One frame covers both applications: Start runs in it, and the coroutine that Start begins
    // resumes at its end.
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(LogType::Error, "RelativeSortingOrder is obsolete; use SortingModifier instead - Target"));
    EXPECT_TRUE(targetCanvas->overrideSorting());
    EXPECT_EQ(targetCanvas->sortingLayerName(), "Popups");
    // The source's order 5 plus the relative order 2. The second application gives 7 again,
    // because it starts from the source and not from the target's current order.
    EXPECT_EQ(targetCanvas->sortingOrder(), 7);
    EXPECT_EQ(changes, 2); // at start and again at the end of that frame
}
