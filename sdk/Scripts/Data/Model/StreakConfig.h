#pragma once
// The streak state of a signed-in player: tiers, streak points and tokens, and when the points can be redeemed.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/StreakLevel.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <vector>

namespace VantorSDK::Scripts::Data::Model {

class StreakConfig {
public:
    static constexpr int32_t kDEFAULT_REDEEM_INTERVAL_DAYS = 15;

    // No levels, no points or tokens, redeemable 365 days after first use.
    static const std::shared_ptr<const StreakConfig>& Empty();

    // Reads the "streakConfig" block of a reward-configuration reply; the block, its level list and its
    // redeemable time are required.
    static std::shared_ptr<const StreakConfig> From(const nlohmann::ordered_json& urcData);

    // The last level whose requirement the tokens meet, else the first; invalid operation without levels.
    const StreakLevel& CurrentLevel() const;
    // The first level whose requirement the tokens do not meet, else the current level.
    const StreakLevel& NextLevelRequirements() const;
    bool CanRedeem() const;
    bool IsEmpty() const { return Levels.empty(); }

    std::shared_ptr<const StreakConfig> Clone() const;
    std::shared_ptr<const StreakConfig> Mutate(int32_t newPoints, int32_t newTokens) const;

    // Levels, points, tokens and the redeemable time; the redeem interval is not compared.
    bool operator==(const StreakConfig& other) const;
    // Null equals only null.
    static bool Equals(const std::shared_ptr<const StreakConfig>& first, const std::shared_ptr<const StreakConfig>& second);

    std::vector<StreakLevel> Levels;
    int32_t Points = 0;
    int32_t Tokens = 0;
    UtcDateTime NextRedeemableTimeUtc{};
    int32_t RedeemIntervalDays = kDEFAULT_REDEEM_INTERVAL_DAYS;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::StreakConfig, "VantorSDK.Scripts.Data.Model.StreakConfig")
