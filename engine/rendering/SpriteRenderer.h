#pragma once
// Draws a sprite tinted by a colour, optionally mirrored.
#include "engine/Color.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    Sprite* sprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    // The drawn size in local units when the sprite is drawn stretched (sliced or tiled): the sprite's
    // own size until a size is set, zero without a sprite.
    Vector2 size() const;
    void SetSize(Vector2 size) { _size = size; _sizeSet = true; }
    // The sprite's world rectangle (centre and size) through the transform's position and scale; an
    // empty rectangle at the position without a sprite.
    Rect worldRect() const;

private:
    Ref<Sprite> _sprite;
    Color _color = Color::white();
    bool _flipX = false, _flipY = false;
    Vector2 _size;
    bool _sizeSet = false;
};

} // namespace engine
