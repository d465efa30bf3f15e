/*
 * Copies sorting from a source canvas to a canvas, a renderer or both, and then tells the
 * listeners. Start checks the references and applies twice, while SetSourceCanvas can apply again
 * later. Apply reads the source afresh each time, so repeated calls do not add up.
 */
#include "sdk/Scripts/UI/Layout/RelativeSortingOrder.h"

#include "engine/Console.h"
#include "engine/GameObject.h"

namespace VantorSDK::Scripts::UI {

void RelativeSortingOrder::Start() {
    engine::Console::LogError("RelativeSortingOrder is obsolete; use SortingModifier instead - " + gameObject()->name());
    if (!applyOnStart) return;
    if (!sourceCanvas) {
        engine::Console::LogError("No source canvas is set on " + gameObject()->name());
        return;
    }
    if (!targetCanvas && !targetRenderer) {
        engine::Console::LogError("No target is set");
        return;
    }
    // With only a renderer as target, targetCanvas is null and cannot equal the source, which is
    // known to be set here.
    if (sourceCanvas.Get() == targetCanvas.Get()) {
        engine::Console::LogError("Source and target canvas are the same");
        return;
    }
    Apply();
    // The second run picks up sorting that the source receives later in the same frame.
    StartCoroutine(ApplyAtEndOfFrame(engine::Ref<RelativeSortingOrder>(this)));
}

engine::Routine RelativeSortingOrder::ApplyAtEndOfFrame(engine::Ref<RelativeSortingOrder> self) {
    co_yield engine::WaitForEndOfFrame();
    self->Apply();
}

void RelativeSortingOrder::SetSourceCanvas(engine::Canvas* canvas, bool applyImmediately) {
    sourceCanvas = engine::Ref<engine::Canvas>(canvas);
    if (!applyImmediately) return;
    if (!sourceCanvas) {
        engine::Console::LogError("Source canvas was set to null or is dead; cannot apply");
        return;
    }
    Apply();
}

void RelativeSortingOrder::Apply() {
    if (!sourceCanvas) return;
    engine::Canvas* root = sourceCanvas->rootCanvas();
    // Only the layer comes from the root canvas; the order is the source's own.
    const int layer = (root ? root : sourceCanvas.Get())->sortingLayerID();
    const int order = sourceCanvas->sortingOrder() + relativeOrder;
    if (targetCanvas) {
        // Lets a nested canvas use its own layer and order instead of those of its parent canvas.
        targetCanvas->SetOverrideSorting(true);
        targetCanvas->SetSortingLayerID(layer);
        targetCanvas->SetSortingOrder(order);
    }
    if (targetRenderer) {
        targetRenderer->SetSortingLayerID(layer);
        targetRenderer->SetSortingOrder(order);
    }
    onSortingOrderChanged.Raise(this);
}

} // namespace VantorSDK::Scripts::UI
