/*
 * Sets a child's local offset every frame from the direction its parent points in.
 */
#include "game/Scripts/Gameplay/Items/RocketPositionAdjust.h"

namespace Tessary::Scripts::Items {

void RocketPositionAdjust::Update() {
    if (!visual && transform()->childCount() > 0) visual = transform()->GetChild(0);
    if (!visual) return;
    // The dot of two unit vectors is 1 only when they agree, so even a slight tilt gives the zero
    // offset.
    const bool right = engine::Vector3::Dot(transform()->right(), engine::Vector3::right()) == 1.0f;
    visual->SetLocalPosition(right ? engine::Vector3(kOffsetX, 0, 0) : engine::Vector3::zero());
}

} // namespace Tessary::Scripts::Items
