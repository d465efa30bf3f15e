/*
 * Picks a size for one axis from the layout elements on a rectangle's object; axis 0 is width and
 * any other value is height.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace engine {

namespace {
float Read(RectTransform* rect, const std::function<float(ILayoutElement*)>& property, float fallback) {
    if (!rect) return 0;
    float value = fallback;
    int priority = std::numeric_limits<int>::min();
    for (Component* c : rect->gameObject()->components()) {
        auto* element = dynamic_cast<ILayoutElement*>(c);
        if (!element || !c->isActiveAndEnabled()) continue;
        float v = property(element);
        // Skipped before priorities are compared, so a high-priority element without an opinion
        // does not hide the value of a lower one.
        if (v < 0) continue;
        int p = element->layoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority) {
            // Equal priorities take the larger value: 80 at priority 0, then 50 and 60 at priority
            // 1, give 60.
            value = std::max(value, v);
        }
    }
    return value;
}
} // namespace

float LayoutUtility::GetMinSize(RectTransform* rect, int axis) {
    return Read(rect, [axis](ILayoutElement* e) { return axis == 0 ? e->minWidth() : e->minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
    float preferred = Read(rect, [axis](ILayoutElement* e) { return axis == 0 ? e->preferredWidth() : e->preferredHeight(); }, 0);
    // A minimum of 100 with a preferred size of 60 gives 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int axis) {
    return Read(rect, [axis](ILayoutElement* e) { return axis == 0 ? e->flexibleWidth() : e->flexibleHeight(); }, -1);
}

} // namespace engine
