/*
 * Passes a raw factor through clamp, thresholds and curve, then hands the stored result to the
 * derived effect's ApplyFactor.
 */
#include "sdk/Scripts/UI/ChangeByFactor.h"

#include "engine/Math.h"

namespace VantorSDK::Scripts::UI {

void ChangeByFactor::SetFactor(float normalizedFactor) {
    float t = engine::Mathf::Clamp01(normalizedFactor);
    if (useMinThreshold && t < minThresholdValue) t = 0;
    if (useMaxThreshold && t > maxThresholdValue) t = 1;
    if (useCurve) t = engine::Mathf::Clamp01(curve.Evaluate(t));
    // Stored before ApplyFactor runs, so an effect can read it back through NormalizedFactor even
    // when it has nothing to apply to.
    _normalizedFactor = t;
    ApplyFactor(t);
}

} // namespace VantorSDK::Scripts::UI
