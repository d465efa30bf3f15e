/*
 * Draws a block colour at random, drawing again while the colour is excluded.
 */
#include "game/Scripts/Gameplay/Items/ColorGenerator.h"

#include "engine/Random.h"

#include <algorithm>

namespace Tessary::Scripts::Items {

int ColorGenerator::GenColor(int minColors, int maxColors, const std::vector<int>& exceptColors) {
    if (maxColors <= minColors) return minColors;
    int color = engine::Random::Range(minColors, maxColors);
    // For 0 to 6, four exclusions are honoured (4 is below 5) and five are not, so the loop has a
    // colour left to find.
    const bool excluding = static_cast<int>(exceptColors.size()) < maxColors - minColors - 1;
    while (excluding && std::find(exceptColors.begin(), exceptColors.end(), color) != exceptColors.end())
        color = engine::Random::Range(minColors, maxColors);
    return color;
}

} // namespace Tessary::Scripts::Items
