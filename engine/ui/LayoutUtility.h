#pragma once
// Reads layout sizes off an object: among its enabled layout elements the highest layoutPriority with an
// opinion (value ≥ 0) wins; with none the answer is 0 (-1 for flexible sizes). Preferred sizes are at
// least the minimum size.
#include "engine/RectTransform.h"

namespace engine {

class LayoutUtility {
public:
    static float GetMinSize(RectTransform* rect, int axis);
    static float GetPreferredSize(RectTransform* rect, int axis);
    static float GetFlexibleSize(RectTransform* rect, int axis);
    static float GetMinWidth(RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(RectTransform* rect) { return GetFlexibleSize(rect, 1); }
};

} // namespace engine
