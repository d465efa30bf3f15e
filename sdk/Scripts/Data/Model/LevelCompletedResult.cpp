/*
 * Reads the reply to a finished level into one record. From checks that the reply has dictionary
 * data, reads the level's own keys from it, and passes the same result to UserRewardConfig::From,
 * since both sets of keys sit side by side. An exception from either part leaves the caller
 * without a record.
 */
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"

#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "runtime/Exceptions.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::Data::Model {

std::shared_ptr<LevelCompletedResult> LevelCompletedResult::From(const FirebaseScripts::CallableFunctionResult* result) {
    if (!result) throw rt::ArgumentNullException("result");
    // Data is read only after this check, so a reply without data gets this message and not a cast
    // failure.
    if (!result->HasData())
        throw rt::ArgumentException("UserRewardConfig::From: result has no data, or it was not the expected type");
    const auto& data = WireConvert::RequireDictionary(result->Data(), "level result reply");

    static const std::vector<std::string> keys = {"celebrationLevel", "pointsAwarded", "hasEarnedPeriodMax",
                                                  "streakPointsAwarded"};
    Extensions::DictionaryExtensions::LogIfMissingKeys(data, "LevelCompletedResult", keys);

    // Read before the configuration, so points of the wrong type fail first.
    int32_t pointsAwarded = WireConvert::Int(data, "pointsAwarded");
    auto level = std::make_shared<LevelCompletedResult>();
    level->RewardConfig = UserRewardConfig::From(result);
    level->PointsAwarded = pointsAwarded;
    // Derived, not sent: 40 gives true, while 0 and -5 give false.
    level->EarnedLoyaltyPoints = pointsAwarded > 0;
    level->HasEarnedPeriodMax = WireConvert::Flag(data, "hasEarnedPeriodMax");
    level->CelebrationLevel = WireConvert::Int(data, "celebrationLevel");
    level->StreakPointsAwarded = WireConvert::Int(data, "streakPointsAwarded");
    return level;
}

// A record without a configuration prints an empty text after "RewardConfig: ".
std::string LevelCompletedResult::ToString() const {
    return fmt::format("RewardConfig: {}, EarnedLoyaltyPoints: {}, HasEarnedPeriodMax: {}, CelebrationLevel: {}, "
                       "PointsAwarded: {}, StreakPointsAwarded: {}",
                       RewardConfig ? RewardConfig->ToString() : std::string(),
                       WireConvert::BoolText(EarnedLoyaltyPoints), WireConvert::BoolText(HasEarnedPeriodMax),
                       CelebrationLevel, PointsAwarded, StreakPointsAwarded);
}

} // namespace VantorSDK::Scripts::Data::Model
