#pragma once
// Colours from their interface text: "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" (hexadecimal, any case).
#include "engine/Color.h"

#include <string_view>

namespace engine {

class ColorUtility {
public:
    // False (and the colour left as it was) for any other text.
    static bool TryParseHtmlString(std::string_view text, Color& color);
};

} // namespace engine
