#pragma once
// The full-screen streak window: the tier ladder and token jar, the current tier panels, the streak
// points with their claim button and the countdown to the next collection, and the quest list with its
// reset countdown. It is built from the current reward configuration (one build at a time across all
// windows; a build asked for while one runs is dropped) and rebuilt when a new configuration changes
// the streak or the quests. Its first build can lock the close button until the player tried to collect
// collectable streak points, or claimed claimable quests; later builds only release locks. While it is
// enabled it blocks banner adverts (when a policy is registered); a visible message center or a sign-out
// closes it. Main thread only.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/Ref.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/QuestConfig.h"
#include "sdk/Scripts/Data/Model/StreakConfig.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/General/AsyncSemaphore.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/UI/CountdownTimer.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

class UserEventArgs;

namespace VantorSDK::Streak::Scripts::UI {

class ClaimButton;
class ProgressionDisplay;
class QuestListDisplay;
class QuestRewardDisplay;
class StreakPointClaimButton;

class StreakWindow : public engine::Component {
public:
    using UserRewardConfigPtr = std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig>;
    using StreakConfigPtr = std::shared_ptr<const VantorSDK::Scripts::Data::Model::StreakConfig>;
    using QuestConfigPtr = std::shared_ptr<const VantorSDK::Scripts::Data::Model::QuestConfig>;
    using CommandPtr = std::shared_ptr<SharedSDK::Scripts::Framework::ICommand>;

    // The quest progress the player saw when a window was last closed, until the quests reset.
    class QuestProgressCache {
    public:
        using Clock = std::chrono::system_clock;
        bool IsExpired() const { return _expiration <= Clock::now(); }
        // Null: ArgumentNullException "config".
        void RememberSeenProgress(const QuestConfigPtr& config);
        // 0 when expired or unknown; null: ArgumentNullException "quest".
        int GetPreviouslySeenProgress(const Data::IndividualQuestConfig* quest) const;

    private:
        std::map<std::string, int> _questProgress;
        Clock::time_point _expiration{};
    };

    static constexpr double kLINGERING_QUOTE_AND_POINT_ANIMATION_TIME = 2.0;
    static constexpr const char* kLoading = "Loading";
    static constexpr const char* kWindowName = "Streak Display Window";

    // Raised with the window's visibility; add and remove from any thread.
    static inline engine::RunStatic<rt::Event<bool>> VisibilityChanged{engine::kPrepared, &VantorSDK::Scripts::General::WithEmptyHandler};
    // One interface build at a time, across all windows.
    static void MakeSemaphore(std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore>& semaphore) {
        semaphore = std::make_shared<VantorSDK::Scripts::General::AsyncSemaphore>(1, 1);
    }
    static inline engine::RunStatic<std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore>> UiSetupSemaphore{
        engine::kPrepared, &StreakWindow::MakeSemaphore};
    static inline engine::RunStatic<QuestProgressCache> CachedProgressFromLastVisit;

    // Editor-set.
    engine::Ref<engine::Canvas> ownCanvas;
    engine::Ref<ProgressionDisplay> progressionDisplay;
    engine::Ref<QuestListDisplay> questListDisplay;
    engine::Ref<engine::TextLabel> streakPointsText;
    engine::Ref<VantorSDK::Scripts::UI::CountdownTimer> collectionDayTimer;
    engine::Ref<StreakPointClaimButton> claimButton;
    engine::Ref<VantorSDK::Scripts::UI::CountdownTimer> questResetTimer;
    engine::Ref<engine::Animator> ownAnimator;
    engine::Ref<ClaimButton> closeButton;
    engine::Ref<engine::Button> forcedCollectButton;
    engine::Ref<engine::Button> forcedQuestClaimButton;
    engine::Prefab infoWindowTemplate;

    // Null camera: ArgumentNullException "canvasCamera"; null command: "closeCommand".
    void Setup(engine::Camera* canvasCamera, CommandPtr closeCommand);
    void CreateInterface(bool isCreatingWindow);
    void Close();
    void OnCollectionTimerExpired();
    void OnQuestTimerExpired();
    void OnInfoButtonPressed();
    void OnAttemptedToCollectStreakPoints();
    void OnCollectAllQuestsPressed();
    void OnQuestClaimAttempt(std::shared_ptr<Data::IndividualQuestConfig> quest);
    void OnQuestClaimed(QuestRewardDisplay* reward, const Data::QuestCompleteResult& result);
    void UpdateStreakPointLock(bool canLock);
    void UpdateQuestLock(bool canLock);
    void SetStreakPoints(int points);
    // Developer actions.
    void ForceUpdateUrc();
    void TestCollectionCounter();

    bool LockedUntilStreakPointsClaimed() const { return _lockedUntilStreakPointsClaimed; }
    bool LockedUntilQuestsClaimed() const { return _lockedUntilQuestsClaimed; }
    const StreakConfigPtr& ShownStreakConfig() const { return _streakConfig; }
    const QuestConfigPtr& ShownQuestConfig() const { return _questConfig; }
    // The build last started (for callers that wait for it).
    const rt::Task<>& PendingBuild() const { return _pendingBuild; }

    void OnUserRewardConfigUpdated(UserRewardConfigPtr urc);
    void OnEnable() override;
    void OnDisable() override;

private:
    static rt::Task<> CreateInterfaceAsync(engine::Ref<StreakWindow> self, bool isCreatingWindow);
    static rt::Task<> QuestTimerExpiredAsync(engine::Ref<StreakWindow> self);
    static rt::Task<> RefreshAfterClaimAsync(engine::Ref<StreakWindow> self);
    static engine::Routine HideLingeringPanels();
    void BuildInterface(bool isCreatingWindow);
    void OnUserSignedOut(std::shared_ptr<const UserEventArgs> args);
    void OnNotificationCenterVisible();
    void SomethingWentWrongCloseWindow();
    void UpdateWindowLockedState();
    bool AnyQuestClaimable(const std::optional<std::string>& exceptQuestId = std::nullopt, bool except = false) const;
    void BlockBanners(bool blocked);

    CommandPtr _closeWindowCommand;
    StreakConfigPtr _streakConfig;
    QuestConfigPtr _questConfig;
    // The advert policy found when the window was enabled (a service component), or none.
    engine::Ref<engine::Component> _adConfiguration;
    bool _lockedUntilStreakPointsClaimed = false;
    bool _lockedUntilQuestsClaimed = false;
    rt::Task<> _pendingBuild = rt::CompletedTask();
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakWindow, "VantorSDK.Streak.Scripts.UI.StreakWindow")
