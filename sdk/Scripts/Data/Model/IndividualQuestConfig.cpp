/*
 * Turns one quest's JSON from the server into a shared record and answers what can be done with
 * the quest. From reads the fields and leaves the two enums to ParseQuestType and ParseRewardType,
 * which treat bad input differently: an unusable quest type falls back to PlayAnyGame, while a
 * missing reward type throws. Create builds the same record from ready values without checking
 * them. Mutate gives a changed copy, and the equality functions compare the state of two records.
 */
#include "sdk/Scripts/Data/Model/IndividualQuestConfig.h"

#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "runtime/Exceptions.h"

namespace VantorSDK::Scripts::Data::Model {

using Json = nlohmann::ordered_json;

// From passes this list to the missing-key log, so a key listed here is not thereby required.
// rewardType and questType are not in it: the first throws when absent and the second has a
// default.
const std::vector<std::string>& IndividualQuestConfig::Keys() {
    static const std::vector<std::string> keys = {"claimed", "description", "id", "rewardAmount", "progress",
                                                  "requiredProgress"};
    return keys;
}

// Fills parameters as well as returning the type, and the texts stay there when the type falls
// back: a LAUNCH_GAME quest with an unknown bundle id becomes PlayAnyGame with BundleId still set.
// PlayingTargetedGame is not a result of this parser.
IndividualQuestConfig::QuestType IndividualQuestConfig::ParseQuestType(const Json& questData,
                                                                       QuestParameters& parameters) {
    // Without a type the parameters go back to null optionals. Past this point all three hold a
    // value, at least an empty string, and the dereferences below rely on that.
    if (!WireConvert::Has(questData, "questType")) {
        parameters = QuestParameters{};
        return QuestType::PlayAnyGame;
    }
    parameters.BundleId = WireConvert::TextOrEmpty(questData, "bundleId");
    parameters.LandingUrl = WireConvert::TextOrEmpty(questData, "landingUrl");
    parameters.Url = WireConvert::TextOrEmpty(questData, "url");
    const std::string& bundleId = *parameters.BundleId;

    auto typeText = WireConvert::TextOrEmpty(questData, "questType");
    if (typeText == "PLAY_ANY_GAME") return QuestType::PlayAnyGame;
    if (typeText == "LAUNCH_GAME") {
        // The known check runs before the self check, so an id that only IsSelfBundleId would
        // accept is still logged as unrecognized.
        if (bundleId.empty() || !RecordHooks::IsKnownBundleId(bundleId)) {
            RecordHooks::LogError("invalid bundle id in quest config (unrecognized): '" + bundleId + "'");
            return QuestType::PlayAnyGame;
        }
        // This fallback is a valid quest, not an error: it logs nothing and does not need a
        // landing url.
        if (RecordHooks::IsSelfBundleId(bundleId)) return QuestType::PlayAnyGame;
        if (parameters.LandingUrl->empty()) {
            RecordHooks::LogError("missing landing url in quest config for '" + bundleId + "'");
            return QuestType::PlayAnyGame;
        }
        return QuestType::LaunchGame;
    }
    if (typeText == "LAUNCH_URL") {
        if (!parameters.Url->empty()) return QuestType::LaunchUrl;
        RecordHooks::LogError("missing url in quest config");
        return QuestType::PlayAnyGame;
    }
    RecordHooks::LogError("unrecognized questType: " + typeText);
    return QuestType::PlayAnyGame;
}

// Matching is exact, so "KEEP_STREAK" gives KeepStreak but "keep_streak" gives Unknown, without a
// log line. From does not catch the exception for a missing key, so such a quest yields no record
// at all.
IndividualQuestConfig::RewardType IndividualQuestConfig::ParseRewardType(const Json& questData) {
    if (!WireConvert::Has(questData, "rewardType")) throw rt::ArgumentException("expected rewardType key");
    auto text = WireConvert::TextOrEmpty(questData, "rewardType");
    if (text == "PLAYER_POINTS") return RewardType::PlayerPoints;
    if (text == "STREAK_POINTS") return RewardType::StreakPoints;
    if (text == "STREAK_TOKENS") return RewardType::StreakTokens;
    if (text == "KEEP_STREAK") return RewardType::KeepStreak;
    return RewardType::Unknown;
}

std::shared_ptr<IndividualQuestConfig> IndividualQuestConfig::From(const Json& questData) {
    Extensions::DictionaryExtensions::LogIfMissingKeys(questData, "QuestConfig::From", Keys());
    const auto& data = WireConvert::RequireDictionary(questData, "quest");
    auto quest = std::make_shared<IndividualQuestConfig>();
    quest->_type = ParseQuestType(data, quest->_typeSpecificParameters);
    quest->_claimed = WireConvert::Flag(data, "claimed");
    quest->_description = WireConvert::Text(data, "description");
    quest->_questId = WireConvert::Text(data, "id");
    // Int also takes numeric text, so "2" reads as 2. The progress below goes through StrictLong,
    // which rejects both "3" and 3.0.
    quest->_requiredProgress = WireConvert::Int(data, "requiredProgress");
    quest->_rewardAmount = WireConvert::Int(data, "rewardAmount");
    quest->_reward = ParseRewardType(data);
    // The progress keeps the low 32 bits of the integer the server sends.
    quest->_progress = static_cast<int32_t>(static_cast<uint32_t>(WireConvert::StrictLong(data, "progress")));
    return quest;
}

std::shared_ptr<IndividualQuestConfig> IndividualQuestConfig::Create(std::optional<std::string> questId,
                                                                     int32_t progress, int32_t requiredProgress,
                                                                     std::optional<std::string> description,
                                                                     bool claimed, RewardType rewardType,
                                                                     int32_t rewardAmount, QuestType questType,
                                                                     QuestParameters parameters) {
    auto quest = std::make_shared<IndividualQuestConfig>();
    quest->_questId = std::move(questId);
    quest->_progress = progress;
    quest->_requiredProgress = requiredProgress;
    quest->_description = std::move(description);
    quest->_claimed = claimed;
    quest->_reward = rewardType;
    quest->_rewardAmount = rewardAmount;
    quest->_type = questType;
    quest->_typeSpecificParameters = std::move(parameters);
    return quest;
}

// With 3 required, progress 1 gives true, progress 3 unclaimed gives false because the reward is
// waiting, and progress 3 claimed gives true again.
bool IndividualQuestConfig::WillEnterGame() const {
    return _type == QuestType::PlayAnyGame && (_claimed || _progress < _requiredProgress);
}

// The receiver stays unchanged, and the copy keeps every other field, type parameters included.
std::shared_ptr<IndividualQuestConfig> IndividualQuestConfig::Mutate(bool claimed, int32_t currentProgress) const {
    auto copy = std::make_shared<IndividualQuestConfig>(*this);
    copy->_claimed = claimed;
    copy->_progress = currentProgress;
    return copy;
}

// QuestConfig::AreQuestsEqual rests on this, so a reworded description alone does not make two
// quest lists differ.
bool IndividualQuestConfig::operator==(const IndividualQuestConfig& other) const {
    return _claimed == other._claimed && _questId == other._questId && _requiredProgress == other._requiredProgress &&
           _rewardAmount == other._rewardAmount && _progress == other._progress && _reward == other._reward &&
           _type == other._type;
}

bool IndividualQuestConfig::Equals(const std::shared_ptr<const IndividualQuestConfig>& first,
                                   const std::shared_ptr<const IndividualQuestConfig>& second) {
    // Two nulls also match here, which leaves the next line to reject a single null before the
    // dereference.
    if (first == second) return true;
    if (!first || !second) return false;
    return *first == *second;
}

} // namespace VantorSDK::Scripts::Data::Model
