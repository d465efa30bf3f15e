#pragma once
// One quest with its progress, requirement, reward and claim state.
#include "runtime/Enum.h"
#include "runtime/TypeName.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Data::Model {

class IndividualQuestConfig {
public:
    enum class RewardType : int32_t { PlayerPoints = 0, StreakPoints = 1, StreakTokens = 2, KeepStreak = 3, Unknown = 4 };
    enum class QuestType : int32_t { PlayAnyGame = 0, LaunchGame = 1, LaunchUrl = 2, PlayingTargetedGame = 3 };

    // What the quest type needs: the target app, where to get it, the page a link quest opens.
    struct QuestParameters {
        std::optional<std::string> BundleId;
        std::optional<std::string> LandingUrl;
        std::optional<std::string> Url;
        bool operator==(const QuestParameters&) const = default;
    };

    static const std::vector<std::string>& Keys();

    static std::shared_ptr<IndividualQuestConfig> From(const nlohmann::ordered_json& questData);
    static std::shared_ptr<IndividualQuestConfig> Create(std::optional<std::string> questId, int32_t progress,
                                                         int32_t requiredProgress, std::optional<std::string> description,
                                                         bool claimed, RewardType rewardType, int32_t rewardAmount,
                                                         QuestType questType, QuestParameters parameters = {});

    bool Claimed() const { return _claimed; }
    const std::optional<std::string>& Description() const { return _description; }
    const std::optional<std::string>& QuestId() const { return _questId; }
    int32_t RequiredProgress() const { return _requiredProgress; }
    int32_t RewardAmount() const { return _rewardAmount; }
    int32_t Progress() const { return _progress; }
    RewardType Reward() const { return _reward; }
    QuestType Type() const { return _type; }
    const QuestParameters& TypeSpecificParameters() const { return _typeSpecificParameters; }

    bool CanBeClaimed() const { return !_claimed && _progress >= _requiredProgress; }
    // Tapping the quest starts a game instead of claiming it.
    bool WillEnterGame() const;

    // The quest claim's one change to a quest after reading.
    void MarkClaimed() { _claimed = true; }
    std::shared_ptr<IndividualQuestConfig> Mutate(bool claimed, int32_t currentProgress) const;

    // Claimed, id, requirement, reward amount, progress, reward type and quest type; the description and
    // the type parameters are not compared.
    bool operator==(const IndividualQuestConfig& other) const;
    // Null equals only null.
    static bool Equals(const std::shared_ptr<const IndividualQuestConfig>& first,
                       const std::shared_ptr<const IndividualQuestConfig>& second);

    // The "rewardType" of a quest or of a claim's reply; a missing key fails with ArgumentException.
    static RewardType ParseRewardType(const nlohmann::ordered_json& questData);

private:
    static QuestType ParseQuestType(const nlohmann::ordered_json& questData, QuestParameters& parameters);

    bool _claimed = false;
    std::optional<std::string> _description;
    std::optional<std::string> _questId;
    int32_t _requiredProgress = 0;
    int32_t _rewardAmount = 0;
    int32_t _progress = 0;
    RewardType _reward = RewardType::PlayerPoints;
    QuestType _type = QuestType::PlayAnyGame;
    QuestParameters _typeSpecificParameters;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_ENUM_NAMES(VantorSDK::Scripts::Data::Model::IndividualQuestConfig::RewardType,
              {VantorSDK::Scripts::Data::Model::IndividualQuestConfig::RewardType::PlayerPoints, "PlayerPoints"},
              {VantorSDK::Scripts::Data::Model::IndividualQuestConfig::RewardType::StreakPoints, "StreakPoints"},
              {VantorSDK::Scripts::Data::Model::IndividualQuestConfig::RewardType::StreakTokens, "StreakTokens"},
              {VantorSDK::Scripts::Data::Model::IndividualQuestConfig::RewardType::KeepStreak, "KeepStreak"},
              {VantorSDK::Scripts::Data::Model::IndividualQuestConfig::RewardType::Unknown, "Unknown"})
RT_ENUM_NAMES(VantorSDK::Scripts::Data::Model::IndividualQuestConfig::QuestType,
              {VantorSDK::Scripts::Data::Model::IndividualQuestConfig::QuestType::PlayAnyGame, "PlayAnyGame"},
              {VantorSDK::Scripts::Data::Model::IndividualQuestConfig::QuestType::LaunchGame, "LaunchGame"},
              {VantorSDK::Scripts::Data::Model::IndividualQuestConfig::QuestType::LaunchUrl, "LaunchUrl"},
              {VantorSDK::Scripts::Data::Model::IndividualQuestConfig::QuestType::PlayingTargetedGame,
               "PlayingTargetedGame"})
RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::IndividualQuestConfig,
             "VantorSDK.Scripts.Data.Model.IndividualQuestConfig")
