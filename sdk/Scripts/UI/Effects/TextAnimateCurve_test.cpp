/*
 * Checks the wave on a real label in the engine fixture by comparing vertex positions with values
 * worked out from the layout, and by counting how often vertex data is pushed. MakeWave returns a
 * wave that is disabled and has speed 0; a test fills in the curve and then enables it, which
 * starts the routine. The label last made is the one that Shown and the push counts refer to.
 */
#include "sdk/Scripts/UI/Effects/TextAnimateCurve.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;
using VantorSDK::Scripts::UI::Effects::TextAnimateCurve;

namespace {

class TextAnimateCurveTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    // A label of width x 100 (pivot in the middle), font size 20: glyphs 10 wide and 20 high, centred.
    // The wave is added switched off, so that each test sets it up first.
    TextAnimateCurve* MakeWave(const std::string& text, float width = 200) {
        auto* object = engine::GameObject::CreateUI("Label", canvas->transform());
        label = object->AddComponent<engine::TextLabel>();
        label->rectTransform()->SetSizeDelta({width, 100});
        label->SetFontSize(20);
        label->SetText(text);
        auto* wave = object->AddComponent<TextAnimateCurve>();
        wave->SetEnabled(false);
        wave->label = label;
        wave->speed = 0; // the wave stands still unless a test moves it
        return wave;
    }

    // The vertices of the label's first mesh, four to a glyph in the order bottom left, top left,
    // top right, bottom right. Index 1 is thus the top left of the first glyph.
    const std::vector<Vector3>& Shown() const { return label->mesh().at(0).vertices; }

    static void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    }

    engine::GameObject* canvas = nullptr;
    engine::TextLabel* label = nullptr;
};

} // namespace

TEST_F(TextAnimateCurveTest, HeightOffsetsFollowTheCurveAlongTheLineAndVanishWithoutAWidth) {
    auto* wave = MakeWave("a");
    wave->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    wave->amplitudeMultiplier = 2;
    struct Case {
        float x, xMin, width, offset, expected;
    };
    // Position along the line plus offset, wrapped at 1, then doubled by the amplitude. The third
    // case is 0.5 + 0.25 = 0.75, giving 1.5; the fourth is 1.25, wrapped to 0.25, giving 0.5; the
    // fifth reaches exactly 1 and wraps to 0. The last two have no width and give 0 whatever the
    // offset.
    const Case cases[] = {{-100, -100, 200, 0, 0},
                          {0, -100, 200, 0, 1},
                          {0, -100, 200, 0.25f, 1.5f},
                          {0, -100, 200, 0.75f, 0.5f},
                          {50, -100, 200, 0.25f, 0},
                          {0, -100, 0, 0.25f, 0},
                          {30, 0, 0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(wave->CalculateHeightOffset(c.x, c.xMin, c.width, c.offset), c.expected)
            << c.x << " " << c.width << " " << c.offset;

    engine::TextCharacterInfo glyph;
    // The depth of 3 on one corner must not reach the centre, whose z is 0.
    glyph.topLeft = {2, 8, 0};
    glyph.bottomRight = {6, 0, 3};
    EXPECT_TRUE(TextAnimateCurve::GetCenter(glyph) == Vector3(4, 4, 0));
}

TEST_F(TextAnimateCurveTest, GlyphsRideTheCurveAndTiltWithItsSlopeAsFarAsTheDampeningAllows) {
    auto* wave = MakeWave("a");
    // At the glyph's centre (x 0, half way along) the curve is 10 high and rises 1 over the glyph's 10.
    wave->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    // Half way along, 0.5 times 20 lifts the glyph by 10. Its 10 units are a twentieth of the 200
    // wide line, so the curve rises 20 / 20 = 1 across it.
    wave->amplitudeMultiplier = 20;
    wave->SetEnabled(true);
    EXPECT_TRUE(wave->Playing());
    const float fullTilt = std::atan2(1.0f, 10.0f);
    struct Case {
        float dampening;
        float tilt;
    };
    const Case cases[] = {{0, fullTilt}, {0.5f, fullTilt / 2}, {1, 0}};
    int pushes = 0;
    for (const auto& c : cases) {
        // Changed while the wave plays and visible in the next frame. Placement starts from the
        // cached vertices, so the tilt of one case does not add to that of the one before.
        wave->rotationDampeningFactor = c.dampening;
        fx.Frame();
        ASSERT_EQ(Shown().size(), 4u);
        // Bottom left, top left, top right, bottom right around the centre (0, 0), turned and lifted by 10.
        const Vector3 rest[] = {{-5, -10, 0}, {-5, 10, 0}, {5, 10, 0}, {5, -10, 0}};
        for (int k = 0; k < 4; ++k) {
            const Vector3 r = rest[k];
            // The corner turned by the tilt around the centre and then raised by 10; at a
            // dampening of 1 the tilt is 0 and just the lift remains.
            ExpectNear(Shown()[k],
                       {r.x * std::cos(c.tilt) - r.y * std::sin(c.tilt),
                        r.x * std::sin(c.tilt) + r.y * std::cos(c.tilt) + 10, 0},
                       "dampening " + std::to_string(c.dampening) + ", vertex " + std::to_string(k));
        }
        EXPECT_EQ(label->vertexDataPushCount(), ++pushes) << "one push for the frame that moved the glyph";
    }
    // At speed 0 the offset stays the same, the glyph lands on its old vertices and no push
    // follows.
    fx.Frames(3);
    EXPECT_EQ(label->vertexDataPushCount(), pushes) << "a wave that stands still pushes nothing";
}

TEST_F(TextAnimateCurveTest, TheWaveTravelsOnScaledOrUnscaledTime) {
    auto* wave = MakeWave("ab");
    wave->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    wave->amplitudeMultiplier = 10;
    wave->speed = 1;
    wave->SetEnabled(true);
    fx.Frame();
    engine::Time::SetTimeScale(0);
    // A frame places the glyphs before it advances the offset, so a step is seen one frame late.
    // That gives one more push after the time scale drops to 0, and later two pushes in three
    // unscaled frames.
    const int pushes = label->vertexDataPushCount();
    fx.Frames(3);
    EXPECT_EQ(label->vertexDataPushCount(), pushes + 1)
        << "the step of the last scaled frame, then it stands";
    wave->useUnscaledTime = true;
    fx.Frames(3);
    EXPECT_EQ(label->vertexDataPushCount(), pushes + 3)
        << "the first of these frames shows the offset it stood at";
}

TEST_F(TextAnimateCurveTest, ALabelOfNoWidthRaisesAndTiltsNoGlyph) {
    auto* flat = MakeWave("abc", 0);
    // The curve is at least 3 high everywhere, so a glyph that stays put shows that the missing
    // width, not a flat curve, is the cause.
    flat->curve = engine::AnimationCurve::Linear(0, 3, 1, 8);
    flat->SetEnabled(true);
    fx.Frames(3);
    EXPECT_TRUE(flat->Playing());
    EXPECT_EQ(label->vertexDataPushCount(), 0);
    ASSERT_EQ(Shown().size(), 12u);
    for (size_t k = 0; k < 12; ++k)
        EXPECT_TRUE(Shown()[k] == label->textInfo().meshInfo[0].vertices[k]);
    // Three glyphs of 10, centred, begin at x = -15, and a height of 20 puts their top at 10.
    EXPECT_TRUE(Shown()[1] == Vector3(-15, 10, 0)) << "the first glyph's top left where the layout put it";

    auto* wide = MakeWave("abc", 200);
    wide->curve = engine::AnimationCurve::Linear(0, 3, 1, 8);
    // Without tilt the corner's height changes by the lift alone. The first glyph's centre, x =
    // -10, is 0.45 along the line, so the curve gives 3 + 0.45 * 5 = 5.25.
    wide->rotationDampeningFactor = 1;
    wide->SetEnabled(true);
    fx.Frame();
    EXPECT_EQ(label->vertexDataPushCount(), 1);
    EXPECT_GT(Shown()[1].y, 10) << "with a width the same curve lifts the glyphs";
}

TEST_F(TextAnimateCurveTest, ATextChangeEndsTheWaveOrRebuildsTheCacheAndGoesOn) {
    for (bool stop : {true, false}) {
        auto* wave = MakeWave("ab");
        // The same height at every position and offset, hence no slope: a glyph's top goes from 10
        // to 14 wherever it stands.
        wave->curve = engine::AnimationCurve::Constant(0, 1, 4);
        wave->rotationDampeningFactor = 1;
        wave->stopOnTextChanged = stop;
        wave->SetEnabled(true);
        fx.Frame();
        ASSERT_EQ(Shown().size(), 8u);
        EXPECT_FLOAT_EQ(Shown()[1].y, 14) << "raised by the curve's 4";

        // The change is dealt with inside the next frame: the wave either ends before it moves a
        // glyph or rebuilds its cache and places the new glyphs in that same frame.
        label->SetText("abcd");
        fx.Frame();
        EXPECT_EQ(wave->Playing(), !stop) << stop;
        ASSERT_EQ(Shown().size(), 16u) << "the label rebuilt its mesh for the new text";
        if (stop) {
            EXPECT_FLOAT_EQ(Shown()[1].y, 10) << "the glyphs stay where the layout put them";
            fx.Frames(2);
            EXPECT_FLOAT_EQ(Shown()[1].y, 10);
        } else {
            EXPECT_FLOAT_EQ(Shown()[1].y, 14) << "the new glyphs ride the wave";
            // Index 13 is the top left of the fourth glyph, which exists only in the new text.
            EXPECT_FLOAT_EQ(Shown()[13].y, 14);
        }
        // Takes this pass's label and wave out of action before the next pass makes its own.
        label->gameObject()->SetActive(false);
    }
}

TEST_F(TextAnimateCurveTest, PlayingFollowsTheSwitchAndTheComponentsEnabling) {
    auto* wave = MakeWave("ab");
    wave->playOnEnable = false;
    wave->SetEnabled(true);
    EXPECT_FALSE(wave->Playing());
    wave->SetPlaying(true);
    EXPECT_TRUE(wave->Playing());
    // Starting a wave that already plays changes nothing, so the single stop below is enough to
    // end it.
    wave->SetPlaying(true);
    wave->StopPlaying();
    EXPECT_FALSE(wave->Playing());

    wave->playOnEnable = true;
    // playOnEnable is read when the component is enabled, so it has to go off and on again for the
    // new value to count.
    wave->SetEnabled(false);
    wave->SetEnabled(true);
    EXPECT_TRUE(wave->Playing());
    wave->SetEnabled(false);
    EXPECT_FALSE(wave->Playing());
}
