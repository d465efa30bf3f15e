/*
 * Builds a player's streak state from a reply and answers questions about it: the current tier,
 * the next tier and whether points can be redeemed. Reading sorts the tiers by level, and both
 * tier lookups depend on that order. Finished configurations are handed out as pointers to const,
 * so a change of points or tokens produces a copy.
 */
#include "sdk/Scripts/Data/Model/StreakConfig.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Data::Model {

using Json = nlohmann::ordered_json;

// Built at the first call and shared from then on. Its redeemable time is taken from the clock
// hook at that moment and does not move afterwards.
const std::shared_ptr<const StreakConfig>& StreakConfig::Empty() {
    static const std::shared_ptr<const StreakConfig> empty = [] {
        auto config = std::make_shared<StreakConfig>();
        config->NextRedeemableTimeUtc = RecordHooks::UtcNow() + std::chrono::hours(24 * 365);
        return std::shared_ptr<const StreakConfig>(std::move(config));
    }();
    return empty;
}

// Checks run in the order block, levels, redeemable time, then numbers, so a reply with several
// faults reports the first of these.
std::shared_ptr<const StreakConfig> StreakConfig::From(const Json& urcData) {
    const Json* block = WireConvert::Object(urcData, "streakConfig");
    if (!block) throw rt::NullReferenceException("StreakConfig::From: the reply has no streakConfig block");

    auto config = std::make_shared<StreakConfig>();
    const Json* levels = WireConvert::Find(*block, "streakLevels");
    if (!levels || !levels->is_array()) throw rt::ArgumentNullException("source");
    for (const auto& element : *levels) {
        if (!element.is_object())
            throw rt::InvalidCastException(
                fmt::format("Unable to cast a value of type '{}' to a streak level.", element.type_name()));
        config->Levels.push_back(StreakLevel::From(element));
    }
    // The tier lookups walk this list from front to back. Levels with the same number keep their
    // order in the reply.
    std::stable_sort(config->Levels.begin(), config->Levels.end(),
                     [](const StreakLevel& a, const StreakLevel& b) { return a.Level < b.Level; });

    const Json* redeemableAt = WireConvert::Find(*block, "streakPointsRedeemableAt");
    if (!redeemableAt) throw rt::ArgumentNullException("s");
    auto text = WireConvert::ToText(redeemableAt, "streakPointsRedeemableAt");
    auto time = WireConvert::TryParseDateTime(*text);
    if (!time)
        throw rt::FormatException("String '" + *text + "' was not recognized as a valid DateTime.");
    config->NextRedeemableTimeUtc = *time;

    // The default of 15 applies only when the key is absent. A key that is present with null is
    // read as 0.
    config->RedeemIntervalDays = WireConvert::Has(*block, "redeemIntervalDays")
                                     ? WireConvert::Int(*block, "redeemIntervalDays")
                                     : kDEFAULT_REDEEM_INTERVAL_DAYS;
    config->Points = WireConvert::Int(*block, "streakPoints");
    config->Tokens = WireConvert::Int(*block, "streakTokens");
    return config;
}

// Keeps overwriting the candidate, so the last match wins. With requirements 0, 5 and 20 and 10
// tokens, the second level is returned. The reference points into Levels and lives only as long as
// this object.
const StreakLevel& StreakConfig::CurrentLevel() const {
    if (Levels.empty()) throw rt::InvalidOperationException("Sequence contains no elements");
    const StreakLevel* current = nullptr;
    for (const auto& level : Levels)
        if (level.RequiredTokens <= Tokens) current = &level;
    return current ? *current : Levels.front();
}

const StreakLevel& StreakConfig::NextLevelRequirements() const {
    if (Levels.empty()) throw rt::InvalidOperationException("Sequence contains no elements");
    for (const auto& level : Levels)
        if (level.RequiredTokens > Tokens) return level;
    // Reached when the tokens meet every requirement: the player is at the top, so the current
    // level stands in for the next.
    return CurrentLevel();
}

// The exact redeemable moment already counts, but there must be at least one point.
bool StreakConfig::CanRedeem() const { return RecordHooks::UtcNow() >= NextRedeemableTimeUtc && Points > 0; }

std::shared_ptr<const StreakConfig> StreakConfig::Clone() const { return std::make_shared<StreakConfig>(*this); }

// The copy has its own level list and keeps the redeemable time and interval; this object is
// untouched.
std::shared_ptr<const StreakConfig> StreakConfig::Mutate(int32_t newPoints, int32_t newTokens) const {
    auto copy = std::make_shared<StreakConfig>(*this);
    copy->Points = newPoints;
    copy->Tokens = newTokens;
    return copy;
}

bool StreakConfig::operator==(const StreakConfig& other) const {
    return Levels == other.Levels && Points == other.Points && Tokens == other.Tokens &&
           NextRedeemableTimeUtc == other.NextRedeemableTimeUtc;
}

bool StreakConfig::Equals(const std::shared_ptr<const StreakConfig>& first,
                          const std::shared_ptr<const StreakConfig>& second) {
    // Covers two nulls as well as the same object, so the next line only has to reject a single
    // null.
    if (first == second) return true;
    if (!first || !second) return false;
    return *first == *second;
}

} // namespace VantorSDK::Scripts::Data::Model
