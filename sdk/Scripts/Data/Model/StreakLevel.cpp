/*
 * Reads one streak tier from its dictionary, compares tiers field by field and works back from
 * points with the tier's bonus to the points before it.
 */
#include "sdk/Scripts/Data/Model/StreakLevel.h"

#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"

namespace VantorSDK::Scripts::Data::Model {

// Used only for the missing-key report; a field added to the reader needs its key here too.
const std::vector<std::string>& StreakLevel::Keys() {
    static const std::vector<std::string> keys = {"level", "requiredTokens", "rewardPercentage",
                                                  "tokenConsumptionRate"};
    return keys;
}

StreakLevel StreakLevel::From(const nlohmann::ordered_json& data) {
    // Runs before the type check, so the report does not depend on the data passing it.
    Extensions::DictionaryExtensions::LogIfMissingKeys(data, "StreakLevel::From", Keys());
    const auto& dict = WireConvert::RequireDictionary(data, "streak level");
    StreakLevel level;
    level.Level = WireConvert::Int(dict, "level");
    level.RequiredTokens = WireConvert::Int(dict, "requiredTokens");
    level.RewardPercentage = WireConvert::Decimal(dict, "rewardPercentage");
    level.TokenConsumptionRate = WireConvert::Int(dict, "tokenConsumptionRate");
    return level;
}

int32_t StreakLevel::GetBasePointsBeforeBonus(int32_t streakMultiplierPoints) const {
    // The bonus is a fraction, so 0.25 gives a factor of 1.25, and 100 points with the bonus come
    // from 80 without it.
    Decimal factor = Decimal::FromInt64(1) + RewardPercentage;
    // A bonus of -100% leaves nothing to divide by: there is no bonus to take out.
    if (factor == Decimal()) return streakMultiplierPoints;
    return factor.DivideIntoRounded(streakMultiplierPoints);
}

// Comparing two configurations' level lists relies on this operator.
bool StreakLevel::operator==(const StreakLevel& other) const {
    return Level == other.Level && RequiredTokens == other.RequiredTokens &&
           RewardPercentage == other.RewardPercentage && TokenConsumptionRate == other.TokenConsumptionRate;
}

} // namespace VantorSDK::Scripts::Data::Model
