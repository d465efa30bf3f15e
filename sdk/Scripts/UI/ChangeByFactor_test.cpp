/*
 * Drives three factor effects through SetFactor and checks what reaches their targets. The colour
 * has to change during the call itself, while the on/off switch and the sizes have to wait for
 * fx.Frame(), which lets the components update. The tests of those two therefore look at the state
 * both before and after a frame. Targets and limits are set up in code, so the expected numbers
 * can be worked out from the values in each test.
 */
#include "sdk/Scripts/UI/ChangeByFactor.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "sdk/Scripts/UI/ChangeColorByFactor.h"
#include "sdk/Scripts/UI/ChangeSizeByFactor.h"
#include "sdk/Scripts/UI/DeactivateObjectByFactor.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::UI;
using engine::Color;
using engine::Vector3;

namespace {

// Counts how often its rectangle changes size.
class SizeChanges : public engine::Component, public engine::IRectTransformDimensionsListener {
public:
    void OnRectTransformDimensionsChange() override { ++count; }
    int count = 0;
};

class FactorTest : public engine::testing::EngineTest {
protected:
    // The engine has to be booted before a test creates objects or steps frames with fx.
    void SetUp() override { fx.Boot(); }
};

} // namespace

TEST_F(FactorTest, TheFactorIsClampedThresholdedAndShapedBeforeTheColourIsBlended) {
    auto* object = engine::GameObject::CreateUI("Bar");
    auto* image = object->AddComponent<engine::Image>();
    auto* colour = object->AddComponent<ChangeColorByFactor>();
    colour->targetGraphic = image;
    colour->minColor = {0, 0, 0, 0};
    colour->maxColor = {1, 0.5f, 0.25f, 1};
    // -1 lies outside the 0 to 1 range that SetFactor can store, so it can stand for "no factor
    // yet".
    EXPECT_EQ(colour->NormalizedFactor(), -1) << "never set";
    colour->SetNormalizedFactor(0.5f);
    EXPECT_EQ(image->color(), Color::white()) << "setting the factor applies nothing";

    struct Case {
        const char* name;
        float input;
        bool useMin;
        float min;
        bool useMax;
        float max;
        bool useCurve;
        float expected;
        float curveEnd = 0.5f; // the response curve rises linearly from 0 to this
    };
    // The minimum is a strict comparison: 0.2 is below 0.3 and drops to 0, while 0.3 itself passes
    // unchanged. 0.8 is above 0.7 and jumps to 1. With the curve on, 0.5 gives 0.5 * 0.5 = 0.25,
    // and 0.75 on the curve that ends at 2 gives 1.5, which the second clamp brings back to 1.
    const Case cases[] = {
        {"above 1", 1.4f, false, 0, false, 0, false, 1},
        {"below 0", -0.5f, false, 0, false, 0, false, 0},
        {"under the minimum", 0.2f, true, 0.3f, false, 0, false, 0},
        {"at the minimum", 0.3f, true, 0.3f, false, 0, false, 0.3f},
        {"over the maximum", 0.8f, false, 0, true, 0.7f, false, 1},
        {"through the response curve", 0.5f, false, 0, false, 0, true, 0.25f},
        {"the curve's output is clamped", 0.75f, false, 0, false, 0, true, 1, 2},
    };
    for (const auto& c : cases) {
        // One component serves all the cases, so each pass sets every switch and limit again;
        // otherwise a threshold from an earlier case would leak into the next.
        colour->useMinThreshold = c.useMin;
        colour->minThresholdValue = c.min;
        colour->useMaxThreshold = c.useMax;
        colour->maxThresholdValue = c.max;
        colour->useCurve = c.useCurve;
        colour->curve = engine::AnimationCurve::Linear(0, 0, 1, c.curveEnd);
        colour->SetFactor(c.input);
        EXPECT_FLOAT_EQ(colour->NormalizedFactor(), c.expected) << c.name;
        const Color shown = image->color();
        // minColor is 0 in every channel, so a channel shows the factor times its maximum: red and
        // alpha equal the factor, green is half of it.
        EXPECT_FLOAT_EQ(shown.r, c.expected) << c.name;
        EXPECT_FLOAT_EQ(shown.g, 0.5f * c.expected) << c.name;
        EXPECT_FLOAT_EQ(shown.a, c.expected) << c.name;
    }
    // The last case leaves the curve on, so all shaping is switched off before the plain end point
    // is tested.
    colour->useMinThreshold = colour->useMaxThreshold = colour->useCurve = false;
    colour->SetFactor(1.4f);
    // 1.4 clamps to 1, so the blend ends on maxColor. Comparing whole colours also covers blue,
    // which the table does not check.
    EXPECT_EQ(image->color(), colour->maxColor);

    // Without a graphic the factor is kept all the same.
    colour->targetGraphic = nullptr;
    colour->SetFactor(0.25f);
    EXPECT_FLOAT_EQ(colour->NormalizedFactor(), 0.25f);
}

TEST_F(FactorTest, DeactivationDecidesAtOnceAndSwitchesTheTargetsInTheNextFrame) {
    auto* switcher = engine::GameObject::Create("Switcher")->AddComponent<DeactivateObjectByFactor>();
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    // The null entry sits between two real targets, so the test also shows that the loop skips it
    // and still reaches b.
    switcher->targets = {a, nullptr, b};
    struct Case {
        bool invert;
        float factor;
        bool active;
    };
    // With the threshold inverted a low factor activates and a high one deactivates.
    const Case cases[] = {{true, 0.2f, true},
                          {true, 0.7f, false},
                          {false, 0.5f, true},
                          {false, 0.49f, false},
                          {true, 0.5f, true}};
    // The inverted cases compare 1 - factor with the default threshold 0.5: 0.2 becomes 0.8 and
    // activates, 0.7 becomes 0.3 and deactivates. 0.5 activates either way, because reaching the
    // threshold is enough.
    for (const auto& c : cases) {
        switcher->invertThreshold = c.invert;
        // Both targets start in the opposite state, so a switch that never happened cannot pass as
        // a correct result.
        a->SetActive(!c.active);
        b->SetActive(!c.active);
        switcher->SetFactor(c.factor);
        EXPECT_EQ(switcher->MakeActive(), c.active) << c.factor;
        EXPECT_EQ(a->activeSelf(), !c.active) << "applied in the next frame, not at the call";
        fx.Frame();
        EXPECT_EQ(a->activeSelf(), c.active) << c.invert << " " << c.factor;
        EXPECT_EQ(b->activeSelf(), c.active) << c.invert << " " << c.factor;
        EXPECT_FALSE(switcher->NeedUpdate());
    }
}

TEST_F(FactorTest, SizesFollowTheLastFactorOnceAFrame) {
    auto* object = engine::GameObject::CreateUI("Bar");
    auto* changes = object->AddComponent<SizeChanges>();
    auto* element = object->AddComponent<engine::LayoutElement>();
    auto* size = object->AddComponent<ChangeSizeByFactor>();
    // OnEnable reads propertiesToDrive to register the driven properties, so the component stays
    // disabled until its settings are complete.
    size->SetEnabled(false);
    using P = ChangeSizeByFactor::DrivenProperties;
    size->propertiesToDrive = P::Scale | P::Width | P::Height | P::PreferredWidth;
    size->maxScale = {4, 4, 4};
    size->minWidth = 100;
    size->maxWidth = 300;
    size->minHeight = 10;
    size->maxHeight = 20;
    size->layoutElement = element;
    size->preferredWidthMin = 50;
    size->preferredWidthMax = 150;
    size->SetEnabled(true);
    auto* rect = object->rectTransform();
    EXPECT_EQ(rect->drivenByObject(), size);
    // PreferredWidth is chosen too but adds no flag here, since it belongs to the layout element
    // and not to the rectangle.
    EXPECT_EQ(rect->drivenProperties(), engine::DrivenTransformProperties::Scale |
                                            engine::DrivenTransformProperties::SizeDeltaX |
                                            engine::DrivenTransformProperties::SizeDeltaY);

    // Only the last factor, 0.5, may show after the frame: scale 4 * 0.5 = 2, width 100 + 0.5 *
    // 200 = 200, height 10 + 0.5 * 10 = 15 and preferred width 50 + 0.5 * 100 = 100.
    size->SetFactor(0.1f);
    size->SetFactor(0.9f);
    size->SetFactor(0.5f);
    EXPECT_TRUE(size->IsDirty());
    EXPECT_TRUE(object->transform()->localScale() == Vector3::one()) << "nothing changes at the call";
    EXPECT_TRUE(rect->sizeDelta() == engine::Vector2(100, 100));
    fx.Frame();
    EXPECT_FALSE(size->IsDirty());
    EXPECT_TRUE(object->transform()->localScale() == Vector3(2, 2, 2));
    EXPECT_TRUE(rect->sizeDelta() == engine::Vector2(200, 15));
    EXPECT_FLOAT_EQ(element->preferredWidth(), 100);
    EXPECT_EQ(element->preferredHeight(), -1) << "not driven";
    EXPECT_EQ(changes->count, 1) << "three factors, one change";
    // The dirty flag was cleared by the first frame, so this one must leave the rectangle alone
    // and the count at 1.
    fx.Frame();
    EXPECT_EQ(changes->count, 1) << "nothing new, nothing applied";

    size->SetFactor(1);
    fx.Frame();
    EXPECT_TRUE(object->transform()->localScale() == Vector3(4, 4, 4));
    EXPECT_TRUE(rect->sizeDelta() == engine::Vector2(300, 20));

    size->SetEnabled(false);
    EXPECT_EQ(rect->drivenByObject(), nullptr) << "disabling hands the properties back";
}

TEST_F(FactorTest, OnlyTheChosenSizePropertiesMoveAndAMissingLayoutElementIsReported) {
    auto* object = engine::GameObject::CreateUI("Bar");
    // A start size unlike any limit below makes it visible which axis was written.
    object->rectTransform()->SetSizeDelta({40, 60});
    auto* size = object->AddComponent<ChangeSizeByFactor>();
    size->SetEnabled(false);
    size->propertiesToDrive =
        ChangeSizeByFactor::DrivenProperties::Height | ChangeSizeByFactor::DrivenProperties::PreferredHeight;
    size->minHeight = 0;
    size->maxHeight = 80;
    size->SetEnabled(true);
    // The missing element is reported on enabling, before any factor arrives, and it does not stop
    // the height from being driven.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error,
                           "driving preferred width and height, but there is no layout element"));
    size->SetFactor(0.25f);
    fx.Frame();
    // Height is 0 + 0.25 * 80 = 20; the width keeps its 40 because only Height was chosen.
    EXPECT_TRUE(object->rectTransform()->sizeDelta() == engine::Vector2(40, 20)) << "the width is kept";
    EXPECT_TRUE(object->transform()->localScale() == Vector3::one());
}
