/*
 * Forwards static calls to the singleton's two trackers, one for each kind of coin, so callers
 * need no instance. Adding and querying go through Instance() and accept a null result, while
 * removing never brings the list into being.
 */
#include "sdk/Scripts/UI/TargetTracking/TargetList.h"

#include "sdk/Scripts/UI/TargetTracking/StreakCoinTarget.h"
#include "sdk/Scripts/UI/TargetTracking/VantorCoinTarget.h"

namespace VantorSDK::Scripts::UI::TargetTracking {

void TargetList::AddVantorPointCoinTarget(VantorCoinTarget* target, int order) {
    if (auto* list = Instance()) list->_vantorPointCoinTargets.Add(target, order);
}

void TargetList::AddStreakCoinTarget(StreakCoinTarget* target, int order) {
    if (auto* list = Instance()) list->_streakCoinTargets.Add(target, order);
}

void TargetList::RemoveVantorPointCoinTarget(VantorCoinTarget* target) {
    // Checked before Instance() is called, because a target destroyed late also removes itself and
    // must not create a new list by doing so.
    if (!IsCreated() || IsShuttingDown()) return;
    Instance()->_vantorPointCoinTargets.Remove(target);
}

void TargetList::RemoveStreakCoinTarget(StreakCoinTarget* target) {
    if (!IsCreated() || IsShuttingDown()) return;
    Instance()->_streakCoinTargets.Remove(target);
}

bool TargetList::GetTargetVantorPointCoin(VantorCoinTarget*& target) {
    // Cleared first, so a caller does not keep an old target when there is no list.
    target = nullptr;
    auto* list = Instance();
    return list && list->_vantorPointCoinTargets.Get(target);
}

bool TargetList::GetTargetStreakCoin(StreakCoinTarget*& target) {
    target = nullptr;
    auto* list = Instance();
    return list && list->_streakCoinTargets.Get(target);
}

} // namespace VantorSDK::Scripts::UI::TargetTracking
