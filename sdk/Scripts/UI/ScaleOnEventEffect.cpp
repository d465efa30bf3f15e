/*
 * Each hit raises the local scale by a fixed step up to a cap, and LateUpdate lowers it again once
 * the delay since the last hit is over. Both go through Apply, which writes the scale, reports
 * when the object leaves or regains its base scale, and carries the same progress over to the
 * additional targets.
 */
#include "sdk/Scripts/UI/ScaleOnEventEffect.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "sdk/Scripts/UI/SoundEffects.h"

#include <algorithm>

namespace VantorSDK::Scripts::Effects {

using engine::Vector3;

namespace {
// The engine's vector equality: within 1e-5 in length.
bool Approximately(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

// How far value has come from base towards base * factor: 1.5 with base 1 and factor 2 gives 0.5.
// A zero span, from a factor of 1 or a base of 0, gives 0 instead of dividing by zero.
float Fraction(float value, float base, float factor) {
    const float span = base * factor - base;
    return span == 0 ? 0.0f : std::clamp((value - base) / span, 0.0f, 1.0f);
}
} // namespace

void ScaleOnEventEffect::Hit() {
    if (!gameObject()->activeInHierarchy()) return;
    // Without the limit, several hits in one frame add up.
    if (_hitThisFrame && limitOneHitPerFrame) return;
    _hitThisFrame = true;
    const float now = engine::Time::unscaledTime();
    _lastHitTime = now;
    const Vector3 max = baseScale * maxScaleFactor;
    Vector3 scale = transform()->localScale();
    // The step is added, not multiplied, and the cap cuts it short: with a maximum of 2, a hit of
    // 0.05 at 1.98 ends at 2.
    scale.x = std::min(scale.x + scaleFactorOnHit, max.x);
    scale.y = std::min(scale.y + scaleFactorOnHit, max.y);
    scale.z = std::min(scale.z + scaleFactorOnHit, max.z);
    Apply(scale);
    onHit.Raise();
    if (impactSounds.empty() || now - _lastAudioTime < minSoundDelay || !UI::SoundEffects::Instance()) return;
    auto& clip = impactSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(impactSounds.size())))];
    UI::SoundEffects::Instance()->PlaySound(clip.Get());
    _lastAudioTime = now;
}

void ScaleOnEventEffect::LateUpdate() {
    // Reading the flag also clears it for the next frame, and a frame with a hit never shrinks,
    // even with a delay of 0.
    const bool hit = std::exchange(_hitThisFrame, false);
    if (hit || engine::Time::unscaledTime() - _lastHitTime < decayDelay) return;
    const float shrink = scaleDecayPerSecond * engine::Time::unscaledDeltaTime();
    const Vector3 max = baseScale * maxScaleFactor;
    Vector3 scale = transform()->localScale();
    // std::clamp needs its lower bound first, and a factor below 1 puts the maximum under the
    // base, so the bounds are sorted.
    scale.x = std::clamp(scale.x - shrink, std::min(baseScale.x, max.x), std::max(baseScale.x, max.x));
    scale.y = std::clamp(scale.y - shrink, std::min(baseScale.y, max.y), std::max(baseScale.y, max.y));
    scale.z = std::clamp(scale.z - shrink, std::min(baseScale.z, max.z), std::max(baseScale.z, max.z));
    Apply(scale);
}

void ScaleOnEventEffect::Apply(Vector3 scale) {
    transform()->SetLocalScale(scale);
    const bool scaled = !Approximately(scale, baseScale);
    if (scaled != _isScaled) {
        _isScaled = scaled;
        onScaleStateChanged.Raise(scaled);
    }
    const Vector3 t{Fraction(scale.x, baseScale.x, maxScaleFactor), Fraction(scale.y, baseScale.y, maxScaleFactor),
                    Fraction(scale.z, baseScale.z, maxScaleFactor)};
    for (auto& extra : additionalTargets) {
        if (!extra.target) continue;
        // Progress is carried over per axis, not the scale itself: at 0.5 with factor 2, a target
        // with base 3 gets 4.5.
        const Vector3 base = extra.baseScale;
        extra.target->SetLocalScale({base.x + t.x * (base.x * maxScaleFactor - base.x),
                                     base.y + t.y * (base.y * maxScaleFactor - base.y),
                                     base.z + t.z * (base.z * maxScaleFactor - base.z)});
    }
}

void ScaleOnEventEffect::ResetScale() {
    // Apply runs while _isScaled still holds the old state, so listeners hear that the object is
    // back at its base.
    Apply(baseScale);
    _hitThisFrame = false;
    _isScaled = false;
    _lastHitTime = 0;
    _lastAudioTime = 0;
}

// LateUpdate doesn't run while disabled, so the scale is reset at once instead of staying
// enlarged.
void ScaleOnEventEffect::OnDisable() { ResetScale(); }

} // namespace VantorSDK::Scripts::Effects
