#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"

#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"

namespace VantorSDK::Streak::Scripts::UI {

void StreakPointPanelDisplay::Setup(std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig> urc,
                                    std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> onPressed) {
    _onPressed = std::move(onPressed);
    OnUserRewardConfigUpdated(std::move(urc));
}

void StreakPointPanelDisplay::OnUserRewardConfigUpdated(std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig> urc) {
    if (!urc) return;
    const auto& streak = urc ? urc->StreakConfig : nullptr;
    const int points = streak ? streak->Points : 0;
    _canCollect = streak && streak->CanRedeem();
    if (pointsText) pointsText->SetText(VantorSDK::Scripts::Helper::Formatting::FormatVantorPoints(points));
    if (tierText && theme && streak && !streak->IsEmpty()) tierText->SetText(theme->GetTierTitle(streak->CurrentLevel().Level));
}

void StreakPointPanelDisplay::OnEnable() {
    VantorSDK::Scripts::Data::UserDataManager::UserRewardConfigUpdated += rt::Delegate<
        VantorSDK::Scripts::Data::UserDataManager::UserRewardConfigPtr>::Member<&StreakPointPanelDisplay::OnUserRewardConfigUpdated>(this);
}

void StreakPointPanelDisplay::OnDisable() {
    VantorSDK::Scripts::Data::UserDataManager::UserRewardConfigUpdated -= rt::Delegate<
        VantorSDK::Scripts::Data::UserDataManager::UserRewardConfigPtr>::Member<&StreakPointPanelDisplay::OnUserRewardConfigUpdated>(this);
}

void StreakPointPanelDisplay::SetInteractable(bool interactable) {
    if (button) button->SetInteractable(interactable);
}

void StreakPointPanelDisplay::OnPressed() {
    if (_onPressed) _onPressed->Execute();
}

} // namespace VantorSDK::Streak::Scripts::UI
