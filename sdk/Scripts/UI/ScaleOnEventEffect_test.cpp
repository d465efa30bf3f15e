#include "sdk/Scripts/UI/ScaleOnEventEffect.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Effects::ScaleOnEventEffect;

namespace {

class ScaleOnEventEffectTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        effect = engine::GameObject::Create("counter")->AddComponent<ScaleOnEventEffect>();
        effect->onHit += [this] { ++hits; };
        effect->onScaleStateChanged += [this](bool scaled) { changes.push_back(scaled); };
    }
    // The engine goes first: its shutdown disables the effect, which reports its scale to the
    // listeners above, while what they write to still exists.
    void TearDown() override { fx.Shutdown(); }
    float X() const { return effect->transform()->localScale().x; }

    ScaleOnEventEffect* effect = nullptr;
    int hits = 0;
    std::vector<bool> changes;
};

TEST_F(ScaleOnEventEffectTest, HitsInOneFrameCountOnceOnlyWhenLimited) {
    struct Case {
        bool limit;
        int hitsInFrame;
        float scale;
        int onHit;
    };
    const Case cases[] = {{true, 2, 1.05f, 1}, {false, 2, 1.10f, 2}, {true, 1, 1.05f, 1}};
    for (const auto& c : cases) {
        effect->ResetScale();
        hits = 0;
        effect->limitOneHitPerFrame = c.limit;
        for (int i = 0; i < c.hitsInFrame; ++i) effect->Hit();
        EXPECT_NEAR(X(), c.scale, 1e-5) << c.limit;
        EXPECT_EQ(hits, c.onHit) << c.limit;
        fx.Frame(); // the frame ends: the next frame may hit again
        effect->Hit();
        EXPECT_NEAR(X(), c.scale + 0.05f, 1e-5) << c.limit;
        fx.Frame();
    }
}

TEST_F(ScaleOnEventEffectTest, HitsFasterThanTheDecayHoldTheCapAndTheScaleShrinksBackAfterTheDelay) {
    auto* extra = engine::GameObject::Create("glow")->transform();
    effect->additionalTargets.push_back({engine::Ref<engine::Transform>(extra), {2, 2, 2}});
    for (int frame = 0; frame < 40; ++frame) {
        effect->Hit();
        fx.Frame();
    }
    EXPECT_FLOAT_EQ(X(), 2.0f); // base 1 times the maximum factor 2
    EXPECT_FLOAT_EQ(extra->localScale().x, 4.0f);
    EXPECT_EQ(changes, std::vector<bool>{true}); // raised once, however many hits
    EXPECT_TRUE(effect->IsScaled());

    // No hit for less than the decay delay (0.05 s: the frame 2/60 s after the last hit): it holds.
    fx.Frame();
    EXPECT_FLOAT_EQ(X(), 2.0f);
    fx.Frame(); // 3/60 s: the delay is over, one frame's shrink
    EXPECT_NEAR(X(), 2.0f - 1.0f / 60, 1e-4);
    // Then it shrinks by one scale unit per second of unscaled time, down to the base and no further.
    fx.Frames(20);
    EXPECT_NEAR(X(), 2.0f - 21.0f / 60, 1e-4);
    const float halfWay = X();
    EXPECT_NEAR(extra->localScale().x, 2 + (halfWay - 1) * 2, 1e-4); // the same share of its own span
    fx.Frames(60);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_FLOAT_EQ(extra->localScale().x, 2.0f);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(effect->IsScaled());
}

TEST_F(ScaleOnEventEffectTest, AnInactiveObjectIgnoresHitsAndResetPutsTheBaseBack) {
    effect->Hit();
    effect->Hit();
    EXPECT_TRUE(effect->IsScaled());
    effect->ResetScale();
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_FALSE(effect->IsScaled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    effect->gameObject()->SetActive(false);
    effect->Hit();
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_EQ(hits, 2);
}

} // namespace
