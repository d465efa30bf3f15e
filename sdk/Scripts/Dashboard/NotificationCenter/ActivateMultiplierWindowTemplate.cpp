/*
 * Builds the multiplier window's object tree in code and registers it as a prefab factory under
 * the template's name. Each instance gets its canvas, images and labels, has the window
 * component's editor fields filled from them, and receives an animator that waits idle for the
 * window's trigger. From there the states follow one another, and an event on the dismiss clip
 * hands control back to the component.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/ActivateMultiplierWindowTemplate.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/rendering/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/ActivateMultiplierWindow.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RewardWindowTemplateParts.h"

namespace VantorSDK::Scripts::Popups {

namespace {

using templateparts::Label;
using templateparts::Rect;

void WindowAnimator(engine::Animator* animator) {
    // Unscaled time keeps the window animating, and so closing, while the game's time scale is
    // zero.
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    const int base = animator->AddLayer("Base Layer");
    animator->AddState(base, "Idle", {}, 0.0f);
    animator->AddState(base, "Show", {engine::AnimationClip::Create("Activate Multiplier - Show", kMultiplierShowSeconds)});
    auto* dismiss = engine::AnimationClip::Create("Activate Multiplier - Dismiss", kMultiplierDismissSeconds);
    // The event sits at the clip's very end, 0.5 s in, so with the 2 s show clip before it the
    // window is called back about 2.5 s after the trigger.
    dismiss->AddEvent({kMultiplierDismissSeconds, "OnDismissAnimationEvent"});
    animator->AddState(base, "Dismiss", {dismiss});
    animator->AddState(base, "Dismissed", {}, 0.0f);
    // Only this transition needs a trigger; it shares its constant with the window's constructor,
    // so the two names cannot drift apart.
    animator->AddTransition(base, "Idle", "Show", ActivateMultiplierWindow::kActivated);
    animator->AddTransition(base, "Show", "Dismiss");
    animator->AddTransition(base, "Dismiss", "Dismissed");
}

} // namespace

void RegisterActivateMultiplierWindowTemplate() {
    engine::Prefab::Register(kActivateMultiplierWindowTemplate, [](engine::Transform* parent) {
        auto* root = engine::GameObject::CreateUI("Activate Multiplier Window", parent);
        auto* canvas = templateparts::WindowCanvas(root);
        auto* window = root->AddComponent<ActivateMultiplierWindow>();
        window->windowCanvas = canvas;
        auto* blur = Rect("Blur", root->transform(), {0, 0}, {1080, 1920})->AddComponent<engine::Image>();
        auto* material = engine::Material::Create("UI/Blur");
        // These are the flight's starting values: it takes the alpha from 0.6 to 1 and _Size from
        // 6 to 0, so both property names must stay those the window tweens.
        material->SetColor("_Color", {1, 1, 1, 0.6f});
        material->SetInt("_Size", 6);
        blur->SetMaterial(material);
        window->blurImage = blur;
        auto* badge = Rect("Multiplier Badge", root->transform(), {0, 100}, {320, 160});
        window->multiplierBadge = badge->transform();
        // Position and scale are tweened on separate objects: the outer one moves, this one
        // shrinks, and the image and text below it shrink along.
        auto* scale = Rect("Multiplier Badge Scale", badge->transform(), {0, 0}, {320, 160});
        window->multiplierBadgeScale = scale->transform();
        scale->AddComponent<engine::Image>();
        window->multiplierText = Label("Multiplier Text", scale->transform(), {0, 0}, 96, "");
        window->logInToEarnText = Label("Log In To Earn", root->transform(), {0, -200}, 48, "Log in to earn with it!")->gameObject();
        window->windowAnimator = root->AddComponent<engine::Animator>();
        WindowAnimator(window->windowAnimator.Get());
        return root;
    });
}

} // namespace VantorSDK::Scripts::Popups
