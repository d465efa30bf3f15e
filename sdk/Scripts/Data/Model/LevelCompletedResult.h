#pragma once
// The backend's answer to a finished level: the level's own keys next to a complete reward configuration.
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"
#include "runtime/TypeName.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Data::Model {

class LevelCompletedResult {
public:
    static std::shared_ptr<LevelCompletedResult> From(const FirebaseScripts::CallableFunctionResult* result);

    std::string ToString() const;

    std::shared_ptr<const UserRewardConfig> RewardConfig;
    bool EarnedLoyaltyPoints = false;
    bool HasEarnedPeriodMax = false;
    int32_t CelebrationLevel = 0;
    int32_t PointsAwarded = 0;
    int32_t StreakPointsAwarded = 0;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::LevelCompletedResult, "VantorSDK.Scripts.Data.Model.LevelCompletedResult")
