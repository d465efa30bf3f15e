#pragma once
// One streak tier: the tokens it needs, its bonus and its daily token use.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/Decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Data::Model {

class StreakLevel {
public:
    static const std::vector<std::string>& Keys();

    static StreakLevel From(const nlohmann::ordered_json& data);

    StreakLevel Clone() const { return *this; }
    // The points before this tier's bonus was added: points / (1 + RewardPercentage), halves to even.
    int32_t GetBasePointsBeforeBonus(int32_t streakMultiplierPoints) const;

    bool operator==(const StreakLevel& other) const;

    int32_t Level = 0;
    int32_t RequiredTokens = 0;
    Decimal RewardPercentage;
    int32_t TokenConsumptionRate = 0;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::StreakLevel, "VantorSDK.Scripts.Data.Model.StreakLevel")
