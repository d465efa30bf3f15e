#pragma once
// The streak feature's look per tier and per quest reward type: each tier's badge and mascot templates,
// title, progression heading and bonus-panel colours, the reward icon templates and two texts. The
// backend decides tiers and rewards; the theme only maps them to presentation. One asset, "Streak/Streak
// Theme", read from the resources; its templates are addressable keys.
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/rendering/Sprite.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/AssetLoading/ComponentReference.h"
#include "sdk/Scripts/General/LazyScriptableObjectSingleton.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Streak::Scripts::UI {
class BadgeDisplay;
class MascotDisplay;
class QuestRewardDisplay;
} // namespace VantorSDK::Streak::Scripts::UI

namespace VantorSDK::Streak::Scripts::Data {

class StreakTheme : public VantorSDK::Scripts::General::LazyScriptableObjectSingleton<StreakTheme> {
public:
    template <class T>
    using Reference = std::shared_ptr<VantorSDK::Scripts::AssetLoading::ComponentReference<T>>;
    template <class T>
    using Handle = platform::addressables::AsyncOperationHandle<T*>;

    struct BonusPointPanelTheme {
        bool useImage = false;
        engine::Color fillColor = engine::Color::white();
        engine::Ref<engine::Sprite> fillImage;
        engine::Color borderColor = engine::Color::white();
        engine::Color textColor = engine::Color::white();
    };
    struct PerTierData {
        Reference<UI::BadgeDisplay> badgeTemplate;
        Reference<UI::MascotDisplay> backgroundTemplate;
        std::string title;
        std::string progressionHeading;
        BonusPointPanelTheme bonusPanelTheme;
    };

    std::vector<PerTierData> tiers;
    PerTierData defaultTier;
    // Format texts with one placeholder {0}.
    std::string CollectionIntervalText;
    std::string MissedDayInfoText;
    Reference<UI::QuestRewardDisplay> questRewardStreakTokensRef, questRewardStreakPointsRef, questRewardVantorPointsRef,
        questRewardKeepStreak;
    Reference<UI::QuestRewardDisplay> RewardReceptacleRef;
    Reference<UI::QuestRewardDisplay> DailyConsumptionItemRef;

    // tiers[tier], or the default tier with the error "Invalid tier '{0}'! Using default".
    const PerTierData& GetTier(int tier) const;
    Handle<UI::BadgeDisplay> InstantiateBadgeAsync(int level, engine::Transform* parent, bool instantiateInWorldSpace) const;
    Handle<UI::MascotDisplay> InstantiateMascotAsync(int level, engine::Transform* parent, bool instantiateInWorldSpace) const;
    const std::string& GetTierTitle(int level) const { return GetTier(level).title; }
    const std::string& GetProgressionHeadingText(int level) const { return GetTier(level).progressionHeading; }
    const BonusPointPanelTheme& GetBonusPanelTheme(int level) const { return GetTier(level).bonusPanelTheme; }
    // The icon of a reward type: Unknown shows the streak tokens' icon.
    VantorSDK::Scripts::AssetLoading::ComponentReference<UI::QuestRewardDisplay>* GetQuestRewardTemplateRef(RewardType rewardType) const;

    // The asset's fields by name; colours as HTML colour texts, sprites by id, templates by addressable key.
    void Deserialize(const nlohmann::json& data) override;
};

} // namespace VantorSDK::Streak::Scripts::Data

RT_TYPE_NAME(VantorSDK::Streak::Scripts::Data::StreakTheme, "VantorSDK.Streak.Scripts.Data.StreakTheme")
VANTOR_RESOURCE_LOCATION(VantorSDK::Streak::Scripts::Data::StreakTheme, "Streak/Streak Theme")
