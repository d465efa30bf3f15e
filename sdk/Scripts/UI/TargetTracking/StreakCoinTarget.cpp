/*
 * Joins and leaves the streak-coin list of TargetList with the order held by the base class;
 * TrackedTarget decides when.
 */
#include "sdk/Scripts/UI/TargetTracking/StreakCoinTarget.h"

#include "sdk/Scripts/UI/TargetTracking/TargetList.h"

namespace VantorSDK::Scripts::UI::TargetTracking {

void StreakCoinTarget::InsertIntoTargetList() { TargetList::AddStreakCoinTarget(this, order); }
void StreakCoinTarget::RemoveFromTargetList() { TargetList::RemoveStreakCoinTarget(this); }

} // namespace VantorSDK::Scripts::UI::TargetTracking
