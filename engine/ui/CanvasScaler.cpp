/*
 * Computes a scale factor from the chosen mode and the current screen, then pushes it to the
 * canvas on the same object, if there is one.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor() const {
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize: return scaleFactor;
    case ScaleMode::ConstantPhysicalSize: return Screen::dpi() / 96.0f;
    case ScaleMode::ScaleWithScreenSize: {
        if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
        // Blending logarithms treats doubling and halving evenly: width ratio 2 and height ratio 4
        // give 1 and 2, and a match of 0.5 gives 2^1.5, about 2.83.
        float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
        float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
        float match = Mathf::Clamp01(matchWidthOrHeight);
        return std::pow(2.0f, Mathf::LerpUnclamped(w, h, match));
    }
    }
    return 1;
}

void CanvasScaler::Refresh() {
    if (auto* canvas = GetComponent<Canvas>()) {
        canvas->referencePixelsPerUnit = referencePixelsPerUnit;
        canvas->SetScaleFactor(ComputeScaleFactor());
    }
}

} // namespace engine
