// Moving pixels between the graphics side and textures: Texture2D::ReadPixels and Graphics::Blit.
#include "engine/Console.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/rendering/Texture2D.h"

#include <cmath>

namespace engine {

void Texture2D::ReadPixels(Rect source, int destX, int destY, bool) {
    CheckReadable("ReadPixels");
    const RenderTexture* target = RenderTexture::active();
    // The casts cut towards zero, so a source x of 1.9 starts at column 1.
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    const int sw = static_cast<int>(source.width), sh = static_cast<int>(source.height);
    const int tw = target ? target->width() : 0, th = target ? target->height() : 0;
    bool outside = false;
    for (int row = 0; row < sh; ++row) {
        for (int col = 0; col < sw; ++col) {
            int fromX = sx + col, fromY = sy + row, toX = destX + col, toY = destY + row;
            // Without a target every source position counts as inside, which is why tw and th may
            // be 0 then.
            bool inTarget = !target || (fromX >= 0 && fromY >= 0 && fromX < tw && fromY < th);
            if (!inTarget || toX < 0 || toY < 0 || toX >= _width || toY >= _height) {
                outside = true;
                continue;
            }
            // The screen keeps no pixels: nothing is drawn there.
            Color32 pixel = target ? target->pixels()[static_cast<size_t>(fromY) * tw + fromX] : Color32{0, 0, 0, 255};
            // Pixels skipped above keep their old value. The graphics copy is not touched, so an
            // Apply must follow for it to show the new ones.
            _cpu[static_cast<size_t>(toY) * _width + toX] = pixel;
        }
    }
    // Reported once after the loops, however many pixels were skipped.
    if (outside)
        Console::LogError("ReadPixels: the rectangle " + source.ToString() +
                          " reaches outside the render target or the texture; only the part inside was read.");
}

void Graphics::Blit(const Texture* source, RenderTexture* dest) {
    if (!dest || !source) return;
    const std::vector<Color32>* from = nullptr;
    if (auto* texture = dynamic_cast<const Texture2D*>(source)) from = &texture->gpuPixels();
    else if (auto* render = dynamic_cast<const RenderTexture*>(source)) from = &render->pixels();
    const int sw = source->width(), sh = source->height(), dw = dest->width(), dh = dest->height();
    // A separate buffer lets source and dest be the same render texture, as nothing in dest
    // changes until the end.
    std::vector<Color32> pixels(static_cast<size_t>(dw) * static_cast<size_t>(dh), Color32{0, 0, 0, 0});
    // The size check keeps the indices below in range; a texture never uploaded has no pixels and
    // fails it, which leaves the buffer transparent.
    bool hasPixels = from && from->size() == static_cast<size_t>(sw) * static_cast<size_t>(sh) && sw > 0 && sh > 0;
    if (hasPixels) {
        for (int y = 0; y < dh; ++y) {
            // Scaling 2 rows up to 4 maps rows 0, 1, 2, 3 to 0, 0, 1, 1. The wider type keeps y *
            // sh from overflowing int.
            int fy = static_cast<int>(static_cast<long long>(y) * sh / dh);
            for (int x = 0; x < dw; ++x) {
                int fx = static_cast<int>(static_cast<long long>(x) * sw / dw);
                pixels[static_cast<size_t>(y) * dw + x] = (*from)[static_cast<size_t>(fy) * sw + fx];
            }
        }
    }
    dest->SetPixels(std::move(pixels));
}

} // namespace engine
