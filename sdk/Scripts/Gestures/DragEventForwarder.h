#pragma once
// Hands a drag on this object to another one, split into its parts: the horizontal part (vertical delta
// 0) goes to the target or the nearest ancestor that takes drags, the vertical part (horizontal delta 0)
// to the target alone. So a horizontal pager and a vertical list nested in each other both scroll, and a
// drag that starts on an item of the list is not swallowed by the item. The event data keeps its last
// change afterwards. Main thread only.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/PointerEventData.h"
#include "runtime/TypeName.h"

#include <functional>

namespace VantorSDK::Scripts::Gestures {

class DragEventForwarder : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    // Editor fields.
    bool sendHorizontalDrags = true;
    bool sendVerticalDrags = true;

    engine::GameObject* DragTarget() const { return _dragTarget.Get(); }
    void SetDragTarget(engine::GameObject* target) { _dragTarget = target; }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    template <class Handler>
    void SplitDelta(engine::PointerEventData& eventData, const std::function<void(Handler&)>& call) {
        engine::GameObject* target = ForwardTarget();
        if (!target) return;
        const float vertical = eventData.delta.y;
        if (sendHorizontalDrags) {
            eventData.delta.y = 0;
            engine::ExecuteEvents::ExecuteHierarchy<Handler>(target, call);
        }
        if (sendVerticalDrags) {
            eventData.delta.x = 0;
            eventData.delta.y = vertical;
            engine::ExecuteEvents::Execute<Handler>(target, call);
        }
    }

protected:
    // Where this notification goes; none: nowhere.
    virtual engine::GameObject* ForwardTarget() { return _dragTarget.Get(); }

private:
    engine::Ref<engine::GameObject> _dragTarget;
};

} // namespace VantorSDK::Scripts::Gestures

RT_TYPE_NAME(VantorSDK::Scripts::Gestures::DragEventForwarder, "VantorSDK.Scripts.Gestures.DragEventForwarder")
