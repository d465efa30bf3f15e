/*
 * Times a drag from its beginning and judges it once, when it ends. A drag lasting exactly the
 * duration threshold still counts.
 */
#include "sdk/Scripts/Gestures/SwipeListener.h"

#include "engine/Screen.h"
#include "engine/Time.h"

#include <cmath>

namespace VantorSDK::Scripts::Gestures {

void SwipeListener::OnBeginDrag(engine::PointerEventData&) { _swipeStartTime = engine::Time::time(); }

void SwipeListener::OnEndDrag(engine::PointerEventData& eventData) {
    if (useSwipeDurationThreshold && engine::Time::time() - _swipeStartTime > swipeDurationThreshold) return;
    float horizontal = std::fabs(horizontalSwipeThreshold);
    float vertical = std::fabs(verticalSwipeThreshold);
    if (thresholdsAreFractionsOfResolution) {
        // On a 1080 x 1920 screen the default 0.4 gives 432 and 768 pixels; a drag from x = 700 to
        // x = 200 moves -500 and raises swipeLeft.
        horizontal *= static_cast<float>(engine::Screen::width());
        vertical *= static_cast<float>(engine::Screen::height());
    }
    const engine::Vector2 moved = eventData.position - eventData.pressPosition;
    if (std::fabs(moved.x) > horizontal) (moved.x < 0 ? swipeLeft : swipeRight).Raise();
    if (std::fabs(moved.y) > vertical) (moved.y < 0 ? swipeDown : swipeUp).Raise();
}

} // namespace VantorSDK::Scripts::Gestures
