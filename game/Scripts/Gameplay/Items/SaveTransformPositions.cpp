/*
 * Records each direct child's local position in Awake and writes it back in OnEnable, skipping
 * children that have been destroyed since.
 */
#include "game/Scripts/Gameplay/Items/SaveTransformPositions.h"

#include "engine/Transform.h"

namespace Tessary::Scripts::Items {

void SaveTransformPositions::Awake() {
    _saved.clear();
    for (engine::Transform* child : transform()->children()) _saved.emplace_back(child, child->localPosition());
}

void SaveTransformPositions::OnEnable() {
    for (auto& [child, position] : _saved)
        if (child) child->SetLocalPosition(position);
}

} // namespace Tessary::Scripts::Items
