#include "engine/RectTransform.h"

namespace engine {

Vector2 RectTransform::AnchorReference() const {
    Rect parentRect;
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentRect = p->rect();
    Vector2 anchor{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                   _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return {parentRect.x + parentRect.width * anchor.x, parentRect.y + parentRect.height * anchor.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = localPosition();
    Vector2 reference = AnchorReference();
    return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector2 reference = AnchorReference();
    Vector3 local = localPosition();
    SetLocalPosition({reference.x + position.x, reference.y + position.y, local.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Vector2 anchored = anchoredPosition();
    _anchorMin = v;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Vector2 anchored = anchoredPosition();
    _anchorMax = v;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vector2 v) {
    Vector2 anchored = anchoredPosition();
    _pivot = v;
    SetAnchoredPosition(anchored);
}

Rect RectTransform::rect() const {
    Vector2 parentSize;
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentSize = p->rect().size();
    float width = parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    float height = parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return {-_pivot.x * width, -_pivot.y * height, width, height};
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Vector2 parentSize;
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentSize = p->rect().size();
    if (horizontal)
        _sizeDelta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        _sizeDelta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
}

} // namespace engine
