#pragma once
// Opens the streak window by itself, once per run, when the player arrives in the dashboard with streak
// points ready to collect: it waits, under a blocking overlay, until nothing covers the screen (the
// loading clouds, the end-of-level points display, the in-app browser, the message center) for one whole
// pass, then presses the streak-point panel and waits at most kTIMEOUT_MS for the window to show. It sits
// beside the dashboard's streak-point panel, whose set-up event calls OnPanelSetup. Main thread only.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/ui/Button.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"

#include <memory>

namespace VantorSDK::Streak::Scripts::UI {

class StreakPointPanelDisplay;

class RedirectToStreakWindow : public engine::Component {
public:
    using UserRewardConfigPtr = std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig>;

    // How long the redirect waits for the window to show, in milliseconds.
    static constexpr double kTIMEOUT_MS = 5000.0;
    // Set at the first redirect of the run; there is no second one, whatever became of the first.
    static inline engine::RunStatic<bool> _redirectedThisSession{false};

    // Editor-set.
    engine::Ref<StreakPointPanelDisplay> streakPanel;
    // No redirect while it is not interactable.
    engine::Ref<engine::Button> panelButton;

    // Bound to the panel's set-up event: the current configuration of a signed-in player, as an update.
    void OnPanelSetup();
    void OnUserRewardConfigUpdated(UserRewardConfigPtr urc);
    // The redirect this component started, for callers that wait for it.
    const rt::Task<>& PendingRedirect() const { return _pendingRedirect; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static rt::Task<> RedirectPlayerToStreakWindow(engine::Ref<RedirectToStreakWindow> self, rt::CancellationToken token);
    static rt::Task<> WaitUntilClearToShow(engine::Ref<engine::GameObject> overlay, rt::CancellationToken token);

    rt::Task<> _pendingRedirect = rt::CompletedTask();
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::RedirectToStreakWindow, "VantorSDK.Streak.Scripts.UI.RedirectToStreakWindow")
