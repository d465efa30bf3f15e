// The daily quests of the development backend: every signed-in player gets the configured quests each
// UTC day, play quests count the day's won levels, launch and link quests are complete from the start,
// and a complete quest's reward is claimed once ("vantorsdk-questComplete"). Every step reads and writes
// the player's rows inside the call's transaction.
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FunctionsException.h"

#include <algorithm>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;
using Quest = DevelopmentBackend::GameRules::Quest;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

bool IsPlayQuest(const Quest& quest) { return quest.Type == "PLAY_ANY_GAME"; }

// The player's row of a quest for the day, or the quest as it starts.
DevelopmentStore::QuestProgress ProgressOf(const Quest& quest, const std::vector<DevelopmentStore::QuestProgress>& rows) {
    for (const auto& row : rows)
        if (row.QuestId == quest.Id) return row;
    return {quest.Id, IsPlayQuest(quest) ? 0 : quest.RequiredProgress, false};
}

} // namespace

Json DevelopmentBackend::QuestConfigOf(const std::optional<std::string>& uid) {
    const std::int64_t now = NowMs();
    const std::int64_t day = now / kDayMs;
    Json quests = Json::array();
    if (uid) {
        const auto rows = _store->LoadQuestProgress(*uid, day);
        for (const Quest& quest : _options.Rules.Quests) {
            const auto progress = ProgressOf(quest, rows);
            Json entry = {{"id", quest.Id},
                          {"description", quest.Description},
                          {"questType", quest.Type},
                          {"progress", progress.Progress},
                          {"requiredProgress", quest.RequiredProgress},
                          {"claimed", progress.Claimed},
                          {"rewardType", quest.RewardType},
                          {"rewardAmount", quest.RewardAmount}};
            if (quest.Type == "LAUNCH_GAME") {
                entry["bundleId"] = quest.BundleId;
                entry["landingUrl"] = quest.LandingUrl;
            } else if (quest.Type == "LAUNCH_URL") {
                entry["url"] = quest.Url;
            }
            quests.push_back(std::move(entry));
        }
    }
    return {{"resetTimerMs", (day + 1) * kDayMs - now}, {"quests", std::move(quests)}};
}

void DevelopmentBackend::AdvancePlayQuests(const std::string& uid) {
    const std::int64_t day = NowMs() / kDayMs;
    const auto rows = _store->LoadQuestProgress(uid, day);
    for (const Quest& quest : _options.Rules.Quests) {
        if (!IsPlayQuest(quest)) continue;
        auto progress = ProgressOf(quest, rows);
        if (progress.Claimed || progress.Progress >= quest.RequiredProgress) continue;
        ++progress.Progress;
        _store->SaveQuestProgress(uid, day, progress);
    }
}

Json DevelopmentBackend::QuestComplete(const Json& data, const std::optional<std::string>& uid) {
    std::string caller = RequireSignedIn(uid);
    auto id = data.find("questId");
    if (id == data.end() || !id->is_string()) 
        throw FunctionsException(FunctionsErrorCode::InvalidArgument, "questId must be a quest's id");
    const auto& quests = _options.Rules.Quests;
    auto quest = std::find_if(quests.begin(), quests.end(), [&](const Quest& q) { return q.Id == id->get<std::string>(); });
    if (quest == quests.end()) return {{"status", "INVALID_QUEST_ID"}};
    const std::int64_t day = NowMs() / kDayMs;
    auto progress = ProgressOf(*quest, _store->LoadQuestProgress(caller, day));
    if (progress.Claimed) return {{"status", "ALREADY_CLAIMED"}};
    if (progress.Progress < quest->RequiredProgress) return {{"status", "NOT_ENOUGH_PLAYS"}};

    auto balance = BalanceOf(caller);
    // What a full count cannot take is not credited: the client reads every count as a 32-bit number.
    auto credit = [](std::int64_t& count, std::int64_t amount) {
        const std::int64_t added = std::min(amount, DevelopmentStore::kMaxCount - count);
        count += added;
        return added;
    };
    std::int64_t credited = quest->RewardAmount;
    if (quest->RewardType == "PLAYER_POINTS") {
        credited = credit(balance.Points, quest->RewardAmount);
    } else if (quest->RewardType == "STREAK_POINTS") {
        credited = credit(balance.StreakPoints, quest->RewardAmount);
    } else if (quest->RewardType == "STREAK_TOKENS") {
        credited = credit(balance.StreakTokens, quest->RewardAmount);
    } else if (quest->RewardType == "KEEP_STREAK") {
        // The balance was spent up to today: the next days up to the amount take nothing away.
        balance.StreakDay = std::max(balance.StreakDay, day) + quest->RewardAmount;
    }
    progress.Claimed = true;
    _store->SaveQuestProgress(caller, day, progress);
    _store->SaveBalance(caller, balance);
    const auto& tiers = _options.Rules.StreakTiers;
    const bool maxed = !tiers.empty() && StreakTierOf(balance.StreakTokens) == tiers.size() - 1 &&
                       balance.StreakTokens >= tiers.back().RequiredTokens;
    return {{"status", "CLAIM"},
            {"rewardAmount", credited},
            {"totalTokens", balance.StreakTokens},
            {"rewardType", quest->RewardType},
            {"maxed", maxed}};
}

} // namespace platform::backend
