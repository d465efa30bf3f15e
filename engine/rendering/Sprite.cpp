/*
 * Makes sprites, either cut from a texture or as a bare size without one. Both ways check their
 * input before creating the object in the current engine's registry, so refused input leaves no
 * half-made sprite behind.
 */
#include "engine/rendering/Sprite.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "runtime/Exceptions.h"

namespace engine {

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) throw rt::ArgumentNullException("texture");
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(pixelsPerUnit > 0)) throw rt::ArgumentException("pixelsPerUnit must be positive.", "pixelsPerUnit");
    // Touching the edge is allowed: x 1 with width 1 fits a texture 2 wide.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > texture->width() ||
        rect.yMax() > texture->height())
        throw rt::ArgumentException("The sprite's rectangle must lie inside its texture.", "rect");
    auto* sprite = Engine::Current().objects(detail::Key()).Create<Sprite>(texture, rect, pivot, pixelsPerUnit);
    sprite->SetName(texture->name());
    return sprite;
}

Sprite* Sprite::Create(std::string name, Vector2 size, Vector2 pivot, float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) throw rt::ArgumentException("pixelsPerUnit must be positive.", "pixelsPerUnit");
    auto* sprite = Engine::Current().objects(detail::Key()).Create<Sprite>(nullptr, Rect(0, 0, size.x, size.y), pivot, pixelsPerUnit);
    sprite->SetName(std::move(name));
    return sprite;
}

} // namespace engine
