/*
 * Reads the streak theme from its JSON asset and answers lookups by tier and by reward type.
 * Deserialize parses everything into locals through the small readers above it, which treat an
 * absent field as a default and a field of the wrong type mostly as a FormatException, and then
 * moves the results into the members. The instantiate calls go through GetTier, so an out-of-range
 * level falls back to the default tier, and they hand that tier's template reference to the
 * addressables helper.
 */
#include "sdk/Streak/Scripts/Data/StreakTheme.h"

#include "engine/ColorUtility.h"
#include "engine/rendering/SpriteCatalog.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/AssetLoading/AddressableHelper.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Streak/Scripts/UI/BadgeDisplay.h"
#include "sdk/Streak/Scripts/UI/MascotDisplay.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplay.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Streak::Scripts::Data {

namespace {

using Json = nlohmann::json;
using VantorSDK::Scripts::AssetLoading::AddressableHelper;

// Returns a shared null value when the field is missing, so callers treat an absent field and an
// explicit null alike. The static keeps the returned reference valid; otherwise the result lives
// only as long as data.
const Json& Member(const Json& data, const char* field) {
    static const Json none;
    auto it = data.find(field);
    return it == data.end() ? none : *it;
}

// Absent or null gives an empty string, but any other type throws: a title of 5 fails with "title
// must be a text".
std::string Text(const Json& data, const char* field) {
    const Json& value = Member(data, field);
    if (value.is_null()) return {};
    if (!value.is_string()) throw rt::FormatException(std::string(field) + " must be a text");
    return value.get<std::string>();
}

// The type is tested before the text is parsed, so a number raises this FormatException naming the
// field and not the JSON library's own type error.
engine::Color ColorOf(const Json& data, const char* field, engine::Color fallback) {
    const Json& value = Member(data, field);
    if (value.is_null()) return fallback;
    engine::Color color;
    if (!value.is_string() || !engine::ColorUtility::TryParseHtmlString(value.get<std::string>(), color))
        throw rt::FormatException(std::string(field) + " must be an HTML colour");
    return color;
}

// A template by its addressable key; none when the field is absent.
template <class T>
StreakTheme::Reference<T> ReferenceOf(const Json& data, const char* field) {
    std::string key = Text(data, field);
    // An empty key counts as no template, so callers must be ready for a null reference.
    if (key.empty()) return nullptr;
    return std::make_shared<VantorSDK::Scripts::AssetLoading::ComponentReference<T>>(std::move(key));
}

// Builds one tier from its object. An exception from any field passes up through Deserialize
// before the theme is touched.
StreakTheme::PerTierData TierOf(const Json& data) {
    if (!data.is_object()) throw rt::FormatException("a tier must be an object");
    StreakTheme::PerTierData tier;
    tier.badgeTemplate = ReferenceOf<UI::BadgeDisplay>(data, "badgeTemplate");
    tier.backgroundTemplate = ReferenceOf<UI::MascotDisplay>(data, "backgroundTemplate");
    tier.title = Text(data, "title");
    tier.progressionHeading = Text(data, "progressionHeading");
    const Json& panel = Member(data, "bonusPanelTheme");
    // Without a panel object the tier keeps the struct's defaults: white colours, no image.
    if (panel.is_object()) {
        auto& theme = tier.bonusPanelTheme;
        const Json& useImage = Member(panel, "useImage");
        // Anything but a JSON true reads as false here, with no exception.
        theme.useImage = useImage.is_boolean() && useImage.get<bool>();
        // The current value is passed as its own fallback, so an absent colour stays white.
        theme.fillColor = ColorOf(panel, "fillColor", theme.fillColor);
        theme.fillImage = engine::SpriteCatalog::Get(Text(panel, "fillImage"));
        theme.borderColor = ColorOf(panel, "borderColor", theme.borderColor);
        theme.textColor = ColorOf(panel, "textColor", theme.textColor);
    }
    return tier;
}

} // namespace

// With three tiers, 0 to 2 are found, while -1 and 3 log an error and give the default tier. The
// reference points into the theme, so don't hold it across another Deserialize.
const StreakTheme::PerTierData& StreakTheme::GetTier(int tier) const {
    if (tier >= 0 && static_cast<std::size_t>(tier) < tiers.size()) return tiers[static_cast<std::size_t>(tier)];
    VantorSDK::Scripts::Logging::ULog::LogError(rt::Format("Invalid tier '{0}'! Using default", tier));
    return defaultTier;
}

// The helper gets a bare pointer while the theme keeps ownership of the reference. It is null when
// the tier names no badge.
StreakTheme::Handle<UI::BadgeDisplay> StreakTheme::InstantiateBadgeAsync(int level, engine::Transform* parent,
                                                                         bool instantiateInWorldSpace) const {
    return AddressableHelper::InstantiateAsyncT<UI::BadgeDisplay>(GetTier(level).badgeTemplate.get(), parent,
                                                                  instantiateInWorldSpace);
}

// The mascot's template is the tier field called backgroundTemplate.
StreakTheme::Handle<UI::MascotDisplay> StreakTheme::InstantiateMascotAsync(int level, engine::Transform* parent,
                                                                          bool instantiateInWorldSpace) const {
    return AddressableHelper::InstantiateAsyncT<UI::MascotDisplay>(GetTier(level).backgroundTemplate.get(), parent,
                                                                   instantiateInWorldSpace);
}

VantorSDK::Scripts::AssetLoading::ComponentReference<UI::QuestRewardDisplay>*
StreakTheme::GetQuestRewardTemplateRef(RewardType rewardType) const {
    // There is no default label, so a value outside the enum, such as one cast from a number,
    // leaves the switch and throws. The pointer returned is still owned by the theme and is null
    // when the asset names no template for that type.
    switch (rewardType) {
    case RewardType::PlayerPoints: return questRewardVantorPointsRef.get();
    case RewardType::StreakPoints: return questRewardStreakPointsRef.get();
    case RewardType::StreakTokens:
    case RewardType::Unknown: return questRewardStreakTokensRef.get();
    case RewardType::KeepStreak: return questRewardKeepStreak.get();
    }
    throw rt::ArgumentOutOfRangeException("rewardType", "not a quest reward type");
}

void StreakTheme::Deserialize(const nlohmann::json& data) {
    // Read whole before anything is kept, so a bad asset leaves the theme as it was.
    std::vector<PerTierData> readTiers;
    const Json& list = Member(data, "tiers");
    // A missing or null list is allowed and leaves no tiers, so each lookup then lands on the
    // default tier. Any other type that is not a list is refused.
    if (!list.is_null() && !list.is_array()) throw rt::FormatException("tiers must be a list");
    if (list.is_array())
        for (const auto& tier : list) readTiers.push_back(TierOf(tier));
    PerTierData readDefault = Member(data, "defaultTier").is_null() ? PerTierData{} : TierOf(Member(data, "defaultTier"));
    std::string interval = Text(data, "CollectionIntervalText");
    std::string missedDay = Text(data, "MissedDayInfoText");
    auto tokens = ReferenceOf<UI::QuestRewardDisplay>(data, "questRewardStreakTokensRef");
    auto streakPoints = ReferenceOf<UI::QuestRewardDisplay>(data, "questRewardStreakPointsRef");
    auto vantorPoints = ReferenceOf<UI::QuestRewardDisplay>(data, "questRewardVantorPointsRef");
    auto keepStreak = ReferenceOf<UI::QuestRewardDisplay>(data, "questRewardKeepStreak");
    auto receptacle = ReferenceOf<UI::QuestRewardDisplay>(data, "RewardReceptacleRef");
    auto consumption = ReferenceOf<UI::QuestRewardDisplay>(data, "DailyConsumptionItemRef");
    // All parsing is done by this point, so a format error can no longer leave old and new fields
    // mixed.
    tiers = std::move(readTiers);
    defaultTier = std::move(readDefault);
    CollectionIntervalText = std::move(interval);
    MissedDayInfoText = std::move(missedDay);
    questRewardStreakTokensRef = tokens;
    questRewardStreakPointsRef = streakPoints;
    questRewardVantorPointsRef = vantorPoints;
    questRewardKeepStreak = keepStreak;
    RewardReceptacleRef = receptacle;
    DailyConsumptionItemRef = consumption;
}

} // namespace VantorSDK::Streak::Scripts::Data
