#pragma once
// A UI image: a sprite drawn in its rectangle, whole, sliced, tiled or filled to a fraction. As a
// layout element its preferred size is the sprite's size in canvas units (0 without a sprite).
#include "engine/rendering/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Image : public Graphic, public PreferredSizeLayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    Sprite* sprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite);
    Sprite* overrideSprite() const { return _override ? _override.Get() : _sprite.Get(); }
    void SetOverrideSprite(Sprite* sprite) { _override = sprite; }
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    float pixelsPerUnitMultiplier = 1;
    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;

    // Sizes the rectangle to the sprite's preferred size.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    Ref<Sprite> _sprite, _override;
    float _fillAmount = 1;
};

} // namespace engine
