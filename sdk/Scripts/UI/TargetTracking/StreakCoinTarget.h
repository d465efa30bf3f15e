/*
 * Adds only the choice of list to the base class: the tracked flag and the timing stay in
 * TrackedTarget, which calls both overrides.
 */
#pragma once
// The streak counter as a coin target.
#include "runtime/TypeName.h"
#include "sdk/Scripts/UI/TargetTracking/TrackedTarget.h"

namespace VantorSDK::Scripts::UI::TargetTracking {

class StreakCoinTarget : public TrackedTarget {
protected:
    void InsertIntoTargetList() override;
    void RemoveFromTargetList() override;
};

} // namespace VantorSDK::Scripts::UI::TargetTracking

RT_TYPE_NAME(VantorSDK::Scripts::UI::TargetTracking::StreakCoinTarget,
             "VantorSDK.Scripts.UI.TargetTracking.StreakCoinTarget")
