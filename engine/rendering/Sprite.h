#pragma once
// A sprite: a rectangle of a texture (in pixels) with a pivot and a pixels-per-unit scale. The texture
// may be absent: such a sprite is a named stand-in for artwork the headless build never draws.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/rendering/Texture2D.h"

#include <string>

namespace engine {

class Sprite final : public Object {
public:
    // pivot is a fraction of the rectangle (0.5, 0.5 is the centre). Raises ArgumentException when the
    // rectangle does not lie inside the texture or pixelsPerUnit is not positive.
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // A sprite without texture of the given pixel size.
    static Sprite* Create(std::string name, Vector2 size, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    Texture2D* texture() const { return _texture.Get(); }
    Rect rect() const { return _rect; }
    Rect textureRect() const { return _rect; }
    // The pivot in pixels from the rectangle's bottom left.
    Vector2 pivot() const { return {_pivot.x * _rect.width, _pivot.y * _rect.height}; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    // The size in world units.
    Vector2 size() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }

private:
    friend class ObjectRegistry;
    Sprite(Texture2D* texture, Rect rect, Vector2 pivot, float ppu)
        : _texture(texture), _rect(rect), _pivot(pivot), _pixelsPerUnit(ppu) {}
    Ref<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
};

} // namespace engine
