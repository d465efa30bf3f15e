#pragma once
// Pixel helpers of the level editor's preview images, on plain pixel arrays: rows from the bottom left,
// width × height colours.
#include "engine/Color.h"

#include <vector>

namespace Tessary::Scripts::Utils {

class TextureUtils {
public:
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<engine::Color> pixels;
    };

    // The top image over the bottom one, pixel by pixel with the standard over operator. Raises
    // ArgumentException when the two differ in size (or a pixel count does not match its size).
    static Pixels AlphaBlend(const Pixels& aBottom, const Pixels& aTop);
    // A copy turned a quarter turn clockwise.
    static Pixels rotateTexture(const Pixels& texture);
    // A copy turned a quarter turn, clockwise or counter-clockwise.
    static Pixels rotateTexture(const Pixels& texture, bool clockwise);
    // A wid × hi grid turned a quarter turn clockwise (the result is hi wide and wid high). Raises
    // ArgumentException when the grid does not hold wid × hi colours.
    static std::vector<engine::Color> rotateTextureGrid(const std::vector<engine::Color>& tex, int wid, int hi);
};

} // namespace Tessary::Scripts::Utils
