/*
 * Fills one follow button from the values it is given and points its press at the manager's
 * confirmation. The overload with a label runs the shorter one first and then sets the text, so
 * both share one path.
 */
#include "sdk/Scripts/Follow Feature/FollowButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Follow Feature/FollowButtonManager.h"

namespace VantorSDK::Scripts::FollowFeature {

void FollowButton::CreateFollowButton(std::int32_t importedRewardAmount, engine::Sprite* importedImage, std::string url,
                                      engine::Color color) {
    if (button) {
        // The press keeps one listener, so a second call replaces the old url instead of adding to
        // it.
        button->onClick.Clear();
        button->onClick += rt::Delegate<>(
            [url] {
                // Looked up at the press; without a manager nothing happens.
                if (auto* manager = FollowButtonManager::Instance()) manager->PopUpMessage(url);
            },
            "FollowButton.PopUpMessage");
    }
    if (rewardAmount) rewardAmount->SetText(std::to_string(importedRewardAmount));
    if (icon) icon->SetSprite(importedImage);
    if (fillColor) fillColor->SetColor(color);
}

void FollowButton::CreateFollowButton(std::int32_t importedRewardAmount, engine::Sprite* importedImage, std::string url,
                                      engine::Color color, const std::string& importedFollowText) {
    CreateFollowButton(importedRewardAmount, importedImage, std::move(url), color);
    if (followText) followText->SetText(importedFollowText);
}

} // namespace VantorSDK::Scripts::FollowFeature
