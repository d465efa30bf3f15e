/*
 * Builds small scenes of canvases, sprites and modifiers and checks the layer and order that end
 * up on the targets. Modifiers are configured while inactive and then woken, so that Awake caches
 * the order of a target that is already set. Most tests call ApplySortingChanges directly and see
 * the result at once; a frame is run only where Start and its routine matter. The expected numbers
 * are chosen so that an offset added twice or a wrong base gives a different order.
 */
#include "SharedSDK/Scripts/UI/SortingModifier.h"

#include "engine/GameObject.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::UI::SortingModifier;
using namespace engine;

namespace {

class SortingModifierTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        // A layer of its own is needed to tell a copied layer from the default, whose id is 0.
        popups = SortingLayer::Define("Popups");
    }
    Canvas* MakeCanvas(const char* name, int order, int layer = 0, Transform* parent = nullptr) {
        auto* canvas = GameObject::CreateUI(name, parent)->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        canvas->SetSortingLayerID(layer);
        return canvas;
    }
    // A modifier on a new object (woken once its fields are set, as a scene builder would).
    SortingModifier* Modifier(const char* name, const std::function<void(SortingModifier*)>& setup, Transform* parent = nullptr) {
        auto* go = GameObject::CreateUI(name, parent);
        go->SetActive(false);
        auto* m = go->AddComponent<SortingModifier>();
        setup(m);
        // Activation runs Awake and OnEnable, while Start waits for the next frame.
        go->SetActive(true);
        return m;
    }
    int popups = 0;
};

// Applying repeatedly must give the same order, because the computation begins from the source and
// not from the last result.
TEST_F(SortingModifierTest, ATargetCanvasSortsAtTheSourceOrderPlusTheOffsetAndStaysThereWhenAppliedAgain) {
    auto* source = MakeCanvas("source", 5, popups);
    auto* target = MakeCanvas("target", 1);
    auto* m = Modifier("modifier", [&](SortingModifier* s) {
        s->sourceCanvas = source;
        s->targetCanvas = target;
        s->sortingOrderModifier = 2;
    });
    int raised = 0;
    // The lambda counts only events that carry this modifier, which checks the argument as well as
    // the number.
    m->onSortingOrderChanged += rt::Delegate<SortingModifier*>([&](SortingModifier* who) { raised += who == m; });
    m->ApplySortingChanges();
    EXPECT_TRUE(target->overrideSorting());
    EXPECT_EQ(target->sortingLayerID(), popups);
    // Source order 5 plus offset 2; the target's own order of 1 plays no part.
    EXPECT_EQ(target->sortingOrder(), 7);
    m->ApplySortingChanges();
    EXPECT_EQ(target->sortingOrder(), 7);
    EXPECT_EQ(raised, 2);

    fx.Frame(); // Start applies, waits for the end of the frame and applies once more
    EXPECT_EQ(target->sortingOrder(), 7);
    EXPECT_EQ(raised, 4);
}

// Tells apart two kinds of middle modifier: one that follows a source and one that only passes on
// its target's order.
TEST_F(SortingModifierTest, ChainsOfModifiersTakeTheirBaseFromTheFirstRealSource) {
    auto* source = MakeCanvas("source", 5);
    auto* first = MakeCanvas("first", 1);
    auto* second = MakeCanvas("second", 0);
    auto* third = MakeCanvas("third", 0);
    auto* following = Modifier("following", [&](SortingModifier* s) {
        s->sourceCanvas = source;
        s->targetCanvas = first;
        s->sortingOrderModifier = 3;
    });
    following->ApplySortingChanges();
    EXPECT_EQ(first->sortingOrder(), 8);
    // Through a modifier that follows a canvas: that canvas's order (the middle offset is not added).
    auto* chained = Modifier("chained", [&](SortingModifier* s) {
        s->sourceModifier = following;
        s->targetCanvas = second;
        s->sortingOrderModifier = 1;
    });
    chained->ApplySortingChanges();
    // 5 + 1 = 6. Had the chain used the middle modifier's result of 8, this would be 9.
    EXPECT_EQ(second->sortingOrder(), 6);
    // Through a modifier that does not modify the order: its target's current order, offset included.
    following->modifySortingOrder = false;
    auto* fromStatic = Modifier("fromStatic", [&](SortingModifier* s) {
        s->sourceModifier = following;
        s->targetCanvas = third;
        s->sortingOrderModifier = 1;
    });
    fromStatic->ApplySortingChanges();
    // The middle modifier no longer modifies the order, so the base is the 8 still standing on its
    // target, and 8 + 1 = 9.
    EXPECT_EQ(third->sortingOrder(), 9);
}

// The walk goes from first to second and back to first, which is already in the visited list.
TEST_F(SortingModifierTest, ModifiersThatPointAtEachOtherEndWithOrderZeroAndAnError) {
    auto* a = MakeCanvas("a", 3);
    auto* b = MakeCanvas("b", 4);
    SortingModifier* first = nullptr;
    // Created without a source, since the modifier it is to point at doesn't exist yet; the loop
    // is closed further down.
    auto* second = Modifier("second", [&](SortingModifier* s) { s->targetCanvas = b; });
    first = Modifier("first", [&](SortingModifier* s) {
        s->targetCanvas = a;
        s->sourceModifier = second;
        s->sortingOrderModifier = 2;
    });
    second->sourceModifier = first;
    first->ApplySortingChanges();
    // Neither the order of 3 that the canvas had nor the offset of 2 survives a cycle.
    EXPECT_EQ(a->sortingOrder(), 0);
    EXPECT_EQ(a->sortingLayerID(), 0);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "its source modifiers lead back"));
    // The getter goes through Follow, so it too ends with 0 instead of recursing.
    EXPECT_EQ(first->GetSourceAbsoluteSortingOrder(), 0);
}

// The upper modifier takes a sprite's order onto a canvas, and the lower one takes that canvas as
// its source, so the lower result is right only if it is computed after the upper one has been
// written.
TEST_F(SortingModifierTest, RenderersSortWithTheirSourcesAndListenersBelowFollowChanges) {
    auto* sourceRenderer = GameObject::Create("sourceSprite")->AddComponent<SpriteRenderer>();
    sourceRenderer->SetSortingLayerID(popups);
    sourceRenderer->SetSortingOrder(10);
    auto* parentTarget = MakeCanvas("parentTarget", 0);
    auto* upper = Modifier("upper", [&](SortingModifier* s) {
        s->sourceRenderer = sourceRenderer;
        s->targetCanvas = parentTarget;
    });
    auto* childSprite = GameObject::Create("childSprite")->AddComponent<SpriteRenderer>();
    auto* lower = Modifier("lower", [&](SortingModifier* s) {
        s->sourceCanvas = parentTarget;
        s->targetRenderer = childSprite;
        s->sortingOrderModifier = 1;
        // Has to be set before activation, because OnEnable reads it when it subscribes to the
        // modifiers above.
        s->reapplyIfAncestorSortingChanges = true;
    }, upper->transform());
    // Only the upper modifier is applied by hand; the lower one runs from its event and reads 10
    // from the canvas, giving 11.
    upper->ApplySortingChanges();
    EXPECT_EQ(parentTarget->sortingOrder(), 10);
    EXPECT_EQ(childSprite->sortingOrder(), 11); // re-applied when the modifier above applied
    EXPECT_EQ(childSprite->sortingLayerID(), popups);
    // Disabling unsubscribes, so the next change to 20 reaches the canvas but not the sprite,
    // which would otherwise go to 21.
    lower->SetEnabled(false); // stops listening
    sourceRenderer->SetSortingOrder(20);
    upper->ApplySortingChanges();
    EXPECT_EQ(childSprite->sortingOrder(), 11);
}

TEST_F(SortingModifierTest, OverridingTheSourceCanvas) {
    auto* target = MakeCanvas("target", 0);
    auto* root = MakeCanvas("root", 30, popups);
    auto* m = Modifier("modifier", [&](SortingModifier* s) { s->targetCanvas = target; s->sortingOrderModifier = 4; });
    // This overload keeps the offset of 4 given at set-up, hence 30 + 4 = 34.
    m->OverrideSourceCanvas(root, true);
    EXPECT_TRUE(m->baseOnSource);
    EXPECT_TRUE(m->copySortingLayerFromSource); // the target did not override sorting
    EXPECT_EQ(target->sortingOrder(), 34);
    // By now the target overrides sorting, so the false is respected, and the new offset replaces
    // the old: 30 + 1 = 31.
    m->OverrideSourceCanvas(root, false, 1, true);
    EXPECT_EQ(target->sortingOrder(), 31);
    EXPECT_THROW(m->OverrideSourceCanvas(nullptr, true), rt::ArgumentNullException);

    auto* withRenderer = Modifier("withRenderer", [&](SortingModifier* s) {
        s->sourceRenderer = GameObject::Create("r")->AddComponent<SpriteRenderer>();
        s->targetCanvas = target;
    });
    try {
        withRenderer->OverrideSourceCanvas(root, true);
        FAIL();
    } catch (const rt::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Cannot set source canvas when source renderer or modifier is set");
    }
    // The call threw before it assigned anything.
    EXPECT_EQ(withRenderer->sourceCanvas.Get(), nullptr);
}

// Compares the complete list of errors, so a message too many fails as well as one too few.
TEST_F(SortingModifierTest, StartReportsBadSetups) {
    struct Case {
        const char* name;
        std::function<void(SortingModifier*, Canvas*)> setup;
        std::vector<std::string> errors;
        int targetOrder;
    };
    // The first two rows return from Start before the routine begins, so the order stays 2. In the
    // last row Start logs the missing layer and the invalid name, then the routine applies twice
    // and logs the missing layer each time, which makes four messages. Both applications begin
    // again from the cached 2, so the order is 2 + 1 = 3 and not 4.
    const std::vector<Case> cases = {
        {"no target", [](SortingModifier*, Canvas*) {}, {"No target is set"}, 2},
        {"same canvas", [](SortingModifier* s, Canvas* t) { s->sourceCanvas = s->targetCanvas = t; },
         {"SortingModifier has invalid setup same canvas", "Source and target canvas are the same same canvas"}, 2},
        {"unknown layer",
         [](SortingModifier* s, Canvas* t) {
             s->baseOnSource = false;
             s->layerName = "Nowhere";
             s->targetCanvas = t;
             s->sortingOrderModifier = 1;
         },
         {"Nowhere does not exist in this project! Create it",
          "SortingModifier on unknown layer has invalid layer name 'Nowhere'; maybe you need to create it for this project?",
          "Nowhere does not exist in this project! Create it", "Nowhere does not exist in this project! Create it"},
         3},
    };
    for (const auto& c : cases) {
        // Clears the messages of the previous row, since the lists are compared as a whole.
        fx.ClearLines();
        auto* target = MakeCanvas("target", 2, popups);
        Modifier(c.name, [&](SortingModifier* s) { c.setup(s, target); });
        // One frame covers Start, the first application and the one at the end of the frame.
        fx.Frame();
        EXPECT_EQ(fx.Messages(LogType::Error), c.errors) << c.name;
        EXPECT_EQ(target->sortingOrder(), c.targetOrder) << c.name;
        EXPECT_EQ(target->sortingLayerID(), popups) << c.name; // an unknown layer keeps the target's layer
    }
}

} // namespace
