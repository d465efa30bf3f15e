#pragma once
// The UI raycast of one canvas: the raycast targets under the point among the canvas's graphics (those
// of nested canvases that have their own raycaster are left to it), frontmost first. A graphic counts
// when it is active and enabled, a raycast target, under no canvas group that stops raycasts, and the
// point lies in its rectangle. blockingObjects is kept for scenes that set it; 2D and 3D blockers are
// not consulted.
#include "engine/input/BaseRaycaster.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
public:
    bool ignoreReversedGraphics = true;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    Canvas* canvas() const;
};

} // namespace engine
