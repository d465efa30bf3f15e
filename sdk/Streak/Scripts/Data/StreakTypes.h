#pragma once
// The values and callbacks that several streak views share, declared once so that each view can be
// built before the others. Their owners name them as nested types (QuestDisplay::QuestCompleteResult,
// QuestRewardDisplay::DisplayContext, StreakRewardReceptacle::OnRewardCollected).
#include "runtime/Enum.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/IndividualQuestConfig.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace VantorSDK::Streak::Scripts::UI {
class QuestRewardDisplay;
class BadgeDisplay;
} // namespace VantorSDK::Streak::Scripts::UI

namespace VantorSDK::Streak::Scripts::Data {

using RewardType = VantorSDK::Scripts::Data::Model::IndividualQuestConfig::RewardType;
using IndividualQuestConfig = VantorSDK::Scripts::Data::Model::IndividualQuestConfig;

// What a quest reward icon is showing: an open quest's reward, a claimed one's, or a copy in flight.
enum class DisplayContext : std::int32_t { Unclaimed = 0, Claimed = 1, Moving = 2 };

// The server's answer to a quest claim, as the claimed reward carries it to the token jar.
class QuestCompleteResult {
public:
    QuestCompleteResult() = default;
    QuestCompleteResult(std::int32_t rewardAmount, std::int32_t totalTokens, bool maxed, RewardType reward)
        : _rewardAmount(rewardAmount), _totalTokens(totalTokens), _reward(reward), _maxed(maxed) {}

    std::int32_t RewardAmount() const { return _rewardAmount; }
    // The player's streak tokens after the claim.
    std::int32_t TotalTokens() const { return _totalTokens; }
    RewardType Reward() const { return _reward; }
    bool Maxed() const { return _maxed; }
    bool operator==(const QuestCompleteResult&) const = default;

private:
    std::int32_t _rewardAmount = 0;
    std::int32_t _totalTokens = 0;
    RewardType _reward = RewardType::PlayerPoints;
    bool _maxed = false;
};

// A press on a quest card, before anything is decided.
using QuestClaimAttemptEventHandler = std::function<void(std::shared_ptr<IndividualQuestConfig> quest)>;
// A quest claimed: its reward icon and the server's answer.
using QuestClaimedEventHandler =
    std::function<void(UI::QuestRewardDisplay* questReward, const QuestCompleteResult& questCompleteResult)>;
// A reward's last flying copy arrived in the token jar; the number of rewards still in flight.
using OnRewardCollected = std::function<void(int pendingRewardCount)>;

} // namespace VantorSDK::Streak::Scripts::Data

RT_ENUM_NAMES(VantorSDK::Streak::Scripts::Data::DisplayContext,
              {VantorSDK::Streak::Scripts::Data::DisplayContext::Unclaimed, "Unclaimed"},
              {VantorSDK::Streak::Scripts::Data::DisplayContext::Claimed, "Claimed"},
              {VantorSDK::Streak::Scripts::Data::DisplayContext::Moving, "Moving"})
