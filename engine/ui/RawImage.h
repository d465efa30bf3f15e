#pragma once
// A UI image that draws a texture (or the part of it the UV rectangle selects; a UV rectangle beyond
// 0..1 repeats the texture as its wrap mode says).
#include "engine/rendering/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    Texture* texture() const { return _texture.Get(); }
    void SetTexture(Texture* texture);
    Rect uvRect() const { return _uvRect; }
    void SetUvRect(Rect rect);

private:
    Ref<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace engine
