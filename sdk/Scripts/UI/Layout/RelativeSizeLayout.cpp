/*
 * Works out sizes during the layout pass, from the parent's size in one component and from the
 * overlap of a proxy and a viewport in the other. The SetLayout methods first register the
 * properties they drive with the tracker and then write them. Changes of size, scrolling and
 * enabling write nothing to the rectangle; they mark it for a rebuild, which leads back to the
 * SetLayout methods.
 */
#include "sdk/Scripts/UI/Layout/RelativeSizeLayout.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

namespace VantorSDK::Scripts::UI {

using engine::DrivenTransformProperties;
using engine::RectTransform;
using engine::Vector2;

namespace {
RectTransform* Own(engine::Component* component) { return dynamic_cast<RectTransform*>(component->transform()); }

// Places rect `inset` from the parent's lower (0) or upper (1) edge on the axis, `size` long.
void InsetFromEdge(RectTransform* rect, int axis, int edge, float inset, float size) {
    // Whole vectors are read, changed on one axis and written back, so that the other axis keeps
    // its values.
    Vector2 anchorMin = rect->anchorMin(), anchorMax = rect->anchorMax(), position = rect->anchoredPosition(),
            sizeDelta = rect->sizeDelta();
    const float pivot = axis == 0 ? rect->pivot().x : rect->pivot().y;
    // The anchored position is measured from the anchor to the pivot, so the part of the size
    // between edge and pivot is added to the inset. With size 700 and pivot 0.5, an inset of 100
    // from the lower edge gives 100 + 350 = 450, and one of 200 from the upper edge gives -200 -
    // 350 = -550.
    const float at = edge == 0 ? inset + size * pivot : -inset - size * (1 - pivot);
    (axis == 0 ? anchorMin.x : anchorMin.y) = static_cast<float>(edge);
    (axis == 0 ? anchorMax.x : anchorMax.y) = static_cast<float>(edge);
    (axis == 0 ? position.x : position.y) = at;
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size;
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta(sizeDelta);
    rect->SetAnchoredPosition(position);
}
} // namespace

// --- relative to the parent ------------------------------------------------------------------------------

RectTransform* MaintainRelativeSizeToParentConstraint::Parent() {
    // The cast also gives null for an object without a parent, so a root logs the same error as
    // one under a plain transform. The callers then leave the rectangle as it is.
    auto* parent = dynamic_cast<RectTransform*>(transform()->parent());
    if (!parent) engine::Console::LogError("cannot maintain relative size to parent if parent is not a RectTransform");
    return parent;
}

void MaintainRelativeSizeToParentConstraint::SetLayoutHorizontal() {
    auto* rect = Own(this);
    auto* parent = Parent();
    if (!rect || !parent) return;
    _tracker.Add(this, rect, DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMaxX |
                                 DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::SizeDeltaX);
    const float w = parent->rect().width;
    // Fractions that add up to more than 1 would give a negative size, so it stops at 0.
    const float size = std::max(w - w * relativeLeft - w * relativeRight, 0.0f);
    InsetFromEdge(rect, 0, 0, w * relativeLeft, size);
    // The later call decides the anchors, so the element ends up tied to the right edge. As long
    // as the size was not cut to 0, both calls place it alike: at width 1000 with fractions 0.1
    // and 0.2, the left edge lies at 100 either way.
    InsetFromEdge(rect, 0, 1, w * relativeRight, size);
}

void MaintainRelativeSizeToParentConstraint::SetLayoutVertical() {
    auto* rect = Own(this);
    auto* parent = Parent();
    if (!rect || !parent) return;
    _tracker.Add(this, rect, DrivenTransformProperties::AnchorMinY | DrivenTransformProperties::AnchorMaxY |
                                 DrivenTransformProperties::AnchoredPositionY | DrivenTransformProperties::SizeDeltaY);
    const float h = parent->rect().height;
    const float size = std::max(h - h * relativeTop - h * relativeBottom, 0.0f);
    // On this axis edge 1 is the top. The bottom inset comes second, so the element ends up
    // anchored to the parent's lower edge.
    InsetFromEdge(rect, 1, 1, h * relativeTop, size);
    InsetFromEdge(rect, 1, 0, h * relativeBottom, size);
}

void MaintainRelativeSizeToParentConstraint::OnRectTransformDimensionsChange() {
    // Without a parent there is nothing to measure, and a rebuild would only log the error from
    // Parent.
    if (isActiveAndEnabled() && transform()->parent()) engine::LayoutRebuilder::MarkLayoutForRebuild(Own(this));
}

void MaintainRelativeSizeToParentConstraint::OnEnable() { engine::LayoutRebuilder::MarkLayoutForRebuild(Own(this)); }

void MaintainRelativeSizeToParentConstraint::OnDisable() {
    _tracker.Clear();
    engine::LayoutRebuilder::MarkLayoutForRebuild(Own(this));
}

// --- the visible part of a proxy ---------------------------------------------------------------------------

engine::Rect MatchVisibleSizeInScrollView::VisibleRect() const {
    if (!proxyElement || !scrollRectContainingProxy) return {};
    RectTransform* viewport = scrollRectContainingProxy->viewport();
    // The proxy and the viewport have different parents, so their corners are compared in world
    // space. Taking only corners 0 and 2 relies on neither being rotated.
    const auto proxyCorners = proxyElement->GetWorldCorners();
    const auto viewCorners = viewport->GetWorldCorners();
    // Corners run bottom-left, top-left, top-right, bottom-right.
    const float xMin = std::max(proxyCorners[0].x, viewCorners[0].x), yMin = std::max(proxyCorners[0].y, viewCorners[0].y);
    const float xMax = std::min(proxyCorners[2].x, viewCorners[2].x), yMax = std::min(proxyCorners[2].y, viewCorners[2].y);
    // Touching edges count as no overlap. A proxy out of sight on one axis gives an empty result
    // for both, so its width is 0 even when it has only scrolled out vertically.
    if (xMax <= xMin || yMax <= yMin) return {};
    // Back in the proxy's own space the overlap can be set against its rect(), whatever scale lies
    // between it and the world.
    const auto low = proxyElement->InverseTransformPoint({xMin, yMin, 0});
    const auto high = proxyElement->InverseTransformPoint({xMax, yMax, 0});
    return engine::Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

void MatchVisibleSizeInScrollView::Match(int axis) {
    auto* rect = Own(this);
    const bool horizontal = axis == 0;
    // An axis that is not matched keeps its size, is not claimed by the tracker and raises no
    // proportion event.
    if (!(horizontal ? matchHorizontal : matchVertical) || !proxyElement || !scrollRectContainingProxy || !rect) return;
    _tracker.Add(this, rect, horizontal ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    const engine::Rect visibleRect = VisibleRect();
    const float visible = horizontal ? visibleRect.width : visibleRect.height;
    const float whole = horizontal ? proxyElement->rect().width : proxyElement->rect().height;
    // A proxy without size gives 0 instead of a division by zero.
    const float proportion = whole > 0 ? std::clamp(visible / whole, 0.0f, 1.0f) : 0.0f;
    // The minimum applies before the addition and the maximum after it, so the maximum has the
    // last word: 30 visible with minimum 50 and 10 additional gives 60, which a maximum of 55 cuts
    // to 55.
    float size = std::max(visible, horizontal ? minWidth : minHeight) + (horizontal ? additionalWidth : additionalHeight);
    if (horizontal ? limitMaxWidth : limitMaxHeight) size = std::min(size, horizontal ? maxWidth : maxHeight);
    rect->SetSizeWithCurrentAnchors(horizontal, size);
    (horizontal ? horizontalProportionChanged : verticalProportionChanged).Raise(proportion);
}

void MatchVisibleSizeInScrollView::MarkForRebuild() {
    if (auto* rect = Own(this)) engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void MatchVisibleSizeInScrollView::OnRectTransformDimensionsChange() { MarkForRebuild(); }

void MatchVisibleSizeInScrollView::OnScrolled(engine::Vector2) { MarkForRebuild(); }

void MatchVisibleSizeInScrollView::OnEnable() {
    if (scrollRectContainingProxy)
        scrollRectContainingProxy->onValueChanged +=
            rt::Delegate<engine::Vector2>::Member<&MatchVisibleSizeInScrollView::OnScrolled>(this);
    if (syncProxyActiveState && proxyElement) proxyElement->gameObject()->SetActive(true);
    MarkForRebuild();
}

void MatchVisibleSizeInScrollView::OnDisable() {
    // Takes back the handler that OnEnable added, so that scrolling no longer calls a disabled
    // component. This needs the same scroll view as in OnEnable, so the reference must not be
    // exchanged while the component is enabled.
    if (scrollRectContainingProxy)
        scrollRectContainingProxy->onValueChanged -=
            rt::Delegate<engine::Vector2>::Member<&MatchVisibleSizeInScrollView::OnScrolled>(this);
    if (syncProxyActiveState && proxyElement) proxyElement->gameObject()->SetActive(false);
    _tracker.Clear();
}

} // namespace VantorSDK::Scripts::UI
