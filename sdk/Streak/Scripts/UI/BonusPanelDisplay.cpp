/*
 * Writes a tier's bonus text and, when a theme is set, paints the fill, border and text from the
 * theme entry for the tier's level.
 */
#include "sdk/Streak/Scripts/UI/BonusPanelDisplay.h"

#include "sdk/Streak/Scripts/Data/StreakTheme.h"

#include <cmath>

namespace VantorSDK::Streak::Scripts::UI {

std::string BonusPanelDisplay::BonusText(const VantorSDK::Scripts::Data::Model::Decimal& percentage) {
    // The decimal times 100, first cut to nine places so that a binary near-half (14.4999...) rounds as
    // the decimal half it stands for.
    const double percent = std::round(percentage.ToDouble() * 100.0 * 1e9) / 1e9;
    // 0.145 times 100 is 14.499999999999998 in double; the nine-place cut makes it 14.5, and
    // llround gives 15.
    const long long whole = std::llround(percent);
    return "+" + std::to_string(whole) + "% Vantor Points";
}

void BonusPanelDisplay::SetStreakBonusPercentage(const VantorSDK::Scripts::Data::Model::Decimal& percentage) {
    if (bonusText) bonusText->SetText(BonusText(percentage));
}

void BonusPanelDisplay::Setup(const VantorSDK::Scripts::Data::Model::StreakLevel& level) {
    if (theme) {
        const auto& panel = theme->GetBonusPanelTheme(level.Level);
        if (fillImage) {
            // Colour and sprite are both written either way, so a panel reused for a plain tier
            // loses the sprite of the one before.
            fillImage->SetColor(panel.useImage ? engine::Color::white() : panel.fillColor);
            fillImage->SetSprite(panel.useImage ? panel.fillImage.Get() : nullptr);
        }
        if (borderImage) borderImage->SetColor(panel.borderColor);
        if (bonusText) bonusText->SetColor(panel.textColor);
    }
    SetStreakBonusPercentage(level.RewardPercentage);
}

} // namespace VantorSDK::Streak::Scripts::UI
