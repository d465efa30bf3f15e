#pragma once
// The base of the factor effects: one normalised number (0 to 1, typically a progress value from a
// slider or an event) turned into a colour, a size or an on/off state of other objects, with optional
// thresholds and a response curve.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI {

class ChangeByFactor : public engine::Component {
public:
    bool useMinThreshold = false;
    float minThresholdValue = 0;
    bool useMaxThreshold = false;
    float maxThresholdValue = 0;
    bool useCurve = false;
    engine::AnimationCurve curve;

    // Clamps to 0..1, applies the thresholds (below the minimum: 0, above the maximum: 1), then the
    // response curve (clamped again); keeps the result and applies it.
    void SetFactor(float normalizedFactor);

    // -1 until a factor has been set. Setting it applies nothing.
    float NormalizedFactor() const { return _normalizedFactor; }
    void SetNormalizedFactor(float factor) { _normalizedFactor = factor; }

protected:
    virtual void ApplyFactor(float normalizedFactor) = 0;

private:
    float _normalizedFactor = -1;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::ChangeByFactor, "VantorSDK.Scripts.UI.ChangeByFactor")
