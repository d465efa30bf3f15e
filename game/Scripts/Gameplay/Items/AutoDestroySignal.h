#pragma once
// Destroys its own scene object when an animation event calls it.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class AutoDestroySignal : public engine::Component {
public:
    // The animation event.
    void AutoDestroy();
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::AutoDestroySignal, "Tessary.Scripts.Items.AutoDestroySignal")
