#pragma once
// Rides on a moving rocket and runs its head's hit test along its own movement: each frame a line cast
// from where it stood in the last frame to where it stands, every hit with an Item among its parents
// handed to the head's CheckItem; then the segment starts anew where it stands, so each frame tests only
// that frame's way.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics2d/LayerMask.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Effects {

class RocketTrigger;

class RocketFix : public engine::Component {
public:
    engine::Ref<RocketTrigger> rocketTrigger;
    int itemLayerMask = engine::LayerMask::DefaultRaycastLayers;
    engine::Vector2 lastPosition;

    // lastPosition = here; logs "Rocket Fix: " with it.
    void OnEnable() override;
    void Update() override;
};

} // namespace Tessary::Scripts::Effects

RT_TYPE_NAME(Tessary::Scripts::Effects::RocketFix, "Tessary.Scripts.Effects.RocketFix")
