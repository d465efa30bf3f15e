#pragma once
// The follow-reward feature of the dashboard, as far as it is built: its set-up steps are counted, its
// buttons reset, and the count-up's starting number and flags kept for the dashboard.
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

namespace VantorSDK::Scripts::FollowFeature {

class FollowButtonManager : public General::SingleInstance<FollowButtonManager> {
public:
    bool LockButton = false;
    int CurrentNumber = 0;
    bool ShowReward = false;

    void SetUpPoints() { ++pointSetUps; }
    void CheckForReward() { ++rewardChecks; }
    void CheckForMedia() { ++mediaChecks; }
    void Reset() { ++resets; }

    int pointSetUps = 0;
    int rewardChecks = 0;
    int mediaChecks = 0;
    int resets = 0;
};

} // namespace VantorSDK::Scripts::FollowFeature

RT_TYPE_NAME(VantorSDK::Scripts::FollowFeature::FollowButtonManager, "VantorSDK.Scripts.Follow_Feature.FollowButtonManager")
