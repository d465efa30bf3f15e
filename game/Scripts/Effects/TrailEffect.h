#pragma once
// The trail that flies to a block before it turns into a bonus: 0.5 s along a curve from where it
// starts (its local position) to its target's world position, bent by a random middle key, moved at
// every physics step. On arrival it spawns its explosion where it stands and hands the callback the
// target (which may have left the board meanwhile: the caller checks it is still active), then removes
// itself 5 s later.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Prefab.h"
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
    // The middle key's value is the straight curve's there plus a random amount within ± this.
    static constexpr float kBend = 2.5f;
    static constexpr float kRemoveAfterSeconds = 5;

    engine::Ref<Items::Item> target;
    // Spawned on arrival.
    engine::Prefab explosion;

    void StartAnim(std::function<void(Items::Item*)> callback);
    // The flight's curves, made by StartAnim.
    const engine::AnimationCurve& curveX() const { return _curveX; }
    const engine::AnimationCurve& curveY() const { return _curveY; }

    void FixedUpdate() override;

private:
    engine::Routine Fly(std::function<void(Items::Item*)> callback);

    engine::AnimationCurve _curveX, _curveY;
    bool _flying = false;
    float _elapsed = 0;
};

} // namespace Tessary::Scripts::Effects

RT_TYPE_NAME(Tessary::Scripts::Effects::TrailEffect, "Tessary.Scripts.Effects.TrailEffect")
