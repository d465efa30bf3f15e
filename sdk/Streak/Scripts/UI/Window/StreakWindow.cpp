#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"

namespace VantorSDK::Streak::Scripts::UI {

using VantorSDK::Scripts::Data::UserDataManager;

void StreakWindow::Setup(engine::Camera*, std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> closeCommand) {
    _closeCommand = std::move(closeCommand);
    OnUserRewardConfigUpdated(UserDataManager::IsCreated() ? UserDataManager::Instance()->UserRewardConfig : nullptr);
}

void StreakWindow::Close() {
    if (_closeCommand) _closeCommand->Execute();
}

void StreakWindow::OnUserRewardConfigUpdated(std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig> config) {
    if (!streakPointClaimButton) return;
    streakPointClaimButton->SetClaimable(config && config->StreakConfig && config->StreakConfig->CanRedeem());
}

void StreakWindow::OnEnable() {
    UserDataManager::UserRewardConfigUpdated +=
        rt::Delegate<UserDataManager::UserRewardConfigPtr>::Member<&StreakWindow::OnUserRewardConfigUpdated>(this);
}

void StreakWindow::OnDisable() {
    UserDataManager::UserRewardConfigUpdated -=
        rt::Delegate<UserDataManager::UserRewardConfigPtr>::Member<&StreakWindow::OnUserRewardConfigUpdated>(this);
}

} // namespace VantorSDK::Streak::Scripts::UI
