/*
 * Keeps the _tracked flag in step with list membership, so repeated enabling adds one entry and
 * repeated stopping removes it once.
 */
#include "sdk/Scripts/UI/TargetTracking/TrackedTarget.h"

#include "engine/GameObject.h"

namespace VantorSDK::Scripts::UI::TargetTracking {

void TrackedTarget::StartTracking() {
    if (_tracked || (trackOnlyWhenActive && !gameObject()->activeInHierarchy())) return;
    _tracked = true;
    InsertIntoTargetList();
}

void TrackedTarget::OnDisable() {
    // A target that is tracked regardless of activity stays listed here and leaves through
    // StopTracking.
    if (!trackOnlyWhenActive || !_tracked) return;
    _tracked = false;
    RemoveFromTargetList();
}

void TrackedTarget::StopTracking() {
    if (!_tracked) return;
    _tracked = false;
    RemoveFromTargetList();
}

} // namespace VantorSDK::Scripts::UI::TargetTracking
