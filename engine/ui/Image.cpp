/*
 * Stores sprite and fill changes, asking for a redraw only when the value differs, and converts
 * sprite pixels to canvas units for layout.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"

namespace engine {

void Image::SetSprite(Sprite* sprite) {
    if (_sprite.Get() == sprite) return;
    _sprite = sprite;
    SetAllDirty();
}

void Image::SetFillAmount(float amount) {
    float clamped = Mathf::Clamp01(amount);
    if (clamped == _fillAmount) return;
    _fillAmount = clamped;
    SetVerticesDirty();
}

float Image::pixelsPerUnit() const {
    Sprite* s = overrideSprite();
    float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
    Canvas* c = canvas();
    float reference = c ? c->referencePixelsPerUnit : 100.0f;
    // A sprite with 200 pixels per unit against a canvas reference of 100 gives 2, so 400 pixels
    // become 200 units. A ratio or multiplier not above zero counts as 1.
    float ppu = spritePpu / reference;
    return (ppu > 0 ? ppu : 1.0f) * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
}

float Image::preferredWidth() const {
    Sprite* s = overrideSprite();
    return s ? s->rect().width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    Sprite* s = overrideSprite();
    return s ? s->rect().height / pixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
    auto* rect = rectTransform();
    if (!rect || !overrideSprite()) return;
    // With both anchors together, the size delta is the rectangle's whole size.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta({preferredWidth(), preferredHeight()});
}

} // namespace engine
