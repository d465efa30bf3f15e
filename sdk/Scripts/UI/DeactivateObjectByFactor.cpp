/*
 * Compares each factor with the threshold at the call, but leaves switching the targets to Update.
 */
#include "sdk/Scripts/UI/DeactivateObjectByFactor.h"

#include "engine/Math.h"

namespace VantorSDK::Scripts::UI {

void DeactivateObjectByFactor::ApplyFactor(float normalizedFactor) {
    float f = normalizedFactor;
    // Inverted, a threshold of 0.2 keeps the targets on for factors up to about 0.8.
    if (invertThreshold) f = engine::Mathf::Clamp01(1 - f);
    _makeActive = f >= threshold;
    _needUpdate = true;
}

void DeactivateObjectByFactor::Update() {
    if (!_needUpdate) return;
    // Cleared so that SetActive runs once per factor, not every frame.
    _needUpdate = false;
    for (auto& target : targets)
        if (target) target->SetActive(_makeActive);
}

} // namespace VantorSDK::Scripts::UI
