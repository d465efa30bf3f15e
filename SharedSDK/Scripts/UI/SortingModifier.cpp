/*
 * Computes a sorting layer and order for a target canvas or renderer and writes them to it.
 * ApplySortingChanges resets the target to the order cached in Awake, walks the chain of source
 * modifiers once for the layer and once for the order, adds its own offset, writes the result and
 * raises onSortingOrderChanged. Modifiers further down may listen to that event and apply in turn.
 * Both walks carry a list of visited modifiers, so a chain that closes on itself ends in an error
 * and zeros. Awake has to run with the target already set, since the cached order is the starting
 * point for later applications.
 */
#include "SharedSDK/Scripts/UI/SortingModifier.h"

#include "SharedSDK/Scripts/Extensions/CanvasExtensions.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/rendering/SortingLayer.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace SharedSDK::Scripts::UI {

using Extensions::CanvasExtensions;

namespace {
// Null in gives null out, so callers test only the result, and it may be null for a canvas that
// exists.
engine::Canvas* SortingCanvasOf(engine::Canvas* canvas) {
    return canvas ? CanvasExtensions::GetSortingCanvasAncestor(canvas, true) : nullptr;
}

// Applies at once and again at the end of the frame, which picks up source changes made during
// that frame.
engine::Routine StartRoutine(engine::Ref<SortingModifier> self) {
    self->ApplySortingChanges();
    co_yield engine::WaitForEndOfFrame();
    // The component may have been destroyed while the routine waited; the Ref then tests false.
    if (self) self->ApplySortingChanges();
}
} // namespace

void SortingModifier::Awake() {
    if (targetCanvas)
        if (engine::Canvas* sorting = SortingCanvasOf(targetCanvas.Get())) _cachedInitialSortingOrder = sorting->sortingOrder();
    // Comes second, so with both targets set the renderer's order is the one cached and later
    // written to both.
    if (targetRenderer) _cachedInitialSortingOrder = targetRenderer->sortingOrder();
}

// Adds or removes this modifier's handler on the modifiers above it. The search begins at the
// parent because GetComponentsInParent includes the object it starts from, and a modifier
// listening to its own event would apply without end.
void SortingModifier::ListenToAncestors(bool listen) {
    if (!reapplyIfAncestorSortingChanges) return;
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    auto handler = rt::Delegate<SortingModifier*>::Member<&SortingModifier::OnAncestorSortingChanged>(this);
    for (SortingModifier* above : parent->gameObject()->GetComponentsInParent<SortingModifier>(true)) {
        if (listen) above->onSortingOrderChanged += handler;
        else above->onSortingOrderChanged -= handler;
    }
}

void SortingModifier::OnEnable() { ListenToAncestors(true); }
void SortingModifier::OnDisable() { ListenToAncestors(false); }

void SortingModifier::OnAncestorSortingChanged(SortingModifier*) { ApplySortingChanges(); }

// Without baseOnSource a target is enough. Otherwise a source is needed as well, and it must not
// be the target: with the same canvas on both sides and no renderers, both comparisons find equal
// pointers and the set-up is rejected.
bool SortingModifier::IsValidSetup() const {
    bool hasTarget = targetCanvas || targetRenderer;
    bool hasSource = sourceCanvas || sourceRenderer || sourceModifier;
    if (!baseOnSource && hasTarget) return true;
    return hasSource && hasTarget &&
           (sourceCanvas.Get() != targetCanvas.Get() || sourceRenderer.Get() != targetRenderer.Get());
}

bool SortingModifier::IsValidLayer(const std::string& name) const {
    // NameToID gives 0 both for the default layer and for an unknown name, so the default has to
    // be accepted by name before the id is tested.
    if (name.empty() || name == "Default" || engine::SortingLayer::NameToID(name) != 0) return true;
    engine::Console::LogError(name + " does not exist in this project! Create it", this);
    return false;
}

void SortingModifier::Start() {
    if (!targetCanvas && !targetRenderer) {
        engine::Console::LogError("No target is set", this);
        return;
    }
    // Only reported: unless one of the returns around it applies, the routine is still started.
    if (!IsValidSetup()) engine::Console::LogError("SortingModifier has invalid setup " + name(), this);
    if (sourceCanvas && sourceCanvas.Get() == targetCanvas.Get()) {
        engine::Console::LogError("Source and target canvas are the same " + name(), this);
        return;
    }
    // IsValidLayer logs an error of its own, so a bad name yields two messages here.
    if (!baseOnSource && !IsValidLayer(layerName))
        engine::Console::LogError("SortingModifier on " + name() + " has invalid layer name '" + layerName +
                                      "'; maybe you need to create it for this project?",
                                  this);
    StartCoroutine(StartRoutine(engine::Ref<SortingModifier>(this)));
}

void SortingModifier::OverrideSourceCanvas(engine::Canvas* newSourceCanvas, bool copySortingLayer, int32_t relativeOrder,
                                           bool applyImmediately) {
    if (!newSourceCanvas) throw rt::ArgumentNullException("newSourceCanvas");
    // Both checks come before the first assignment, so a rejected call leaves the modifier as it
    // was.
    if (sourceRenderer || sourceModifier)
        throw rt::InvalidOperationException("Cannot set source canvas when source renderer or modifier is set");
    sourceCanvas = newSourceCanvas;
    baseOnSource = true;
    modifySortingOrder = true;
    // A target that doesn't override sorting yet has no layer of its own to keep, so the flag is
    // set even when the caller passes false.
    copySortingLayerFromSource = copySortingLayer || !targetCanvas || !targetCanvas->overrideSorting();
    sortingOrderModifier = relativeOrder;
    if (applyImmediately) ApplySortingChanges();
}

// Keeps the present offset and leaves the decision about the layer to the state of the target.
void SortingModifier::OverrideSourceCanvas(engine::Canvas* newSourceCanvas, bool applyImmediately) {
    bool copy = !targetCanvas || !targetCanvas->overrideSorting();
    OverrideSourceCanvas(newSourceCanvas, copy, sortingOrderModifier, applyImmediately);
}

void SortingModifier::ReportCycle() const {
    engine::Console::LogError("SortingModifier on " + name() +
                                  ": its source modifiers lead back to a modifier already followed; sorting with order 0",
                              this);
}

// Follows source modifiers until one names a canvas, a renderer or a layer. Returns false, with
// layerId not set by this walk, when it meets a modifier already in visited; throws when a
// modifier that needs a source has none.
bool SortingModifier::LayerIdAlong(std::vector<const SortingModifier*>& visited, int& layerId) {
    if (std::find(visited.begin(), visited.end(), this) != visited.end()) return false;
    visited.push_back(this);
    if (baseOnSource) {
        if (sourceCanvas) {
            engine::Canvas* sorting = SortingCanvasOf(sourceCanvas.Get());
            layerId = sorting ? sorting->sortingLayerID() : 0;
            return true;
        }
        if (sourceRenderer) {
            layerId = sourceRenderer->sortingLayerID();
            return true;
        }
        if (sourceModifier) return sourceModifier->LayerIdAlong(visited, layerId);
        throw rt::InvalidOperationException("No source canvas, renderer, or modifier set");
    }
    if (IsValidLayer(layerName)) {
        layerId = engine::SortingLayer::NameToID(layerName);
    } else if (engine::Canvas* sorting = SortingCanvasOf(targetCanvas.Get())) {
        // An unknown layer name leaves the target on the layer it already has.
        layerId = sorting->sortingLayerID();
    } else if (targetRenderer) {
        layerId = targetRenderer->sortingLayerID();
    } else {
        layerId = 0;
    }
    return true;
}

// Follows the chain as LayerIdAlong does, but for the order. Offsets of modifiers along the way
// are not added: a source canvas at 5 gives 5 even through a modifier with offset 3.
bool SortingModifier::OrderAlong(std::vector<const SortingModifier*>& visited, int& order) {
    if (std::find(visited.begin(), visited.end(), this) != visited.end()) return false;
    visited.push_back(this);
    if (!modifySortingOrder) {
        // A modifier that leaves the order alone passes on its target's current order, whatever
        // has been applied to that before.
        if (targetCanvas) order = targetCanvas->sortingOrder();
        else if (targetRenderer) order = targetRenderer->sortingOrder();
        else throw rt::InvalidOperationException("No target canvas or renderer set");
        return true;
    }
    if (sourceCanvas) {
        engine::Canvas* sorting = SortingCanvasOf(sourceCanvas.Get());
        order = sorting ? sorting->sortingOrder() : 0;
        return true;
    }
    if (sourceRenderer) {
        order = sourceRenderer->sortingOrder();
        return true;
    }
    if (sourceModifier) return sourceModifier->OrderAlong(visited, order);
    if (!baseOnSource) {
        // With no source the base is the target's own order, which ApplySortingChanges has just
        // reset to the cached one.
        if (engine::Canvas* sorting = SortingCanvasOf(targetCanvas.Get())) order = sorting->sortingOrder();
        else if (targetRenderer) order = targetRenderer->sortingOrder();
        else order = _cachedInitialSortingOrder;
        return true;
    }
    engine::Console::LogError("No source canvas, renderer, or modifier set on " + name(), this);
    order = 0;
    return true;
}

int SortingModifier::Follow(bool (SortingModifier::*step)(std::vector<const SortingModifier*>&, int&)) {
    std::vector<const SortingModifier*> visited;
    int value = 0;
    if ((this->*step)(visited, value)) return value;
    ReportCycle();
    return 0;
}

int SortingModifier::GetModifiedSortingLayerId() { return Follow(&SortingModifier::LayerIdAlong); }
int SortingModifier::GetSourceAbsoluteSortingOrder() { return Follow(&SortingModifier::OrderAlong); }

void SortingModifier::ApplySortingChanges() {
    if (!copySortingLayerFromSource && !modifySortingOrder) return;
    // Start from the target's own order, so that no earlier application leaks into the computation.
    if (targetCanvas) targetCanvas->SetSortingOrder(_cachedInitialSortingOrder);
    if (targetRenderer) targetRenderer->SetSortingOrder(_cachedInitialSortingOrder);
    std::vector<const SortingModifier*> visited;
    int layerId = 0, base = 0;
    bool cycle = !LayerIdAlong(visited, layerId);
    // This modifier is already in the list from the first walk; without clearing, the second would
    // report a cycle at once.
    visited.clear();
    // OrderAlong stands on the left so that it runs even if the first walk found a cycle.
    cycle = !OrderAlong(visited, base) || cycle;
    int order = base + sortingOrderModifier;
    if (cycle) {
        ReportCycle();
        // Drops the offset too, so the members of a cycle all end at the same order.
        layerId = 0;
        order = 0;
    }
    if (targetCanvas) {
        // A nested canvas uses its own layer and order only while it overrides sorting.
        targetCanvas->SetOverrideSorting(true);
        targetCanvas->SetSortingLayerID(layerId);
        targetCanvas->SetSortingOrder(order);
        if (targetRenderer) {
            targetRenderer->SetSortingLayerID(layerId);
            targetRenderer->SetSortingOrder(order);
        }
    } else if (targetRenderer) {
        targetRenderer->SetSortingLayerID(layerId);
        targetRenderer->SetSortingOrder(order);
    } else {
        // Nothing was written, so listeners aren't told of a change.
        return;
    }
    // Raised last, because listeners may read the target as their source and need its final order.
    onSortingOrderChanged.Raise(this);
}

} // namespace SharedSDK::Scripts::UI
