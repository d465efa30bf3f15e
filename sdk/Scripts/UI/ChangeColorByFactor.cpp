/*
 * Recolours targetGraphic as soon as a factor is set, and does nothing while there is no graphic.
 */
#include "sdk/Scripts/UI/ChangeColorByFactor.h"

#include "engine/Math.h"

namespace VantorSDK::Scripts::UI {

void ChangeColorByFactor::ApplyFactor(float normalizedFactor) {
    if (!targetGraphic) return;
    // LerpUnclamped would run past either end colour for a factor outside 0 to 1, so the clamp has
    // to come first.
    const float t = engine::Mathf::Clamp01(normalizedFactor);
    using engine::Mathf;
    targetGraphic->SetColor(
        {Mathf::LerpUnclamped(minColor.r, maxColor.r, t), Mathf::LerpUnclamped(minColor.g, maxColor.g, t),
         Mathf::LerpUnclamped(minColor.b, maxColor.b, t), Mathf::LerpUnclamped(minColor.a, maxColor.a, t)});
}

} // namespace VantorSDK::Scripts::UI
