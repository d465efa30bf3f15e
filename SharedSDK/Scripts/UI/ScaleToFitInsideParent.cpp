/*
 * Computes one uniform scale from the element's preferred size and its parent's rectangle.
 * Enabling, reparenting, a change of the element's own rectangle and SetDirty all lead to Fit. Fit
 * claims the driven properties through the tracker before it writes them, and _fitting stops the
 * callbacks those writes cause from starting it again. Disabling gives up the claim and asks for a
 * layout rebuild.
 */
#include "SharedSDK/Scripts/UI/ScaleToFitInsideParent.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "runtime/Exceptions.h"

#include <cmath>

namespace SharedSDK::Scripts::UI {

engine::RectTransform* ScaleToFitInsideParent::Rect() {
    if (!_rect) _rect = dynamic_cast<engine::RectTransform*>(transform());
    return _rect.Get();
}

bool ScaleToFitInsideParent::IsUsable() {
    // An object that is its own screen-space root canvas is sized by the screen, not by a parent.
    auto* canvas = GetComponent<engine::Canvas>();
    bool ownScreenCanvas = canvas && canvas->isRootCanvas() && canvas->renderMode() != engine::RenderMode::WorldSpace;
    return !(ownScreenCanvas && transform()->parent());
}

void ScaleToFitInsideParent::Start() {
    // Fit tests the same condition itself; switching off here also releases the driven properties
    // through OnDisable.
    if (!IsUsable()) SetEnabled(false);
}

void ScaleToFitInsideParent::OnEnable() {
    _hasParent = transform()->parent() != nullptr;
    Fit();
}

void ScaleToFitInsideParent::OnDisable() {
    _tracker.Clear();
    engine::LayoutRebuilder::MarkLayoutForRebuild(Rect());
}

void ScaleToFitInsideParent::OnTransformParentChanged() {
    _hasParent = transform()->parent() != nullptr;
    Fit();
}

void ScaleToFitInsideParent::OnRectTransformDimensionsChange() { Fit(); }

void ScaleToFitInsideParent::SetDirty() { Fit(); }

void ScaleToFitInsideParent::Fit() {
    engine::RectTransform* rect = Rect();
    if (!rect || !isActiveAndEnabled() || !IsUsable() || _fitting) return;
    // Setting the anchors below changes the rectangle, which reports back here.
    _fitting = true;
    _tracker.Clear();
    _tracker.Add(this, rect,
                 engine::DrivenTransformProperties::Anchors | engine::DrivenTransformProperties::Pivot |
                     engine::DrivenTransformProperties::AnchoredPosition | engine::DrivenTransformProperties::Scale);
    float w = engine::LayoutUtility::GetPreferredWidth(rect);
    float h = engine::LayoutUtility::GetPreferredHeight(rect);
    engine::Vector2 parentSize;
    if (auto* parent = dynamic_cast<engine::RectTransform*>(rect->parent())) parentSize = parent->rect().size();
    float s = parentSize.x / w;
    // The width ratio is tried first and gives way when the height would stick out. Parent 400x100
    // with preferred 200x100: scale 2 makes the height 200, so s becomes 100 / 100 = 1. With no
    // width the height decides, and with neither the scale is 0 before clamping.
    if (std::isnan(s) || w == 0 || parentSize.y < h * s) s = h > 0 ? parentSize.y / h : 0;
    if (std::isnan(s)) s = engine::Mathf::Epsilon;
    // The limits win over the fit: a minScale above the fitting scale lets the element overflow
    // its parent.
    s = engine::Mathf::Clamp(s, minScale, maxScale);
    rect->SetLocalScale({s, s, 1});
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    _fitting = false;
}

float ScaleToFitInsideParent::GetSizeDeltaToProduceSize(float size, int axis) {
    if (axis != 0 && axis != 1) throw rt::IndexOutOfRangeException("Invalid Vector2 index!");
    engine::RectTransform* rect = Rect();
    engine::Vector2 parentSize;
    if (auto* parent = dynamic_cast<engine::RectTransform*>(rect->parent())) parentSize = parent->rect().size();
    // Stretched anchors already supply their share of the parent: with a parent of 800 and anchors
    // 0 and 1, size 300 needs 300 - 800 = -500. Coinciding anchors give a spread of 0 and the size
    // itself.
    float spread = axis == 0 ? rect->anchorMax().x - rect->anchorMin().x : rect->anchorMax().y - rect->anchorMin().y;
    return size - (axis == 0 ? parentSize.x : parentSize.y) * spread;
}

} // namespace SharedSDK::Scripts::UI
