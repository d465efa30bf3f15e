#pragma once
// Saves the local positions of its object's children when created and puts them back each time it is
// switched on, so that a reused pooled object starts from its first layout.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

#include <utility>
#include <vector>

namespace Tessary::Scripts::Items {

class SaveTransformPositions : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

private:
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Vector3>> _saved;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::SaveTransformPositions, "Tessary.Scripts.Items.SaveTransformPositions")
