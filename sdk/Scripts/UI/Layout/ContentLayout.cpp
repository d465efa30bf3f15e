/*
 * Sizes the object's own rectangle when the layout system calls the two SetLayout methods, which
 * both end in Fit. The other callbacks set no size themselves and only ask for a new layout pass.
 */
#include "sdk/Scripts/UI/Layout/ContentLayout.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace VantorSDK::Scripts::UI {

void ScrollViewContentFitter::Fit(int axis, ConstraintType constraint) {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    // An axis with None is left before the tracker claims it, so its size can still be set by
    // hand.
    if (!rect || constraint == ConstraintType::None) return;
    _tracker.Add(this, rect, axis == 0 ? engine::DrivenTransformProperties::SizeDeltaX : engine::DrivenTransformProperties::SizeDeltaY);
    const float size = constraint == ConstraintType::Min ? engine::LayoutUtility::GetMinSize(rect, axis)
                                                         : engine::LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0, size);
}

void ScrollViewContentFitter::Rebuild() {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void ScrollViewContentFitter::OnRectTransformDimensionsChange() {
    if (horizontalConstraint != ConstraintType::None || verticalConstraint != ConstraintType::None) Rebuild();
}

void ScrollViewContentFitter::OnEnable() { Rebuild(); }

void ScrollViewContentFitter::OnDisable() {
    // Gives up the driven size first, so that the rebuild no longer finds it controlled from here.
    _tracker.Clear();
    Rebuild();
}

} // namespace VantorSDK::Scripts::UI
