/*
 * Stores the texture and UV rectangle, marking the material or the vertices dirty on a real
 * change.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::SetTexture(Texture* texture) {
    if (_texture.Get() == texture) return;
    _texture = texture;
    SetMaterialDirty();
}

void RawImage::SetUvRect(Rect rect) {
    if (rect == _uvRect) return;
    _uvRect = rect;
    SetVerticesDirty();
}

} // namespace engine
