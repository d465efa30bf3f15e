/*
 * Connects the base class's tracking to the points-coin list of TargetList; order is read at
 * insertion and not afterwards.
 */
#include "sdk/Scripts/UI/TargetTracking/VantorCoinTarget.h"

#include "sdk/Scripts/UI/TargetTracking/TargetList.h"

namespace VantorSDK::Scripts::UI::TargetTracking {

void VantorCoinTarget::InsertIntoTargetList() { TargetList::AddVantorPointCoinTarget(this, order); }
void VantorCoinTarget::RemoveFromTargetList() { TargetList::RemoveVantorPointCoinTarget(this); }

} // namespace VantorSDK::Scripts::UI::TargetTracking
