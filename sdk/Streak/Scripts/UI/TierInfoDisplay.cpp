/*
 * Fills one tier's row from its level: the badge loads without being waited for, the title and the
 * bonus panel are set at once, and a part whose reference is missing is skipped.
 */
#include "sdk/Streak/Scripts/UI/TierInfoDisplay.h"

#include "runtime/Text.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/UI/BadgeDisplay.h"
#include "sdk/Streak/Scripts/UI/BonusPanelDisplay.h"

namespace VantorSDK::Streak::Scripts::UI {

void TierInfoDisplay::Setup(const VantorSDK::Scripts::Data::Model::StreakLevel& level) {
    if (badgeLoader)
        badgeLoader->LoadFireAndForget(level, [](BadgeDisplay* badge, const VantorSDK::Scripts::Data::Model::StreakLevel& tier) {
            // Reads the tier passed in instead of capturing level.
            badge->Setup(false, tier.RewardPercentage, false, 0);
        });
    if (tierTitleText && theme) tierTitleText->SetText(rt::Format(kTIER_TITLE_FORMAT, theme->GetTierTitle(level.Level)));
    if (bonusPanelDisplay) bonusPanelDisplay->Setup(level);
}

} // namespace VantorSDK::Streak::Scripts::UI
