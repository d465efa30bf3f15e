#pragma once
// Canvas lookups: the outermost canvas above a canvas, and the canvas whose sorting values decide for
// it (the nearest one, going up, that overrides sorting or has no canvas above it).
#include "engine/ui/Canvas.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Extensions {

class CanvasExtensions {
public:
    CanvasExtensions() = delete;

    // Null canvas: ArgumentNullException "canvas".
    static engine::Canvas* GetRootCanvas(engine::Canvas* canvas, bool includeInactive = false);
    // Null canvas: ArgumentNullException "canvas"; a canvas destroyed on the way gives null.
    static engine::Canvas* GetSortingCanvasAncestor(engine::Canvas* canvas, bool includeInactive = false);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::CanvasExtensions, "SharedSDK.Scripts.Extensions.CanvasExtensions")
