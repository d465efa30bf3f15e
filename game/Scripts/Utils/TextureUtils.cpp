/*
 * Blends two images and turns one by a quarter, leaving the inputs untouched and returning new
 * arrays. CheckShape runs before a pixel is indexed, directly in the blend and inside Turn for the
 * rotations, so a wrong count raises rt::ArgumentException instead of reading out of bounds. The
 * three rotation entry points differ only in direction and in how they wrap the pixels; Turn does
 * the work for them.
 */
#include "game/Scripts/Utils/TextureUtils.h"

#include "runtime/Exceptions.h"

namespace Tessary::Scripts::Utils {

namespace {
void CheckShape(const TextureUtils::Pixels& texture, const char* name) {
    // The signs are tested first because a negative int cast to size_t wraps: -2 by -3 would
    // multiply out to 6 and accept six pixels. A 0 by 0 image with no pixels passes.
    if (texture.width < 0 || texture.height < 0 ||
        texture.pixels.size() != static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height))
        throw rt::ArgumentException("The pixel count does not match the texture's size.", name);
}

TextureUtils::Pixels Turn(const TextureUtils::Pixels& texture, bool clockwise) {
    CheckShape(texture, "texture");
    const int w = texture.width, h = texture.height;
    TextureUtils::Pixels turned{h, w, std::vector<engine::Color>(texture.pixels.size())};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Clockwise, the left column becomes the top row (origin bottom left, y up).
            const int nx = clockwise ? y : h - 1 - y;
            const int ny = clockwise ? w - 1 - x : x;
            // The turned image is h wide, so its row stride is h and not w. With w 2 and h 3,
            // clockwise, x 0 and y 2 give nx 2 and ny 1: source index 4 goes to index 5.
            turned.pixels[static_cast<size_t>(nx + ny * h)] = texture.pixels[static_cast<size_t>(x + y * w)];
        }
    }
    return turned;
}
} // namespace

TextureUtils::Pixels TextureUtils::AlphaBlend(const Pixels& aBottom, const Pixels& aTop) {
    CheckShape(aBottom, "aBottom");
    CheckShape(aTop, "aTop");
    if (aBottom.width != aTop.width || aBottom.height != aTop.height)
        throw rt::ArgumentException("The two textures must have the same width and height.", "aTop");
    Pixels result{aBottom.width, aBottom.height, std::vector<engine::Color>(aBottom.pixels.size())};
    for (size_t i = 0; i < result.pixels.size(); ++i) {
        const engine::Color& b = aBottom.pixels[i];
        const engine::Color& t = aTop.pixels[i];
        const float a = t.a + b.a * (1 - t.a);
        engine::Color out{0, 0, 0, a};
        // Colours are stored unmultiplied, so the weighted sum is divided by the result's alpha: a
        // top of alpha 0.2 over a clear bottom keeps its full colour. At alpha 0 that would be 0 /
        // 0, so the pixel stays clear black.
        if (a > 0) {
            out.r = (t.r * t.a + b.r * b.a * (1 - t.a)) / a;
            out.g = (t.g * t.a + b.g * b.a * (1 - t.a)) / a;
            out.b = (t.b * t.a + b.b * b.a * (1 - t.a)) / a;
        }
        result.pixels[i] = out;
    }
    return result;
}

TextureUtils::Pixels TextureUtils::rotateTexture(const Pixels& texture) { return Turn(texture, true); }

TextureUtils::Pixels TextureUtils::rotateTexture(const Pixels& texture, bool clockwise) { return Turn(texture, clockwise); }

std::vector<engine::Color> TextureUtils::rotateTextureGrid(const std::vector<engine::Color>& tex, int wid, int hi) {
    // Checked before Turn so that the exception names the caller's argument, tex.
    if (wid < 0 || hi < 0 || tex.size() != static_cast<size_t>(wid) * static_cast<size_t>(hi))
        throw rt::ArgumentException("The grid does not hold wid × hi colours.", "tex");
    return Turn(Pixels{wid, hi, tex}, true).pixels;
}

} // namespace Tessary::Scripts::Utils
