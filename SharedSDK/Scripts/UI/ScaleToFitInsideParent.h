#pragma once
// Scales a UI element uniformly so that its preferred size fits inside its parent's rectangle, centred.
// It drives the element's anchors, pivot, anchored position and scale while enabled, and takes part in
// the layout pass as a controller whose own steps do nothing.
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::UI {

class ScaleToFitInsideParent : public engine::Component,
                               public engine::ILayoutSelfController,
                               public engine::IRectTransformDimensionsListener {
public:
    float minScale = 0;
    float maxScale = 1000;

    // Fits again at once.
    void SetDirty();
    // The size delta that gives the element `size` along axis 0 (x) or 1 (y); any other axis:
    // IndexOutOfRangeException "Invalid Vector2 index!".
    float GetSizeDeltaToProduceSize(float size, int axis);

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::RectTransform* Rect();
    bool IsUsable();
    void Fit();

    engine::Ref<engine::RectTransform> _rect;
    engine::DrivenRectTransformTracker _tracker;
    bool _hasParent = false;
    bool _fitting = false;
};

} // namespace SharedSDK::Scripts::UI

RT_TYPE_NAME(SharedSDK::Scripts::UI::ScaleToFitInsideParent, "SharedSDK.Scripts.UI.ScaleToFitInsideParent")
