/*
 * Looks the target up afresh for each notification, so one drag can change receivers midway when
 * objects are switched on or off.
 */
#include "sdk/Scripts/Gestures/DragEventForwarderList.h"

#include "engine/Console.h"

namespace VantorSDK::Scripts::Gestures {

engine::GameObject* DragEventForwarderList::ForwardTarget() {
    // List order is the priority; empty entries are passed over.
    for (const auto& target : dragTargets)
        if (target && target->activeInHierarchy()) return target.Get();
    if (warnIfNoTargets)
        engine::Console::LogWarning("No drag targets are active, so no drag events will be forwarded.", this);
    return nullptr;
}

} // namespace VantorSDK::Scripts::Gestures
