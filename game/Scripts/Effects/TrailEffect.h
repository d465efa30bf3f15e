#pragma once
// The trail that flies to a block before it turns into a bonus. Here the least its callers need: it
// flies straight to its target's position in 0.5 s, hands the callback the target (which may have left
// the board meanwhile: the caller checks) and removes itself. The curved flight and the explosion come
// with the bonus effects.
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

#include <functional>

namespace Tessary::Scripts::Items {
class Item;
}

namespace Tessary::Scripts::Effects {

class TrailEffect : public engine::Component {
public:
    static constexpr float kFlightSeconds = 0.5f;

    engine::Ref<Items::Item> target;

    void StartAnim(std::function<void(Items::Item*)> callback);

private:
    engine::Routine Fly(std::function<void(Items::Item*)> callback);
};

} // namespace Tessary::Scripts::Effects

RT_TYPE_NAME(Tessary::Scripts::Effects::TrailEffect, "Tessary.Scripts.Effects.TrailEffect")
