#pragma once
// Turns a drag into swipe events: a horizontal displacement (end minus press position) beyond its
// threshold is a swipe left or right, then, independently, a vertical one beyond its threshold a swipe
// down or up; a diagonal drag can raise both, the horizontal first. The thresholds are their settings'
// absolute values, in pixels, or fractions of the screen's width and height.
#include "engine/Component.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Gestures {

class SwipeListener : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    // Editor fields.
    float horizontalSwipeThreshold = 0.4f;
    float verticalSwipeThreshold = 0.4f;
    bool thresholdsAreFractionsOfResolution = true;
    float swipeDurationThreshold = 0.25f; // seconds
    bool useSwipeDurationThreshold = false;
    rt::Event<> swipeLeft, swipeRight, swipeUp, swipeDown;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    float _swipeStartTime = 0;
};

} // namespace VantorSDK::Scripts::Gestures

RT_TYPE_NAME(VantorSDK::Scripts::Gestures::SwipeListener, "VantorSDK.Scripts.Gestures.SwipeListener")
