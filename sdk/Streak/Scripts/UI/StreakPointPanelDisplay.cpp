/*
 * Shows the streak points, badge, shine and tier effect of the current reward configuration.
 * Configurations arrive through Setup, the user data manager's event and OnEnable, and all go
 * through OnUserRewardConfigUpdated; only the refresh started without a configuration writes the
 * points directly. The slide methods just set animator parameters, and linked parts may be unset,
 * so each is tested before use.
 */
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"

#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplay.h"

namespace VantorSDK::Streak::Scripts::UI {

namespace {
using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Logging::ULog;
} // namespace

// Subscribes here and not in OnEnable, so a panel that is switched off still follows updates.
// OnDestroy must remove the same delegate, because it holds a plain pointer to this panel.
void StreakPointPanelDisplay::Awake() {
    UserDataManager::UserRewardConfigUpdated +=
        rt::Delegate<UserRewardConfigPtr>::Member<&StreakPointPanelDisplay::OnUserRewardConfigUpdated>(this);
}

void StreakPointPanelDisplay::OnDestroy() {
    UserDataManager::UserRewardConfigUpdated -=
        rt::Delegate<UserRewardConfigPtr>::Member<&StreakPointPanelDisplay::OnUserRewardConfigUpdated>(this);
}

void StreakPointPanelDisplay::Setup(UserRewardConfigPtr currentUrc, std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> onClick) {
    // Checked before anything is stored, so a failed Setup changes nothing. onSetup is raised
    // last, when the panel already shows the configuration.
    if (!onClick) throw rt::ArgumentNullException("onClick");
    _onCommandClicked = std::move(onClick);
    OnUserRewardConfigUpdated(std::move(currentUrc));
    onSetup.Raise();
}

void StreakPointPanelDisplay::Open() {
    if (_onCommandClicked) _onCommandClicked->Execute();
}

void StreakPointPanelDisplay::OnUserRewardConfigUpdated(UserRewardConfigPtr urc) {
    if (!urc || !urc->IsSignedIn) {
        if (streakPointsText) streakPointsText->SetText(kUnknownPoints);
        return;
    }
    const auto& streak = urc->StreakConfig;
    if (!streak) {
        ULog::LogError("StreakPointPanelDisplay:URC: streak config not found");
        return;
    }
    // A streak without tiers leaves the whole panel as it was, and CurrentLevel below is not
    // asked.
    if (streak->IsEmpty()) return;
    if (autoUpdateStreakPoints) SetStreakPoints(streak->Points);
    if (shineWhenClaimableQuestAvailable) {
        bool claimable = false;
        if (urc->QuestConfig)
            for (const auto& quest : urc->QuestConfig->Quests) claimable = claimable || (quest && quest->CanBeClaimed());
        SetShining(claimable);
    }
    if (badgeLoader) badgeLoader->LoadFireAndForget(streak->CurrentLevel(), nullptr);
    if (enableTierEffects && panelIcon) panelIcon->EnableTierEffect(streak->CurrentLevel().Level);
}

void StreakPointPanelDisplay::OnEnable() {
    auto* users = UserDataManager::Instance();
    if (!users || !users->IsSignedIn()) {
        SetStreakPoints(0);
        return;
    }
    if (users->UserRewardConfig) {
        OnUserRewardConfigUpdated(users->UserRewardConfig);
        return;
    }
    if (!autoUpdateStreakPoints) return;
    if (streakPointsText) streakPointsText->SetText(kUnknownPoints);
    _pendingRefresh = RefreshPointsAsync(engine::Ref<StreakPointPanelDisplay>(this));
    rt::Forget(_pendingRefresh, "StreakPointPanelDisplay.UpdatePoints");
}

// Static with its own Ref, because the panel may be destroyed while the fetch is running.
rt::Task<> StreakPointPanelDisplay::RefreshPointsAsync(engine::Ref<StreakPointPanelDisplay> self) {
    rt::CancellationToken token = self->destroyCancellationToken();
    auto* users = UserDataManager::Instance();
    if (!users) co_return;
    rt::Task<UserRewardConfigPtr> fetch = users->GetUserRewardConfig(false);
    rt::Settled<UserRewardConfigPtr> fetched = co_await rt::Settle(fetch);
    if (!fetched) {
        ULog::Log(fetched.Failure(), "StreakDashboardDisplay:UpdatePoints", false, true);
        co_return;
    }
    // Both are tested after the wait, before the panel is touched again.
    if (token.IsCancellationRequested() || !self) co_return;
    const UserRewardConfigPtr& urc = fetched.Value();
    if (urc && urc->IsSignedIn && urc->StreakConfig) self->SetStreakPoints(urc->StreakConfig->Points);
}

void StreakPointPanelDisplay::SetStreakPoints(int points) {
    if (streakPointsText) streakPointsText->SetText(VantorSDK::Scripts::Helper::Formatting::FormatVantorPoints(points));
}

void StreakPointPanelDisplay::SlideIn() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (panelAnimator) panelAnimator->SetBool(kVisible, true);
}

void StreakPointPanelDisplay::SlideOut() {
    if (!gameObject()->activeInHierarchy()) return;
    if (panelAnimator) {
        // Clears a pending instant show, so that it cannot compete with the slide out. The object
        // itself stays active.
        panelAnimator->ResetTrigger(kInstantlyVisible);
        panelAnimator->SetBool(kVisible, false);
    }
}

void StreakPointPanelDisplay::ShowInstantly() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (panelAnimator) {
        panelAnimator->SetBool(kVisible, true);
        panelAnimator->SetTrigger(kInstantlyVisible);
    }
}

void StreakPointPanelDisplay::SetShining(bool shining) {
    if (shineAnimator) shineAnimator->SetBool(kShining, shining);
}

void StreakPointPanelDisplay::SetInteractable(bool interactable) {
    if (button) button->SetInteractable(interactable);
}

} // namespace VantorSDK::Streak::Scripts::UI
