// The streak of the development backend: a token per won level, the tier the tokens reach, each day's
// consumption of that tier's tokens, streak points per paid level with the tier's bonus, and their
// collection ("vantorsdk-redeemStreakPoints"), at most once per collection interval. Every step reads
// and writes the balance inside the call's transaction.
#include "platform/backend/BackendLog.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/UtcText.h"
#include "runtime/Json.h"

#include <algorithm>
#include <cmath>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

} // namespace

std::size_t DevelopmentBackend::StreakTierOf(std::int64_t tokens) const {
    const auto& tiers = _options.Rules.StreakTiers;
    std::size_t tier = 0;
    for (std::size_t i = 0; i < tiers.size(); ++i)
        if (tiers[i].RequiredTokens <= tokens) tier = i;
    return tier;
}

void DevelopmentBackend::SpendStreakTokens(DevelopmentStore::Balance& balance) const {
    const std::int64_t today = NowMs() / kDayMs;
    // A streak starts counting its days at its first reading; a day ahead of the clock waits for it.
    if (balance.StreakDay == 0) balance.StreakDay = today;
    const auto& tiers = _options.Rules.StreakTiers;
    while (balance.StreakDay < today && balance.StreakTokens > 0 && !tiers.empty()) {
        const int rate = tiers[StreakTierOf(balance.StreakTokens)].TokenConsumptionRate;
        balance.StreakTokens = std::max<std::int64_t>(0, balance.StreakTokens - rate);
        ++balance.StreakDay;
    }
    balance.StreakDay = std::max(balance.StreakDay, today);
}

Json DevelopmentBackend::StreakConfigOf(const DevelopmentStore::Balance& balance) const {
    const auto& rules = _options.Rules;
    Json levels = Json::array();
    levels.get_ref<Json::array_t&>().reserve(rules.StreakTiers.size());
    for (std::size_t i = 0; i < rules.StreakTiers.size(); ++i) {
        const auto& tier = rules.StreakTiers[i];
        Json level = Json::object();
        rt::AppendMember(level, "level", i);
        rt::AppendMember(level, "requiredTokens", tier.RequiredTokens);
        rt::AppendMember(level, "rewardPercentage", tier.RewardPercentage);
        rt::AppendMember(level, "tokenConsumptionRate", tier.TokenConsumptionRate);
        levels.push_back(std::move(level));
    }
    Json config = Json::object();
    rt::AppendMember(config, "streakLevels", std::move(levels));
    rt::AppendMember(config, "streakPoints", balance.StreakPoints);
    rt::AppendMember(config, "streakTokens", balance.StreakTokens);
    rt::AppendMember(config, "streakPointsRedeemableAt", IsoUtc(balance.StreakRedeemableAtMs));
    rt::AppendMember(config, "redeemIntervalDays", rules.RedeemIntervalDays);
    return config;
}

std::int64_t DevelopmentBackend::StreakPointsOfLevel(const DevelopmentStore::Balance& balance) const {
    const auto& rules = _options.Rules;
    const double bonus = rules.StreakTiers.empty() ? 0.0 : rules.StreakTiers[StreakTierOf(balance.StreakTokens)].RewardPercentage;
    return std::llround(rules.StreakPointsPerLevel * (1.0 + bonus));
}

Json DevelopmentBackend::RedeemStreakPoints(const Json&, const std::optional<std::string>& uid) {
    std::string caller = RequireSignedIn(uid);
    auto balance = BalanceOf(caller);
    const std::int64_t now = NowMs();
    if (now < balance.StreakRedeemableAtMs)
        return {{"status", "TOO_SOON"}, {"streakPointsRedeemableAt", IsoUtc(balance.StreakRedeemableAtMs)}};
    if (balance.StreakPoints <= 0) return {{"status", "BELOW_MINIMUM_POINTS"}};
    // The client reads the balance as a 32-bit number: what a full balance cannot take stays as streak points.
    const std::int64_t room = DevelopmentStore::kMaxCount - balance.Points;
    const std::int64_t redeemed = std::min(balance.StreakPoints, room);
    if (redeemed < balance.StreakPoints)
        BackendLog::Warning("the balance of " + caller + " is full at " + std::to_string(DevelopmentStore::kMaxCount) +
                            " points: " + std::to_string(balance.StreakPoints - redeemed) +
                            " streak points were not collected");
    balance.Points += redeemed;
    balance.StreakPoints -= redeemed;
    balance.StreakRedeemableAtMs = now + _options.Rules.RedeemIntervalDays * kDayMs;
    _store->SaveBalance(caller, balance);
    return {{"status", "REDEEMED"}, {"redeemedStreakPoints", redeemed}, {"updatedVantorPoints", balance.Points}};
}

} // namespace platform::backend
