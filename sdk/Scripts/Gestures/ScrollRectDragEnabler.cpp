/*
 * Compares the content's size with the viewport's and switches each axis of the scroll view
 * accordingly. Without a view, content or viewport nothing changes, and an axis not affected keeps
 * its setting.
 */
#include "sdk/Scripts/Gestures/ScrollRectDragEnabler.h"

namespace VantorSDK::Scripts::Gestures {

void ScrollRectDragEnabler::OnRectTransformDimensionsChange() {
    engine::ScrollRect* view = scrollRect.Get();
    if (!view || !view->content() || !view->viewport()) return;
    const engine::Rect viewport = view->viewport()->rect();
    const engine::Rect content = view->content()->rect();
    if (affectHorizontal) view->horizontal = viewport.width < content.width;
    if (affectVertical) view->vertical = viewport.height < content.height;
}

} // namespace VantorSDK::Scripts::Gestures
