#pragma once
// Gives its object's renderer and canvas a sorting layer (its own, or its parent fixer's) and optionally
// an order relative to the parent fixer's, once, then switches itself off. Kept for older screens: the
// sorting modifier of the shared foundation does this better, and the fixer says so when enabled.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::UI {

class SortingLayerFixer : public engine::Component {
public:
    bool baseOnParent = false;
    bool useParentSortingLayer = true;
    bool modifySortingOrder = false;
    int sortingOrderRelative = 0;
    engine::Ref<SortingLayerFixer> parent;
    std::string layerName;

    // The order this fixer gives (the parent's plus its own relative one when based on the parent).
    int AbsoluteSortingOrder() const;
    void Override(const std::string& newLayerName, bool childrenReapplyFixes);
    void Override(const std::string& newLayerName, int newSortingOrder);

    void OnEnable() override;
    void Update() override;

private:
    // The layer of the object's renderer or canvas, or "Default".
    std::string OwnLayer() const;
    void Apply();
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::SortingLayerFixer, "VantorSDK.Scripts.UI.SortingLayerFixer")
