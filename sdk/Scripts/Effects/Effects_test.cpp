// The small effect components: blur, shine, rotation, particle contact, cursor particles.
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Effects/BlurHelper.h"
#include "sdk/Scripts/Effects/BlurredBlockingOverlay.h"
#include "sdk/Scripts/Effects/ButtonShine.h"
#include "sdk/Scripts/Effects/EmitParticlesEffect.h"
#include "sdk/Scripts/Effects/KillParticlesOnContactEffect.h"
#include "sdk/Scripts/Effects/RotateImageEffect.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using engine::GameObject;

namespace {

// Boots the engine before each test, so objects, frames and the console log are available to the
// bodies below.
class EffectsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

// --- blur ---

struct BlurFixture {
    // The blur gets its references after being added, so the object is switched off and on to run
    // OnEnable again. That pass finds the material and takes over its distortion of 3 as the last
    // written value.
    BlurFixture() {
        auto* go = GameObject::CreateUI("overlay");
        image = go->AddComponent<engine::Image>();
        material = engine::Material::Create("UI/Blur");
        material->SetFloat(Effects::BlurHelper::kDistortionProperty, 3);
        blur = go->AddComponent<Effects::BlurHelper>();
        blur->targetRenderer = image;
        blur->blurMaterial = material;
        go->SetActive(false);
        go->SetActive(true); // enabled with its editor references in place
        overlay = go->AddComponent<UI::BlurredBlockingOverlay>();
        overlay->blurHelper = blur;
    }
    // Reads the private copy, which is what the image shows, not the amount property, which can be
    // ahead of it until the next Update.
    float Written() const { return blur->RuntimeMaterial()->GetFloat(Effects::BlurHelper::kDistortionProperty); }
    engine::Image* image = nullptr;
    engine::Material* material = nullptr;
    Effects::BlurHelper* blur = nullptr;
    UI::BlurredBlockingOverlay* overlay = nullptr;
};

TEST_F(EffectsTest, BlurTweensOnAPrivateMaterialCopyAndSettlesAtOnceWhenInactiveOrInstant) {
    BlurFixture f;
    ASSERT_NE(f.blur->RuntimeMaterial(), f.material); // a copy on the target, the shared one untouched
    EXPECT_EQ(f.image->material(), f.blur->RuntimeMaterial());
    EXPECT_FLOAT_EQ(f.Written(), 3); // read back when enabled: nothing rewritten

    int completed = 0;
    // The overload with a start value puts the amount at 0 before the tween begins, so the run is
    // 0 to 10 over one second.
    f.overlay->Blur(0.0f, 10.0f, 1.0f, engine::Ease::Linear, [&] { ++completed; });
    EXPECT_FLOAT_EQ(f.blur->DistortionAmount(), 0.0f);
    fx.Frames(30);
    // Thirty frames are about half a second, so a linear tween stands near 5. One frame moves it
    // by about 0.17, and the tolerance allows for nearly two frames.
    EXPECT_NEAR(f.Written(), 5.0f, 0.3f);
    // Now 65 frames in total, a few past the 60 that the tween needs.
    fx.Frames(35);
    EXPECT_FLOAT_EQ(f.Written(), 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(f.material->GetFloat(Effects::BlurHelper::kDistortionProperty), 3);

    // Duration 0 on an active overlay: written at once, completed by the zero-length tween.
    f.blur->Blur(2.0f, 0.0f, engine::Ease::Linear, [&] { ++completed; });
    EXPECT_FLOAT_EQ(f.Written(), 2.0f);
    // The material already holds 2, but the callback belongs to the tween and waits for a frame to
    // run.
    EXPECT_EQ(completed, 1);
    fx.Frames(2);
    EXPECT_EQ(completed, 2);
    EXPECT_FLOAT_EQ(f.Written(), 2.0f);

    // Inactive: the value at once and the callback synchronously.
    f.blur->gameObject()->SetActive(false);
    f.blur->Blur(7.0f, 1.0f, engine::Ease::Linear, [&] { ++completed; });
    EXPECT_FLOAT_EQ(f.blur->DistortionAmount(), 7.0f);
    EXPECT_EQ(completed, 3);

    // Colour: written once it differs.
    f.blur->gameObject()->SetActive(true);
    // Differs from the last known colour, so the next Update has something to write.
    f.blur->SetDistortionColor({0.5f, 0.5f, 0.5f, 1});
    fx.Frame();
    EXPECT_EQ(f.blur->RuntimeMaterial()->GetColor(Effects::BlurHelper::kColorProperty), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(EffectsTest, BlurWithoutAMaterialFailsAndWithoutATargetSaysSo) {
    auto* go = GameObject::Create("bare");
    auto* blur = go->AddComponent<Effects::BlurHelper>();
    // The inner handler checks the message and rethrows, so that the outer macro can check the
    // type too.
    EXPECT_THROW(
        {
            try {
                blur->Blur(1, 1, engine::Ease::Linear, nullptr);
            } catch (const rt::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "RuntimeMaterial is null!");
                throw;
            }
        },
        rt::InvalidOperationException);
    blur->blurMaterial = engine::Material::Create("UI/Blur");
    // The copy is made even though there is no target to put it on; the missing target costs a
    // logged error, not a null result.
    EXPECT_NE(blur->RuntimeMaterial(), nullptr);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "BlurHelper: targetRenderer is null! couldn't set material"));
}

// --- shine ---

TEST_F(EffectsTest, ShineSweepsFinishWhenStoppedAndNoneStartsUntilPlayedAgain) {
    auto* button = GameObject::Create("play");
    auto* shine = GameObject::Create("shine")->transform();
    shine->SetParent(button->transform(), false);
    // Starts at minus offset, where a finished sweep leaves the shine, so the first sweep covers
    // the same 200 units as later ones.
    shine->SetLocalPosition({-100, 0, 0});
    // Kept inactive while the fields are set, so OnEnable sees the finished configuration.
    button->SetActive(false);
    auto* effect = button->AddComponent<Effects::ButtonShine>();
    effect->shine = shine;
    effect->speed = 1;
    effect->offset = 100;
    effect->isLooping = true;
    button->SetActive(true);
    EXPECT_FALSE(effect->animationInProgress); // not auto-playing

    effect->PlayShine();
    EXPECT_TRUE(effect->animationInProgress);
    fx.Frames(30);
    // Half of the one-second sweep from -100 to 100 is 0. A frame covers about 3.3 units, hence
    // the tolerance of 5.
    EXPECT_NEAR(shine->localPosition().x, 0, 5);
    effect->StopShine();
    fx.Frames(31);
    EXPECT_FLOAT_EQ(shine->localPosition().x, -100); // completed and snapped back
    EXPECT_FALSE(effect->animationInProgress);
    // About four seconds, long enough to pass the loop's three-second wait.
    fx.Frames(240); // the loop's next turns ask, but playing is stopped
    EXPECT_FALSE(effect->animationInProgress);
    EXPECT_FLOAT_EQ(shine->localPosition().x, -100);

    effect->PlayShine();
    EXPECT_TRUE(effect->animationInProgress);
    effect->Animate(); // one sweep at a time: this one is skipped
    fx.Frames(30);
    // The shine is again halfway, as a single sweep would leave it.
    EXPECT_NEAR(shine->localPosition().x, 0, 5);
}

// --- rotation ---

TEST_F(EffectsTest, JitterTurnsAtRandomAnglesUntilItsDurationThenRestsAtZero) {
    auto* image = GameObject::Create("badge");
    auto* rotate = image->AddComponent<Effects::RotateImageEffect>();
    rotate->style = Effects::RotateImageEffect::RotationStyle::Jitter;
    rotate->jitterRangeDegrees = {10, 20};
    rotate->jitterFrequencySeconds = 0.5f;
    rotate->jitterDuration = 2;
    int finished = 0;
    rotate->onJitterFinished += [&] { ++finished; };
    int jitters = 0;
    // Frames of 0.25 against a frequency of 0.5 give a jitter on every second frame, so four in
    // eight. The last one comes at a total of exactly 2, which does not yet exceed the duration.
    for (int frame = 0; frame < 8; ++frame) { // 2 seconds in quarters
        auto before = image->transform()->localEulerAngles().z;
        fx.Frame(0.25);
        auto after = image->transform()->localEulerAngles().z;
        // A changed angle is how a jitter is recognised, as the effect raises no event for a
        // single one.
        if (after != before) {
            ++jitters;
            EXPECT_GE(after, 10 - 1e-3);
            EXPECT_LE(after, 20 + 1e-3);
        }
    }
    EXPECT_EQ(jitters, 4);
    EXPECT_EQ(finished, 0);
    // The second of these frames brings the total to 2.5, and the effect disables itself and rests
    // at 0.
    fx.Frames(2, 0.25); // the next jitter: the total exceeds 2
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(rotate->enabled());
    EXPECT_NEAR(image->transform()->localEulerAngles().z, 0, 1e-3);
    EXPECT_TRUE(rotate->HasJitterDuration());

    rotate->style = Effects::RotateImageEffect::RotationStyle::Constant;
    rotate->rotationPerSecondDegrees = {0, 0, 90};
    rotate->SetEnabled(true);
    fx.Frames(2, 0.25);
    // Two frames of 0.25 at 90 degrees per second make 45, counted from the rest angle of 0.
    EXPECT_NEAR(image->transform()->localEulerAngles().z, 45, 1e-3);
}

// --- particles ---

TEST_F(EffectsTest, ParticlesEnteringTheTriggerDieAndMayEmitFromAnotherSystem) {
    // With three particles entering and bursts of two, the limit gives one burst and 2 sparks;
    // without it there are three bursts and 6 sparks.
    struct Case {
        bool onePerFrame;
        int emitted;
    };
    for (const Case c : {Case{true, 2}, Case{false, 6}}) {
        auto* coins = GameObject::Create("coins");
        auto* system = coins->AddComponent<engine::ParticleSystem>();
        system->main.playOnAwake = false;
        // No speed, no emission of its own and a long lifetime: the particles stay in the box, and
        // the trigger is what removes them.
        system->main.startSpeed = 0;
        system->main.maxParticles = 100;
        system->main.startLifetime = 10;
        system->emission.rateOverTime = 0;
        auto* zone = GameObject::Create("counter")->AddComponent<engine::BoxCollider2D>();
        system->trigger.enabled = true;
        system->trigger.colliders.emplace_back(zone);
        auto* sparks = GameObject::Create("sparks")->AddComponent<engine::ParticleSystem>();
        sparks->main.playOnAwake = false;
        sparks->emission.rateOverTime = 0;
        auto* kill = coins->AddComponent<Effects::KillParticlesOnContactEffect>();
        kill->psToKill = system;
        kill->psToEmit = sparks;
        kill->numEmittedParticles = 2;
        kill->limitOneBurstPerFrame = c.onePerFrame;
        int killed = 0;
        kill->onParticleKilled += [&] { ++killed; };
        auto* emit = coins->AddComponent<Effects::EmitParticlesEffect>();
        emit->emittingParticleSystem = system;

        emit->Emit(3); // born inside the counter's box
        system->Play();
        fx.Frame();
        EXPECT_EQ(system->particleCount(), 0) << c.onePerFrame;
        // Three particles died, yet the event is raised once, because it reports the frame and not
        // the particle.
        EXPECT_EQ(killed, 1) << c.onePerFrame;
        EXPECT_EQ(sparks->particleCount(), c.emitted) << c.onePerFrame;
        fx.Frame();
        EXPECT_EQ(killed, 1) << c.onePerFrame; // nothing entered since
    }
}


} // namespace
