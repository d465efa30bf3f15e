/*
 * Reads the quest block of a reward reply and compares two such configurations. From returns a
 * filled configuration, or the shared Empty one when the block or its list is unusable.
 * AreQuestsEqual looks only at the quests and HaveQuestsReset only at the timers, so a caller
 * needs both to notice every change.
 */
#include "sdk/Scripts/Data/Model/QuestConfig.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Data::Model {

using Json = nlohmann::ordered_json;

const std::vector<std::string>& QuestConfig::Keys() {
    static const std::vector<std::string> keys = {"resetTimerMs", "quests"};
    return keys;
}

const std::shared_ptr<const QuestConfig>& QuestConfig::Empty() {
    // Built once, on the first call, so the clock hook must be in place by then. Later calls
    // return the same object with the same reset time.
    static const std::shared_ptr<const QuestConfig> empty = [] {
        auto config = std::make_shared<QuestConfig>();
        config->NextResetTimeUtc = RecordHooks::UtcNow() + std::chrono::hours(24 * 365);
        return std::shared_ptr<const QuestConfig>(std::move(config));
    }();
    return empty;
}

std::shared_ptr<const QuestConfig> QuestConfig::From(const Json& urcData) {
    // A missing key throws, whereas a null block further down gives Empty.
    if (!WireConvert::Has(urcData, "questConfig")) throw rt::ArgumentException("expected questConfig key in urcData");
    const Json* block = WireConvert::Object(urcData, "questConfig");
    if (!block) {
        if (RecordHooks::IsUserDataManagerSignedIn()) RecordHooks::LogError("QuestConfig::From: questConfigData is null");
        return Empty();
    }
    Extensions::DictionaryExtensions::LogIfMissingKeys(*block, "QuestConfig::From", Keys());

    int64_t reset = WireConvert::Long(*block, "resetTimerMs");
    auto config = std::make_shared<QuestConfig>();
    // A timer beyond a century would run past the clock's range; such a reset is "never" anyway.
    constexpr int64_t longestTimerMs = int64_t(36500) * 24 * 60 * 60 * 1000;
    // A negative timer is raised to 0, so the reset time is now. The cap is 3,153,600,000,000 ms,
    // which needs the 64-bit arithmetic above.
    config->NextResetTimeUtc =
        RecordHooks::UtcNow() + std::chrono::milliseconds(std::clamp<int64_t>(reset, 0, longestTimerMs));

    const Json* rawQuestList = WireConvert::Find(*block, "quests");
    if (!rawQuestList || !rawQuestList->is_array()) {
        RecordHooks::LogError("QuestConfig::From: rawQuestList is null");
        // The reset time computed above is dropped along with the config.
        return Empty();
    }
    for (const auto& element : *rawQuestList) {
        // One bad element fails the whole read; it is not skipped.
        if (!element.is_object())
            throw rt::InvalidCastException(
                fmt::format("Unable to cast a value of type '{}' to a quest.", element.type_name()));
        config->Quests.push_back(IndividualQuestConfig::From(element));
    }
    // Keeps the timer as sent, not the clamped value, and HaveQuestsReset compares this one.
    config->_resetTimerMs = reset;
    return config;
}

bool QuestConfig::AreQuestsEqual(const std::shared_ptr<const QuestConfig>& first,
                                 const std::shared_ptr<const QuestConfig>& second) {
    if (first == second) return true;
    if (!first || !second) return false;
    // Equal sizes keep the index below valid for both lists.
    if (first->Quests.size() != second->Quests.size()) return false;
    for (size_t i = 0; i < first->Quests.size(); ++i)
        if (!IndividualQuestConfig::Equals(first->Quests[i], second->Quests[i])) return false;
    return true;
}

bool QuestConfig::HaveQuestsReset(const std::shared_ptr<const QuestConfig>& updatedConfig,
                                  const std::shared_ptr<const QuestConfig>& previousConfig) {
    // Nothing shown before counts as a reset; nothing new does not.
    if (!updatedConfig) return false;
    if (!previousConfig) return true;
    // A remaining time only shrinks within one period, so a timer going from 1000 to 5000 means a
    // new one has begun.
    return previousConfig->_resetTimerMs < updatedConfig->_resetTimerMs ||
           previousConfig->NextResetTimeUtc < RecordHooks::UtcNow();
}

// Claiming a quest shared by both lists shows in both configurations.
std::shared_ptr<const QuestConfig> QuestConfig::Mutate(QuestList newQuests) const {
    auto copy = std::make_shared<QuestConfig>();
    copy->NextResetTimeUtc = NextResetTimeUtc;
    copy->_resetTimerMs = _resetTimerMs;
    copy->Quests = std::move(newQuests);
    return copy;
}

} // namespace VantorSDK::Scripts::Data::Model
