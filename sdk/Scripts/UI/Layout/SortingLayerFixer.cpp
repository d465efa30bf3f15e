/*
 * Puts a renderer and canvas on one sorting layer and, if asked, one order. While the game plays,
 * Update settles layerName, following the parent links when the layer is inherited, and hands over
 * to Apply, which checks the layer, writes the values and switches the component off. Both
 * Override forms cut the link to the parent first and call Apply directly, so they also work once
 * Update has stopped running.
 */
#include "sdk/Scripts/UI/Layout/SortingLayerFixer.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/ui/Canvas.h"

namespace VantorSDK::Scripts::UI {

namespace {
// An empty name and "Default" count as existing without a lookup, so a fixer whose layer was never
// set still passes.
bool LayerExists(const std::string& name) {
    if (name.empty() || name == "Default") return true;
    for (const auto& layer : engine::SortingLayer::layers())
        if (layer.name == name) return true;
    return false;
}
} // namespace

void SortingLayerFixer::OnEnable() {
    engine::Console::LogError("SortingLayerFixer is obsolete; use SortingModifier instead - " + gameObject()->name());
}

std::string SortingLayerFixer::OwnLayer() const {
    if (auto* renderer = GetComponent<engine::Renderer>()) return renderer->sortingLayerName();
    if (auto* canvas = GetComponent<engine::Canvas>()) return canvas->sortingLayerName();
    return "Default";
}

// Offsets add up along the parents until a fixer not based on one, which gives the order its
// renderer or canvas has now. Offsets 2 and 3 above a root at 10 give 15.
int SortingLayerFixer::AbsoluteSortingOrder() const {
    if (baseOnParent && parent) return sortingOrderRelative + parent->AbsoluteSortingOrder();
    if (auto* renderer = GetComponent<engine::Renderer>()) return renderer->sortingOrder();
    if (auto* canvas = GetComponent<engine::Canvas>()) return canvas->sortingOrder();
    return 0;
}

void SortingLayerFixer::Update() {
    if (!engine::Application::isPlaying() || !gameObject()->scene().isLoaded()) return;
    // The fixer stays enabled here, so a parent set later is picked up on a following frame.
    if (baseOnParent && !parent) {
        engine::Console::LogError("baseOnParent is true but no parent is set");
        return;
    }
    if (baseOnParent && useParentSortingLayer) {
        layerName = OwnLayer();
        // The last fixer reached wins: each pass overwrites layerName, so the top of the chain
        // decides the layer.
        for (const SortingLayerFixer* reached = parent.Get(); reached; reached = reached->baseOnParent ? reached->parent.Get() : nullptr)
            layerName = reached->OwnLayer();
    }
    Apply();
}

void SortingLayerFixer::Apply() {
    if (!LayerExists(layerName)) {
        engine::Console::LogError(layerName + " does not exist in this project! Create it");
        // Switching off stops Update from logging the same error every frame.
        SetEnabled(false);
        return;
    }
    auto* renderer = GetComponent<engine::Renderer>();
    auto* canvas = GetComponent<engine::Canvas>();
    if (!renderer && !canvas) engine::Console::LogError("attach to a GO with a Renderer or Canvas");
    const int order = AbsoluteSortingOrder();
    if (renderer) {
        renderer->SetSortingLayerName(layerName);
        if (modifySortingOrder) renderer->SetSortingOrder(order);
    }
    if (canvas) {
        canvas->SetSortingLayerName(layerName);
        if (modifySortingOrder) canvas->SetSortingOrder(order);
    }
    // It applies once in a running game.
    if (engine::Application::isPlaying()) SetEnabled(false);
}

void SortingLayerFixer::Override(const std::string& newLayerName, bool childrenReapplyFixes) {
    baseOnParent = false;
    layerName = newLayerName;
    Apply();
    if (!childrenReapplyFixes) return;
    // Children keep their own layerName here, since an inherited layer is looked up only in
    // Update.
    for (auto* child : GetComponentsInChildren<SortingLayerFixer>(true))
        if (child != this) child->Apply();
}

void SortingLayerFixer::Override(const std::string& newLayerName, int newSortingOrder) {
    baseOnParent = false;
    layerName = newLayerName;
    modifySortingOrder = true;
    sortingOrderRelative = 0;
    // The order must be written before Apply, which reads it back through AbsoluteSortingOrder now
    // that baseOnParent is false.
    if (auto* renderer = GetComponent<engine::Renderer>()) renderer->SetSortingOrder(newSortingOrder);
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->SetSortingOrder(newSortingOrder);
    Apply();
}

} // namespace VantorSDK::Scripts::UI
