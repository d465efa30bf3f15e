/*
 * Pairs the addressable keys of the streak views with template names, and separately fills the
 * running engine's prefab registry with the templates themselves. The key table only names
 * templates, so a key is of use once the registering call has supplied the template behind it.
 */
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"

#include "engine/Prefab.h"
#include "sdk/Streak/Scripts/UI/ProgressionTemplates.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplayTemplate.h"
#include "sdk/Streak/Scripts/UI/StreakTierTemplates.h"
#include "sdk/Streak/Scripts/UI/Window/StreakInfoWindowTemplate.h"
#include "sdk/Streak/Scripts/UI/Window/StreakViewTemplates.h"

namespace VantorSDK::Streak::Scripts::Loader {

const std::vector<StreakAddressableKey>& StreakAddressableKeys() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<StreakAddressableKey> keys = {
        {"streak-badge", UI::kBadgeTemplate},
        {"streak-mascot", UI::kMascotTemplate},
        {"streak-reward-streak-tokens", UI::kRewardTokensTemplate},
        {"streak-reward-streak-points", UI::kRewardStreakPointsTemplate},
        {"streak-reward-vantor-points", UI::kRewardVantorPointsTemplate},
        {"streak-reward-keep-streak", UI::kRewardKeepStreakTemplate},
        {"streak-window", UI::kStreakWindowTemplate},
        {"streak-dashboard-panel", UI::kStreakDashboardPanelTemplate},
        {"streak-point-animation", UI::kStreakPointAnimationTemplate},
        {"quest-progress-animation", UI::kQuestProgressAnimationTemplate},
    };
    return keys;
}

void RegisterStreakTemplates() {
    using engine::Prefab;
    // One template name stands for its whole group: when it is already registered the group is
    // skipped, which makes repeated calls harmless.
    if (!Prefab::IsRegistered(UI::kBadgeTemplate)) UI::RegisterStreakTierTemplates();
    if (!Prefab::IsRegistered(UI::kRewardTokensTemplate)) UI::RegisterQuestRewardDisplayTemplates();
    if (!Prefab::IsRegistered(UI::kStreakInfoWindowTemplate)) UI::RegisterStreakInfoWindowTemplate();
    if (!Prefab::IsRegistered(UI::kBadgeLoaderTemplate)) UI::RegisterProgressionTemplates();
    if (!Prefab::IsRegistered(UI::kStreakWindowTemplate)) UI::RegisterStreakViewTemplates();
}

} // namespace VantorSDK::Streak::Scripts::Loader
