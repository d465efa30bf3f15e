#pragma once
// The streak-point panel: on the dashboard, the player's streak points, the current tier's badge and a
// shine while a quest can be claimed, and a press that opens the streak window; in the game scene, the
// same panel sliding in while a won level's streak points count up. It follows every reward
// configuration from its creation to its end. Its animations read the booleans "Visible" and "Shining"
// and the trigger "Instantly Visible". Main thread only.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"

#include <memory>

namespace VantorSDK::Streak::Scripts::Loader {
class BadgeLoader;
}

namespace VantorSDK::Streak::Scripts::UI {

class QuestRewardDisplay;

class StreakPointPanelDisplay : public engine::Component {
public:
    using UserRewardConfigPtr = std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig>;
    static constexpr const char* kVisible = "Visible";
    static constexpr const char* kInstantlyVisible = "Instantly Visible";
    static constexpr const char* kShining = "Shining";
    static constexpr const char* kUnknownPoints = "???";

    // Editor-set.
    rt::Event<> onSetup;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::TextLabel> streakPointsText;
    engine::Ref<engine::Animator> panelAnimator;
    engine::Ref<engine::Animator> shineAnimator;
    engine::Ref<Loader::BadgeLoader> badgeLoader;
    engine::Ref<QuestRewardDisplay> panelIcon;
    bool autoUpdateStreakPoints = true;
    bool shineWhenClaimableQuestAvailable = true;
    bool enableTierEffects = false;

    // A null command: ArgumentNullException "onClick".
    void Setup(UserRewardConfigPtr currentUrc, std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> onClick);
    void Open();
    void SetStreakPoints(int points);
    void SlideIn();
    void SlideOut();
    void ShowInstantly();
    void SetShining(bool shining);
    void SetInteractable(bool interactable);
    // The points refresh an enabled panel started without a configuration (for callers that wait).
    const rt::Task<>& PendingRefresh() const { return _pendingRefresh; }

    void OnUserRewardConfigUpdated(UserRewardConfigPtr urc);
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static rt::Task<> RefreshPointsAsync(engine::Ref<StreakPointPanelDisplay> self);

    std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> _onCommandClicked;
    rt::Task<> _pendingRefresh = rt::CompletedTask();
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakPointPanelDisplay, "VantorSDK.Streak.Scripts.UI.StreakPointPanelDisplay")
