#pragma once
// The daily quests of a signed-in player with the time until they reset.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/IndividualQuestConfig.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <vector>

namespace VantorSDK::Scripts::Data::Model {

class QuestConfig {
public:
    using QuestList = std::vector<std::shared_ptr<IndividualQuestConfig>>;

    static const std::vector<std::string>& Keys();
    // No quests, a reset timer of 0 and a reset time 365 days after first use.
    static const std::shared_ptr<const QuestConfig>& Empty();

    // Reads the "questConfig" block of a reward-configuration reply. A null block or a quest list of the
    // wrong kind gives the empty configuration with an error line.
    static std::shared_ptr<const QuestConfig> From(const nlohmann::ordered_json& urcData);

    // True for the same object; otherwise the same quests, pairwise equal in order.
    static bool AreQuestsEqual(const std::shared_ptr<const QuestConfig>& first,
                               const std::shared_ptr<const QuestConfig>& second);
    // The updated timer is longer than the previous one, or the previous reset time has passed.
    static bool HaveQuestsReset(const std::shared_ptr<const QuestConfig>& updatedConfig,
                                const std::shared_ptr<const QuestConfig>& previousConfig);

    bool IsEmpty() const { return Quests.empty(); }
    // The same reset timer and time with a copy of the given list (the quests themselves are shared).
    std::shared_ptr<const QuestConfig> Mutate(QuestList newQuests) const;

    QuestList::const_iterator begin() const { return Quests.begin(); }
    QuestList::const_iterator end() const { return Quests.end(); }

    UtcDateTime NextResetTimeUtc{};
    QuestList Quests;
    int64_t _resetTimerMs = 0;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::QuestConfig, "VantorSDK.Scripts.Data.Model.QuestConfig")
