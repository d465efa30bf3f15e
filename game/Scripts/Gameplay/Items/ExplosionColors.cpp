/*
 * Picks the tint for a block colour and sets it as the particle system's start colour.
 */
#include "game/Scripts/Gameplay/Items/ExplosionColors.h"

#include "game/Scripts/Gameplay/Items/Item.h"

namespace Tessary::Scripts::Items {

void ExplosionColors::Awake() {
    if (!ps) ps = GetComponent<engine::ParticleSystem>();
}

engine::Color ExplosionColors::ColorFor(int color) const {
    // Tested first: kJellyColor is negative, so the range check below would turn it into
    // defaultColor.
    if (color == Item::kJellyColor) return jellyColor;
    if (color < 0 || color >= static_cast<int>(colors.size())) return defaultColor;
    return colors[static_cast<size_t>(color)];
}

void ExplosionColors::SetColor(int color) {
    if (auto* system = ps.Get()) system->main.startColor = ColorFor(color);
}

} // namespace Tessary::Scripts::Items
