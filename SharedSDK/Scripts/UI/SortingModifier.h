#pragma once
// Draws a target canvas or renderer in front of (or behind) a source canvas, renderer or another
// modifier: the target gets the source's sorting layer and the source's order plus an offset. With
// reapplyIfAncestorSortingChanges it applies again whenever a modifier above it applies.
//
// A chain of source modifiers that leads back to itself is reported and sorts with order 0 (and the
// "Default" layer) instead of recursing.
#include "engine/Component.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/Canvas.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SharedSDK::Scripts::UI {

class SortingModifier : public engine::Component {
public:
    // Editor-set, in order.
    bool baseOnSource = true;
    std::string layerName;
    engine::Ref<engine::Canvas> sourceCanvas;
    engine::Ref<engine::Renderer> sourceRenderer;
    engine::Ref<SortingModifier> sourceModifier;
    engine::Ref<engine::Canvas> targetCanvas;
    engine::Ref<engine::Renderer> targetRenderer;
    bool copySortingLayerFromSource = true;
    bool modifySortingOrder = true;
    int32_t sortingOrderModifier = 0;
    rt::Event<SortingModifier*> onSortingOrderChanged;
    bool reapplyIfAncestorSortingChanges = false;

    // Inspector visibility conditions (no run-time role).
    bool SourceCanvasVisible() const { return baseOnSource && !sourceRenderer && !sourceModifier; }
    bool SourceRendererVisible() const { return baseOnSource && !sourceCanvas && !sourceModifier; }
    bool SourceSortingModifierVisible() const { return baseOnSource && !sourceCanvas && !sourceRenderer; }
    bool TargetCanvasVisible() const { return !targetRenderer; }
    bool TargetRendererVisible() const { return !targetCanvas; }
    bool LayerNameVisible() const { return !baseOnSource && modifySortingOrder; }

    // Sorts relative to a new source canvas. Null: ArgumentNullException "newSourceCanvas"; a modifier
    // with a source renderer or modifier: InvalidOperationException.
    void OverrideSourceCanvas(engine::Canvas* newSourceCanvas, bool copySortingLayer, int32_t relativeOrder,
                              bool applyImmediately);
    void OverrideSourceCanvas(engine::Canvas* newSourceCanvas, bool applyImmediately);
    void ApplySortingChanges();

    int GetModifiedSortingLayerId();
    int GetSourceAbsoluteSortingOrder();
    int32_t cachedInitialSortingOrder() const { return _cachedInitialSortingOrder; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    bool IsValidSetup() const;
    bool IsValidLayer(const std::string& name) const;
    void OnAncestorSortingChanged(SortingModifier* changed);
    void ListenToAncestors(bool listen);
    // The evaluations along the chain of source modifiers; false when the chain runs into a cycle.
    bool LayerIdAlong(std::vector<const SortingModifier*>& visited, int& layerId);
    bool OrderAlong(std::vector<const SortingModifier*>& visited, int& order);
    void ReportCycle() const;
    // Runs one of the evaluations from this modifier; a cycle is reported and gives 0.
    int Follow(bool (SortingModifier::*step)(std::vector<const SortingModifier*>&, int&));

    int32_t _cachedInitialSortingOrder = 0;
};

} // namespace SharedSDK::Scripts::UI

RT_TYPE_NAME(SharedSDK::Scripts::UI::SortingModifier, "SharedSDK.Scripts.UI.SortingModifier")
