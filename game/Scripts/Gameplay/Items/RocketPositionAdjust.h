#pragma once
// On a rocket: keeps its visual at (-0.121, 0, 0) while the rocket points exactly right, at zero
// otherwise.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class RocketPositionAdjust : public engine::Component {
public:
    static constexpr float kOffsetX = -0.121f;
    // The rocket's first child when not set.
    engine::Ref<engine::Transform> visual;

    void Update() override;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::RocketPositionAdjust, "Tessary.Scripts.Items.RocketPositionAdjust")
