/*
 * Registers a builder function under each overlay's template name. The builders share one helper
 * for the common object tree, and the blurred one adds its blur parts to what the helper returns.
 */
#include "sdk/Scripts/UI/OverlayTemplates.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/rendering/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "sdk/Scripts/Effects/BlurHelper.h"
#include "sdk/Scripts/Effects/BlurredBlockingOverlay.h"

namespace VantorSDK::Scripts::UI {

namespace {
// A full-screen layer that takes every pointer event, with a spinner in the middle; saved hidden.
engine::GameObject* Blocker(const char* name, engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI(name, parent);
    root->AddComponent<engine::CanvasGroup>()->blocksRaycasts = true;
    // The blurred template finds this image again and makes it the blur's target, so it has to sit
    // on the root.
    root->AddComponent<engine::Image>();
    engine::GameObject::CreateUI("Spinner", root->transform())->AddComponent<engine::Image>();
    root->SetActive(false);
    return root;
}
} // namespace

void RegisterOverlayTemplates() {
    engine::Prefab::Register(kBlockingOverlayTemplate,
                             [](engine::Transform* parent) { return Blocker("Blocking Overlay", parent); });
    engine::Prefab::Register(kLoadingOverlayTemplate,
                             [](engine::Transform* parent) { return Blocker("Loading Overlay", parent); });
    engine::Prefab::Register(kBlurredBlockingOverlayTemplate, [](engine::Transform* parent) {
        auto* root = Blocker("Blurred Blocking Overlay", parent);
        // The root is already inactive at this point, so the blur parts get their renderer,
        // material and helper links before the overlay is first shown.
        auto* blur = root->AddComponent<VantorSDK::Scripts::Effects::BlurHelper>();
        blur->targetRenderer = root->GetComponent<engine::Image>();
        blur->blurMaterial = engine::Material::Create("UI/Blur");
        root->AddComponent<VantorSDK::Scripts::UI::BlurredBlockingOverlay>()->blurHelper = blur;
        return root;
    });
}

} // namespace VantorSDK::Scripts::UI
