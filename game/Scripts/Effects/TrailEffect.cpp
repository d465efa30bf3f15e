/*
 * Flies a trail to its target and reports the arrival. StartAnim builds one curve per axis and
 * starts two things that run side by side: FixedUpdate moves the object along the curves, while
 * the Fly coroutine waits out the flight time, stops the movement, spawns the explosion and calls
 * back. The target must be set before StartAnim, which reads its position once; later movement of
 * the target isn't followed.
 */
#include "game/Scripts/Effects/TrailEffect.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/YieldInstruction.h"
#include "game/Scripts/Gameplay/Items/Item.h"

#include <algorithm>

namespace Tessary::Scripts::Effects {

namespace {
engine::AnimationCurve Bent(float from, float to) {
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, from, TrailEffect::kFlightSeconds, to);
    const float middle = TrailEffect::kFlightSeconds / 2;
    // From 0 to 4 the straight value at 0.25 s is 2, so the middle key lies between -0.5 and 4.5.
    curve.AddKey(middle, curve.Evaluate(middle) + engine::Random::Range(-TrailEffect::kBend, TrailEffect::kBend));
    return curve;
}
} // namespace

void TrailEffect::StartAnim(std::function<void(Items::Item*)> callback) {
    const engine::Vector3 from = transform()->localPosition();
    // A target gone already: the trail flies nowhere and still arrives.
    const engine::Vector3 to = target ? target->transform()->position() : from;
    _curveX = Bent(from.x, to.x);
    _curveY = Bent(from.y, to.y);
    _elapsed = 0;
    _flying = true;
    StartCoroutine(Fly(std::move(callback)));
}

void TrailEffect::FixedUpdate() {
    if (!_flying) return;
    // Capped at the flight time, so the curves aren't evaluated past their last key.
    _elapsed = std::min(_elapsed + engine::Time::fixedDeltaTime(), kFlightSeconds);
    transform()->SetLocalPosition({_curveX.Evaluate(_elapsed), _curveY.Evaluate(_elapsed), 0});
}

engine::Routine TrailEffect::Fly(std::function<void(Items::Item*)> callback) {
    co_yield engine::WaitForSeconds(kFlightSeconds);
    _flying = false;
    if (explosion)
        if (engine::GameObject* burst = engine::Object::Instantiate(explosion))
            burst->transform()->SetPosition(transform()->position());
    if (callback) callback(target.Get());
    engine::Object::Destroy(gameObject(), kRemoveAfterSeconds);
}

} // namespace Tessary::Scripts::Effects
