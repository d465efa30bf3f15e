/*
 * Builds two prefabs in code and registers each under its name: the points display, and the gift
 * window that makes a copy of that display. The window's builder creates the objects and puts them
 * into the window's public fields, which is how the window's own code reaches them.
 * CelebrationAnimator then adds the clip, whose events name hooks by text. Two of those names,
 * PlayCoinStream and OnParticleKilledCallback, are bound here to small functions, so a name must
 * be spelled alike in the clip and in its registration.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindowTemplate.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/audio/AudioClip.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rendering/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Dashboard/DashboardDisplays.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindow.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RewardWindowTemplateParts.h"
#include "sdk/Scripts/UI/ScaleOnEventEffect.h"

namespace VantorSDK::Scripts::Popups {

namespace {

using templateparts::Label;
using templateparts::Rect;

// Makes an emitter that stays silent until Play is called, unless the caller turns playOnAwake
// back on. Rate times lifetime gives the number of particles alive at once: the stream's coins, at
// 30 a second for 0.3 s, come to about 9.
engine::ParticleSystem* Emitter(const char* name, engine::Transform* parent, float rate, float lifetime) {
    auto* go = engine::GameObject::CreateUI(name, parent);
    auto* system = go->AddComponent<engine::ParticleSystem>();
    system->main.playOnAwake = false;
    // Unscaled like the animator below, so that particles and clip keep the same clock when the
    // game's time scale changes or is zero.
    system->main.useUnscaledTime = true;
    system->main.startLifetime = lifetime;
    system->main.startSpeed = 600;
    system->main.startSize = 40;
    system->emission.rateOverTime = rate;
    return system;
}

// Idle until "Activated"; then the celebration, whose hooks come in the order set-up, sweep, first coin,
// finish; then done.
void CelebrationAnimator(engine::Animator* animator) {
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    const int base = animator->AddLayer("Base Layer");
    animator->AddState(base, "Idle", {}, 0.0f);
    // The clip is exactly as long as the finish time, so its last event sits on its end; a shorter
    // clip would leave that event outside it.
    auto* clip = engine::AnimationClip::Create("Redeem Gift - Celebrate", kGiftFinishTime);
    clip->AddEvent({kGiftSetUpTime, "SetUpCoinStreamAnimationEvent"});
    // The sweep and the emitters share one time, 0.5 s, so coins appear as soon as the stream
    // starts to move. The first arrival follows at 0.8 s.
    clip->AddEvent({kGiftStreamStartTime, "PlayStreamAnimation"});
    clip->AddEvent({kGiftStreamStartTime, "PlayCoinStream"});
    clip->AddEvent({kGiftFirstCoinTime, "OnParticleKilledCallback"});
    clip->AddEvent({kGiftFinishTime, "CoinStreamFinishedCallback"});
    animator->AddState(base, "Celebrate", {clip});
    animator->AddState(base, "Done", {}, 0.0f);
    // The trigger's name comes from the window's own constant, so the window and this transition
    // cannot drift apart.
    animator->AddTransition(base, "Idle", "Celebrate", RedeemVantorPointGiftWindow::kActivated);
    animator->AddTransition(base, "Celebrate", "Done");
}

} // namespace

void RegisterRedeemVantorPointGiftWindowTemplate() {
    engine::Prefab::Register(kVantorPointsDashboardDisplayTemplate, [](engine::Transform* parent) {
        auto* root = Rect("Vantor Points Dashboard Display", parent, {0, 0}, {600, 120});
        auto* display = root->AddComponent<Dashboard::VantorPointsDashboardDisplay>();
        display->pointsText = Label("Vantor Points", root->transform(), {60, 0}, 72);
        display->VantorCoin = Rect("Vantor Coin", root->transform(), {-240, 0}, {96, 96})->rectTransform();
        display->VantorCoin->gameObject()->AddComponent<engine::Image>();
        return root;
    });
    engine::Prefab::Register(kRedeemVantorPointGiftWindowTemplate, [](engine::Transform* parent) {
        auto* root = engine::GameObject::CreateUI("Redeem Vantor Point Gift Window", parent);
        auto* canvas = templateparts::WindowCanvas(root);
        auto* window = root->AddComponent<RedeemVantorPointGiftWindow>();
        window->canvas = canvas;
        auto* blur = Rect("Blur", root->transform(), {0, 0}, {1080, 1920})->AddComponent<engine::Image>();
        // The window keeps the same material that the blur image draws with, so it has both the
        // graphic and its material at hand.
        window->blurMaterial = engine::Material::Create("UI/Blur");
        window->blurMaterial->SetColor(RedeemVantorPointGiftWindow::kColor, {1, 1, 1, 0.6f});
        window->blurMaterial->SetInt(RedeemVantorPointGiftWindow::kSize, 6);
        blur->SetMaterial(window->blurMaterial.Get());
        window->blurGraphic = blur;
        // The second label lies 4 units right of and 4 below the first, (4, 196) against (0, 200).
        // Both go into the list because the amount has to be written to the two alike.
        window->redeemedPointAmountText = {Label("Redeemed Amount", root->transform(), {0, 200}, 96),
                                           Label("Redeemed Amount Shadow", root->transform(), {4, 196}, 96)};
        window->dashboardDisplayContainer = Rect("Dashboard Display Container", root->transform(), {0, 700}, {600, 120})->rectTransform();
        window->dashboardDisplayTemplate = engine::Prefab(kVantorPointsDashboardDisplayTemplate);
        auto* coin = Rect("Target Coin", root->transform(), {0, 0}, {96, 96});
        coin->AddComponent<engine::Image>();
        window->targetCoin = coin->rectTransform();
        auto* pulse = coin->AddComponent<Effects::ScaleOnEventEffect>();
        pulse->SetEnabled(false);
        window->scalingEffect = pulse;
        window->targetCoinParticleSystems = {Emitter("Target Sparkle", coin->transform(), 20, 0.5f)};
        // Overrides the silent default of Emitter: the sparkle needs no Play call. Since the coin
        // above it is switched off next, it begins when the coin is shown, not when the window
        // opens.
        window->targetCoinParticleSystems.front()->main.playOnAwake = true;
        coin->SetActive(false);
        window->targetMarker = Rect("Target Marker", root->transform(), {0, 0}, {10, 10})->transform();
        window->coinStreamStartLocation = Rect("Coin Stream Start", root->transform(), {-400, -700}, {10, 10})->rectTransform();
        window->coinStreamEndLocation = Rect("Coin Stream End", root->transform(), {400, -700}, {10, 10})->rectTransform();
        // The stream begins on the start marker's position. From there to the end marker is 800
        // units to the right, from x = -400 to 400, at the same height.
        auto* stream = Rect("Coin Stream", root->transform(), {-400, -700}, {10, 10});
        window->coinStream = stream->transform();
        // The coins' lifetime of 0.3 s equals the gap between the stream's start (0.5 s) and the
        // first coin at the target (0.8 s). Change them together, or the pulse and the count no
        // longer match the coins.
        window->coinStreamParticleSystems = {Emitter("Coin Stream Coins", stream->transform(), 30, 0.3f),
                                             Emitter("Coin Stream Glitter", stream->transform(), 60, 0.2f)};
        window->finishedClip = engine::AudioClip::Create("giftFinished");
        // The scene's wiring: the emitters start with the sweep, and the clip marks the first coin that
        // reaches the target (the coins' flight time), which pulses it and starts the count.
        engine::Ref<RedeemVantorPointGiftWindow> owner(window);
        // The function holds a Ref, not the bare pointer, so it can tell when the window has been
        // destroyed and then does nothing.
        window->RegisterAnimationEvent("PlayCoinStream", [owner] {
            if (!owner) return;
            for (const auto& emitter : owner->coinStreamParticleSystems)
                if (emitter) emitter->Play();
        });
        // Takes the clip's event first to pulse the coin and then passes it on to the window's
        // method of the same name, so one event drives both.
        window->RegisterAnimationEvent("OnParticleKilledCallback", [owner] {
            if (!owner) return;
            if (owner->scalingEffect) owner->scalingEffect->Hit();
            owner->OnParticleKilledCallback();
        });
        window->animator = root->AddComponent<engine::Animator>();
        CelebrationAnimator(window->animator.Get());
        return root;
    });
}

} // namespace VantorSDK::Scripts::Popups
