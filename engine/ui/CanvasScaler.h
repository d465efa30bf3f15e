#pragma once
// Sets its canvas's scale factor: a constant factor, or one that fits a reference resolution to the
// screen (matching the width, the height, or a blend of the two in logarithmic space).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    // The factor for the current screen.
    float ComputeScaleFactor() const;
    // Applies it to the canvas on this object.
    void Refresh();
    void SetReferenceResolution(Vector2 resolution) {
        referenceResolution = resolution;
        Refresh();
    }

    void OnEnable() override { Refresh(); }
};

} // namespace engine
