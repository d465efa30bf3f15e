#pragma once
// The player's reward state as the backend sends it. Immutable: a changed state is a new record, which
// replaces the old one as a whole; hand it around as std::shared_ptr<const UserRewardConfig>.
#include "sdk/Scripts/Data/Model/QuestConfig.h"
#include "sdk/Scripts/Data/Model/StreakConfig.h"
#include "sdk/Scripts/Data/Model/UserProfile.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"
#include "runtime/TypeName.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Integrations::Ad {
class AdUnitConfig;
}

namespace VantorSDK::Scripts::Data::Model {

class UserRewardConfig {
public:
    using Json = nlohmann::ordered_json;

    static const std::vector<std::string>& Keys();

    static std::shared_ptr<const UserRewardConfig> From(const FirebaseScripts::CallableFunctionResult* result);

    bool HasProfile() const { return Profile != nullptr; }
    // The "popupMessages" dictionary of the message-center data, null without one.
    const Json* PopupMessages() const;
    bool HasPopupMessages() const;
    std::string FormattedMultiplier() const { return GetFormattedMultiplier(Multiplier); }
    // At most three decimals, trailing zeros and point left out: 1.5 gives "1.5", 2 gives "2".
    static std::string GetFormattedMultiplier(float multiplier);
    // Every field copied, the quests replaced.
    std::shared_ptr<const UserRewardConfig> Mutate(std::shared_ptr<const QuestConfig> newQuestConfig) const;
    // For logs only.
    std::string ToString() const;

    int32_t PartyPower = 0;
    int32_t NextReward = 0;
    int32_t MaxPartyPower = 0;
    bool HasEarnedMaxLoyaltyPoints = false;
    int64_t LastRewardPeriodResetAt = 0;
    int64_t NextRewardPeriodResetAt = 0;
    bool SurveysEnabled = false;
    float Multiplier = 0;
    int64_t MultiplierExpiresAt = 0;
    int32_t VantorPoints = 0;
    std::optional<std::string> VantorPointsBTCValue;
    std::optional<std::string> VantorPointsUSDValue;
    double TermsAgreedAt = 0;
    std::optional<std::string> TermsVersion;
    bool IsRatingAvailable = false;
    std::optional<std::string> FollowNetwork;
    int32_t FollowVantorReward = 0;
    std::optional<std::string> NotifyRewardFollowNetwork;
    int32_t NotifyRewardFollowVantorReward = 0;
    int32_t CreatorPoints = 0;
    int32_t TimeUntilNextRewardSeconds = 0;
    int32_t TimeUntilNextAdSeconds = 0;
    std::shared_ptr<const Integrations::Ad::AdUnitConfig> AdUnits;
    std::optional<Json> NotificationCenterData;
    bool HasNewMessages = false;
    bool IsSignedIn = false;
    std::shared_ptr<const UserProfile> Profile;
    std::shared_ptr<const Model::QuestConfig> QuestConfig;
    std::shared_ptr<const Model::StreakConfig> StreakConfig;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::UserRewardConfig, "VantorSDK.Scripts.Data.Model.UserRewardConfig")
