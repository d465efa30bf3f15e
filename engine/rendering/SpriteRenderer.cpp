/*
 * Works out how large a sprite renderer's sprite is, locally and in the world.
 */
#include "engine/rendering/SpriteRenderer.h"

#include "engine/Transform.h"

#include <cmath>

namespace engine {

Vector2 SpriteRenderer::size() const {
    if (_sizeSet) return _size;
    Sprite* s = sprite();
    return s ? s->size() : Vector2::zero();
}

Rect SpriteRenderer::worldRect() const {
    Vector3 p = transform()->position();
    Sprite* s = sprite();
    if (!s) return Rect(p.x, p.y, 0, 0);
    Vector3 scale = transform()->lossyScale();
    Vector2 size = s->size();
    Vector2 pivot = {s->pivot().x / s->pixelsPerUnit(), s->pivot().y / s->pixelsPerUnit()};
    // With pivot 0.5, a width of 1 unit and a scale of -2, the rectangle is 2 wide and starts 1
    // left of the position; fabs keeps a mirrored sprite from giving a negative size.
    float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    return Rect(p.x - pivot.x * std::fabs(scale.x), p.y - pivot.y * std::fabs(scale.y), w, h);
}

} // namespace engine
