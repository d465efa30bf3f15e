#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"

#include "engine/Transform.h"

namespace Tessary::Scripts::Items {

bool Rocket::IsHorrizontal() const {
    return engine::Vector3::Dot(transform()->right(), engine::Vector3::right()) == 1.0f;
}

void Rocket::SetHorizontal(bool horizontal) {
    Rotate(engine::Quaternion::Euler({0, 0, horizontal ? 0.0f : -90.0f}));
}

} // namespace Tessary::Scripts::Items
