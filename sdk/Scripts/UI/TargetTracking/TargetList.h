#pragma once
// The targets coin effects fly to: the points-coin list "VantorPointCoinTarget" and the streak-coin list
// "StreakCoinTarget". A service singleton that is not registered as a service and is created by the
// first registration.
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"
#include "sdk/Scripts/UI/TargetTracking/TargetTracker.h"

namespace VantorSDK::Scripts::UI::TargetTracking {

class VantorCoinTarget;
class StreakCoinTarget;

class TargetList : public General::Singleton<TargetList> {
public:
    bool RegisterAsService() const override { return false; }
    bool AllowCreationOnDemand() const override { return true; }

    static void AddVantorPointCoinTarget(VantorCoinTarget* target, int order);
    static void AddStreakCoinTarget(StreakCoinTarget* target, int order);
    // Nothing when the list was never created or is shutting down.
    static void RemoveVantorPointCoinTarget(VantorCoinTarget* target);
    static void RemoveStreakCoinTarget(StreakCoinTarget* target);
    static bool GetTargetVantorPointCoin(VantorCoinTarget*& target);
    static bool GetTargetStreakCoin(StreakCoinTarget*& target);

    TargetTracker<VantorCoinTarget>& VantorPointCoinTargets() { return _vantorPointCoinTargets; }
    TargetTracker<StreakCoinTarget>& StreakCoinTargets() { return _streakCoinTargets; }

private:
    TargetTracker<VantorCoinTarget> _vantorPointCoinTargets{"VantorPointCoinTarget"};
    TargetTracker<StreakCoinTarget> _streakCoinTargets{"StreakCoinTarget"};
};

} // namespace VantorSDK::Scripts::UI::TargetTracking

RT_TYPE_NAME(VantorSDK::Scripts::UI::TargetTracking::TargetList, "VantorSDK.Scripts.UI.TargetTracking.TargetList")
