/*
 * Drives tween effects on a UI image and a sprite renderer frame by frame and checks the material
 * values, the events and the clean-up that result. SetUp makes an inactive panel whose material
 * starts with _Fade at 0.25, Fade adds an effect to it, Watch records that effect's events in log,
 * and FadeNow reads the value used for rendering. An effect is configured before its object is
 * switched on, because the switch-on wakes it and builds its sequence. The expected numbers rest
 * on 60 frames a second, so 30 frames are 0.5 s.
 */
#include "SharedSDK/Scripts/MaterialEffects/Kind/ColorTweenForImage.h"
#include "SharedSDK/Scripts/MaterialEffects/Kind/ColorTweenForRenderer.h"
#include "SharedSDK/Scripts/MaterialEffects/Kind/FloatTweenForImage.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace SharedSDK::Scripts::MaterialEffects::Kind;
using namespace engine;
using ::testing::ElementsAre;

namespace {

class MaterialEffectsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        auto* go = GameObject::CreateUI("panel");
        go->SetActive(false); // effects are set up before they wake, as a scene builder does
        image = go->AddComponent<Image>();
        original = Material::Create("UI/Dissolve");
        // A start value that is neither 0 nor 1 keeps the restored value, the from value and the
        // target apart in the checks below.
        original->SetFloat("_Fade", 0.25f);
        original->SetColor("_Tint", Color::white());
        image->SetMaterial(original);
    }
    // The setup callback runs last, so it can override what is set here, even propertyName.
    // Whatever stays untouched keeps the effect's own defaults: 1 s, linear and endless.
    FloatTweenForImage* Fade(float to, std::function<void(FloatTweenForImage*)> setup = {}) {
        auto* effect = image->gameObject()->AddComponent<FloatTweenForImage>();
        effect->target = image;
        effect->propertyName = "_Fade";
        effect->toValue = to;
        if (setup) setup(effect);
        return effect;
    }
    void Watch(FloatTweenForImage* e) {
        auto note = [this](const char* what) {
            // The pointer in what refers to a string literal, so copying it is enough for a
            // delegate that runs frames later. An entry reads like "ended@45".
            return rt::Delegate<>([this, what] { log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount() - base)); });
        };
        e->onEffectStarted += note("started");
        e->onEffectStartedAfterInitialDelay += note("after delay");
        e->onEffectEnded += note("ended");
        e->onEffectAboutToLoop += note("about to loop");
    }
    float FadeNow() const { return image->materialForRendering()->GetFloat("_Fade"); }
    Image* image = nullptr;
    Material* original = nullptr;
    std::vector<std::string> log;
    long long base = 0; // the frame events are counted from
};

TEST_F(MaterialEffectsTest, AnEffectWithoutPropertyNameLogsStaysOffAndLeavesTheMaterialAlone) {
    // With the name cleared, Awake logs the error and switches the effect off, so the image must
    // still hold the original and no tween may exist.
    auto* effect = Fade(1.0f, [](FloatTweenForImage* e) { e->propertyName.clear(); });
    image->gameObject()->SetActive(true);
    fx.Frames(5);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "SimplePropertyEase: propertyName is not set"));
    EXPECT_FALSE(effect->enabled());
    EXPECT_EQ(image->material(), original);
    EXPECT_FLOAT_EQ(original->GetFloat("_Fade"), 0.25f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(MaterialEffectsTest, EffectsOnOneImageShareOneCopyOwnedByTheOldestAndTheOwnerGivesItBack) {
    // The order of the two additions matters: the effect added first has the lower instance id and
    // with it the ownership checked below.
    auto* fade = Fade(1.0f);
    auto* tint = image->gameObject()->AddComponent<ColorTweenForImage>();
    tint->target = image;
    tint->propertyName = "_Tint";
    tint->toValue = Color::red();
    image->gameObject()->SetActive(true);
    Material* copy = image->material();
    EXPECT_NE(copy, original);
    EXPECT_EQ(fade->_materialInstance.Get(), copy);
    EXPECT_EQ(tint->_materialInstance.Get(), copy);
    EXPECT_TRUE(fade->_isOwnerOfMaterial); // the lower instance id
    EXPECT_FALSE(tint->_isOwnerOfMaterial);
    fx.Frames(30);
    EXPECT_FLOAT_EQ(original->GetFloat("_Fade"), 0.25f); // the asset never changes
    EXPECT_GT(copy->GetFloat("_Fade"), 0.25f);

    Object::DestroyImmediate(tint);
    EXPECT_EQ(image->material(), copy); // only the owner cleans up
    // A Ref turns false once its object is destroyed, which a raw pointer cannot show. The check
    // comes one frame later, so the destruction may wait until then.
    Ref<Material> copyRef(copy);
    Object::DestroyImmediate(fade);
    EXPECT_EQ(image->material(), original);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    fx.Frame();
    EXPECT_FALSE(copyRef);
}

TEST_F(MaterialEffectsTest, CyclesEndWithTheirEventAfterTheHold) {
    // events is the complete log after 215 frames, so an event too many fails as well. One cycle
    // takes (0.5 + 0.25) * 60 = 45 frames, and the callback picks its event by loopCount alone, so
    // with 3 every cycle end raises the same one.
    struct Case {
        int loopCount;
        std::vector<std::string> events;
    };
    // Frames counted from the switch-on; a cycle is 0.5 s of tween and a 0.25 s hold.
    const Case cases[] = {
        {0, {"started@0", "ended@45"}},
        {3, {"started@0", "about to loop@45", "about to loop@90", "about to loop@135"}},
    };
    for (const auto& c : cases) {
        log.clear();
        auto* effect = Fade(1.0f, [&](FloatTweenForImage* e) {
            e->effectDuration = 0.5f;
            e->endDelay = 0.25f;
            e->loopCount = c.loopCount;
        });
        // Taken right before the switch-on, so the second case also counts from 0 although the
        // frame counter has moved on.
        base = Time::frameCount();
        Watch(effect);
        image->gameObject()->SetActive(true);
        fx.Frames(15);
        EXPECT_NEAR(FadeNow(), 0.25f + 0.75f * 0.5f, 1e-4f) << c.loopCount; // linear by default
        fx.Frames(200);
        EXPECT_EQ(log, c.events) << c.loopCount;
        // Destroying the effect gives the image its original material back, so the next case
        // starts from 0.25 again.
        Object::DestroyImmediate(effect);
        image->gameObject()->SetActive(false);
    }
}

TEST_F(MaterialEffectsTest, TheInitialDelayStartsTheSequenceOnceAfterTheLastSwitchOn) {
    auto* effect = Fade(1.0f, [](FloatTweenForImage* e) { e->initialDelay = 0.5f; });
    Watch(effect);
    image->gameObject()->SetActive(true); // between frames, at time 0
    EXPECT_THAT(log, ElementsAre("started@0"));
    fx.Frames(15);
    effect->SetEnabled(false);
    effect->SetEnabled(true); // at 0.25 s: the wait starts again
    // This reaches frame 44. The first wait would have run out at frame 30, while the second ends
    // at 15 + 30 = 45.
    fx.Frames(29);
    EXPECT_FLOAT_EQ(FadeNow(), 0.25f);
    // Switching on again reuses the sequence already built, and the started event is raised only
    // where the sequence is built.
    EXPECT_THAT(log, ElementsAre("started@0"));
    fx.Frames(1); // 0.5 s after the second switch-on
    EXPECT_THAT(log, ElementsAre("started@0", "after delay@45"));
    EXPECT_GT(FadeNow(), 0.25f);
    // Two more seconds take the endless 1 s tween past the end of a cycle, which must not raise
    // the event again.
    fx.Frames(120);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after delay@45"), 1);
    // The count above matches frame 45 exactly; this one matches the prefix, so it also catches
    // the event at another frame.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("after delay", 0) == 0; }), 1);
}

TEST_F(MaterialEffectsTest, SwitchingOffDuringTheDelayKeepsTheSequenceFromStarting) {
    auto* effect = Fade(1.0f, [](FloatTweenForImage* e) { e->initialDelay = 0.5f; });
    Watch(effect);
    image->gameObject()->SetActive(true);
    fx.Frames(10);
    effect->SetEnabled(false);
    // The wait would have ended at frame 30, and this runs on to frame 70.
    fx.Frames(60);
    EXPECT_THAT(log, ElementsAre("started@0"));
    EXPECT_FLOAT_EQ(FadeNow(), 0.25f);
    EXPECT_FALSE(effect->_tweenSequence->IsPlaying());
}

TEST_F(MaterialEffectsTest, SwitchingOffRestoresThePropertyOrLeavesItWhereTheAnimationWas) {
    for (bool restore : {true, false}) {
        auto* effect = Fade(1.0f, [&](FloatTweenForImage* e) {
            // The value to restore is 0.25, read from the material before fromValue is written,
            // while the animation itself runs from 0 to 1.
            e->restoreInitialValueWhenTurnedOff = restore;
            e->setFromValue = true;
            e->fromValue = 0.0f;
        });
        image->gameObject()->SetActive(true);
        EXPECT_FLOAT_EQ(FadeNow(), 0.0f) << restore; // set to the from value before the first run
        fx.Frames(30);
        EXPECT_NEAR(FadeNow(), 0.5f, 1e-4f) << restore;
        effect->SetEnabled(false);
        EXPECT_NEAR(FadeNow(), restore ? 0.25f : 0.5f, 1e-4f) << restore;
        fx.Frames(10);
        EXPECT_NEAR(FadeNow(), restore ? 0.25f : 0.5f, 1e-4f) << restore; // rewound and paused
        effect->SetEnabled(true); // restarts from the start value
        fx.Frames(15);
        // Here 0.25 is a quarter of the way from 0 to 1, not the restored value. With restore off
        // the property stood at 0.5, and a run continuing from there would give a higher value.
        EXPECT_NEAR(FadeNow(), 0.25f, 1e-4f) << restore;
        Object::DestroyImmediate(effect);
        EXPECT_EQ(image->material(), original);
        image->gameObject()->SetActive(false);
    }
}

TEST_F(MaterialEffectsTest, TimeIndependentEffectsRunWhileTheGameIsFrozen) {
    for (bool independent : {true, false}) {
        auto* effect = Fade(1.0f, [&](FloatTweenForImage* e) { e->timeIndependent = independent; });
        // Scaled time stands still from here on, so only an effect that counts real time reaches
        // 0.25 + 0.75 * 0.5 = 0.625 in 30 frames.
        Time::SetTimeScale(0);
        image->gameObject()->SetActive(true);
        fx.Frames(30);
        EXPECT_NEAR(FadeNow(), independent ? 0.625f : 0.25f, 1e-4f) << independent;
        Object::DestroyImmediate(effect);
        image->gameObject()->SetActive(false);
    }
}

TEST_F(MaterialEffectsTest, RendererEffectsWorkOnTheRenderersOwnMaterial) {
    auto* go = GameObject::Create("sprite");
    go->SetActive(false);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->SetSharedMaterial(original);
    auto* effect = go->AddComponent<ColorTweenForRenderer>();
    effect->target = renderer;
    effect->propertyName = "_Tint";
    effect->toValue = Color::black();
    effect->effectDuration = 0.5f;
    go->SetActive(true);
    Material* own = renderer->material();
    EXPECT_EQ(own, effect->RenderMaterial.Get());
    fx.Frames(15);
    // After 15 of 30 frames the red channel is half way from 1 to 0.
    EXPECT_NEAR(own->GetColor("_Tint").r, 0.5f, 1e-4f);
    fx.Frames(15); // the end of the first cycle: the next one starts from white again
    EXPECT_EQ(own->GetColor("_Tint"), Color::white());
    EXPECT_EQ(original->GetColor("_Tint"), Color::white());
    // Read before the effect is destroyed, since its fields cannot be used afterwards.
    Material* before = effect->_originalMaterial.Get();
    Object::DestroyImmediate(effect);
    EXPECT_EQ(renderer->material(), before);
}

} // namespace
