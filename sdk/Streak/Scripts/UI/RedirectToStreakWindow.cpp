/*
 * Turns reward-configuration updates into at most one redirect per run. The update event hooked in
 * OnEnable and the panel's set-up both end in OnUserRewardConfigUpdated, which checks sign-in,
 * claimability, scene and button before it starts a static coroutine. That coroutine puts up the
 * overlay, lets WaitUntilClearToShow loop until a pass finds nothing in the way, opens the panel
 * and races the window's visibility event against a timeout. Failures of the wait and of the
 * opening are kept in a variable instead of leaving the coroutine, so the overlay is still
 * destroyed at the end.
 */
#include "sdk/Streak/Scripts/UI/RedirectToStreakWindow.h"

#include "engine/SceneManager.h"
#include "platform/browser/InAppBrowser.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Config/BlockingOverlay.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Game/PointsAnimation.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include <functional>

namespace VantorSDK::Streak::Scripts::UI {

namespace {

using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Loading::SceneChecker;
using VantorSDK::Scripts::Logging::ULog;

// The IsCreated test comes first so that Instance() is not reached while there is no manager; the
// helpers below follow the same order.
bool SignedIn() { return UserDataManager::IsCreated() && UserDataManager::Instance()->IsSignedIn(); }

bool MessageCenterVisible() {
    using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager;
    return NotificationCenterManager::IsCreated() && NotificationCenterManager::Instance()->IsNotificationCenterVisible();
}

bool PointsDisplayBusy() {
    using VantorSDK::Scripts::Game::PointsAnimation;
    return PointsAnimation::IsCreated() && PointsAnimation::Instance()->IsBusyPlayingAnimation();
}

bool BrowserOpen() { return platform::browser::InAppBrowser::IsOpen(); }

// Out of the way while the message center shows (the player uses it), and while the browser is open.
void ShowOverlay(const engine::Ref<engine::GameObject>& overlay) {
    if (overlay) overlay->SetActive(!MessageCenterVisible() && !BrowserOpen());
}

// Waits a frame at a time while the condition holds (until the token fires); whether it had to wait.
rt::Task<bool> WaitWhileCovered(std::function<bool()> covered, rt::CancellationToken token) {
    // Stays false only if the condition was already clear, or the token already fired, at the
    // first look; the caller uses this to tell a clean pass from one that had to wait.
    bool waited = false;
    while (!token.IsCancellationRequested() && covered()) {
        waited = true;
        rt::Task<> frame = rt::NextFrame();
        co_await frame;
    }
    co_return waited;
}

} // namespace

void RedirectToStreakWindow::OnEnable() {
    UserDataManager::UserRewardConfigUpdated +=
        rt::Delegate<UserRewardConfigPtr>::Member<&RedirectToStreakWindow::OnUserRewardConfigUpdated>(this);
}

void RedirectToStreakWindow::OnDisable() {
    UserDataManager::UserRewardConfigUpdated -=
        rt::Delegate<UserRewardConfigPtr>::Member<&RedirectToStreakWindow::OnUserRewardConfigUpdated>(this);
}

void RedirectToStreakWindow::OnPanelSetup() {
    if (!SignedIn()) return;
    // A configuration that arrived before the panel was set up raises no new event, so it is
    // passed to the handler by hand.
    if (UserRewardConfigPtr urc = UserDataManager::Instance()->UserRewardConfig) OnUserRewardConfigUpdated(std::move(urc));
}

void RedirectToStreakWindow::OnUserRewardConfigUpdated(UserRewardConfigPtr urc) {
    if (UserDataManager::IsShuttingDown() || _redirectedThisSession) return;
    if (!urc || !SignedIn()) return;
    if (!urc->StreakConfig) {
        ULog::LogError("RedirectToStreakWindow: streak config is null");
        return;
    }
    const bool collectable = urc->StreakConfig->CanRedeem();
    if (SceneChecker::IsInDashboard()) {
        // A missing button takes the same path as one that is not interactable. Neither that path
        // nor the one outside the dashboard sets the session flag, so a later update can still
        // redirect.
        if (panelButton && panelButton->interactable()) {
            if (!collectable) return;
            _pendingRedirect = RedirectPlayerToStreakWindow(engine::Ref<RedirectToStreakWindow>(this), destroyCancellationToken());
            rt::Forget(_pendingRedirect, "RedirectToStreakWindow.RedirectPlayerToStreakWindow");
        } else if (collectable) {
            ULog::Log("RedirectToStreakWindow: player has claimable streak points, but panel button is not interactable");
        }
    } else if (collectable) {
        ULog::Log("RedirectToStreakWindow: player has claimable streak points, but not in dashboard");
    }
}

// A plain task: the overlay goes at the end also when the component went during the wait.
rt::Task<> RedirectToStreakWindow::RedirectPlayerToStreakWindow(engine::Ref<RedirectToStreakWindow> self,
                                                                rt::CancellationToken token) {
    ULog::Log("Redirecting player to streak window");
    // Set ahead of the first wait, so an update that arrives while this redirect is still waiting
    // is turned back by the handler.
    _redirectedThisSession = true;
    engine::Ref<engine::GameObject> overlay;
    if (auto* overlays = VantorSDK::Scripts::Config::BlockingOverlay::Retrieve()) overlay = overlays->CreateBlockingOverlay(false);
    engine::Scene dashboard;
    if (overlay && SceneChecker::GetScene("dashboard", dashboard) && dashboard.isLoaded())
        engine::SceneManager::MoveGameObjectToScene(overlay.Get(), dashboard);

    std::exception_ptr failure;
    ULog::Log("waiting until clear to show streak window");
    rt::Task<> clear = WaitUntilClearToShow(overlay, token);
    // Settling turns a failed wait into a value, which keeps the way to the overlay's removal
    // open.
    rt::Settled<void> cleared = co_await rt::Settle(clear);
    failure = cleared.Failure();
    // The component may have been destroyed during the wait, so self is tested again before its
    // panel is used.
    if (!failure && !token.IsCancellationRequested() && self) {
        ULog::Log("clear to show streak window");
        using VantorSDK::Scripts::UI::UIController;
        if (UIController::IsCreated() && !UIController::Instance()->IsViewingDashboard()) UIController::Instance()->ToDashboard();

        // The subscription must be in place before Open(), or a window that reports its visibility
        // during that call would be missed. TrySetResult lets further reports pass without effect.
        rt::TaskCompletionSource<bool> appeared;
        // Either direction counts: the window was built, or it closed again at once.
        rt::Subscription onVisibility = StreakWindow::VisibilityChanged->Subscribe(rt::Delegate<bool>(
            [appeared](bool) mutable { appeared.TrySetResult(true); }, "RedirectToStreakWindow.WindowAppeared"));
        rt::CancellationTokenRegistration onCancel = token.Register([appeared]() mutable { appeared.TrySetCanceled(); });
        // The throw for a missing panel is caught right here and joins other failures of Open() in
        // the variable logged at the end.
        try {
            if (!self->streakPanel) throw rt::InvalidOperationException("RedirectToStreakWindow: no streak panel");
            self->streakPanel->Open();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            rt::Task<bool> shown = appeared.Task();
            rt::Task<> timeout = rt::Delay(kTIMEOUT_MS, token);
            rt::Task<rt::Task<>> first = rt::WhenAny(shown, timeout);
            // Which one ended first is read from the window's own task below.
            rt::Task<> ended = co_await first;
            (void)ended;
            onVisibility.Reset();
            // Success is tested before GetResult, so a pending or cancelled task is never read. A
            // window that shows after 1200 ms gives true; with no report in 5000 ms the task is
            // still pending and the error is logged, unless the token fired.
            const bool appearedInTime = shown.IsCompletedSuccessfully() && shown.GetResult();
            if (!appearedInTime && !token.IsCancellationRequested())
                ULog::LogError("RedirectToStreakWindow: timed out waiting for streak window to appear");
        }
    }
    if (failure) ULog::Log(failure, "RedirectPlayerToStreakWindow", false, true);
    if (overlay) engine::Object::Destroy(overlay.Get());
}

rt::Task<> RedirectToStreakWindow::WaitUntilClearToShow(engine::Ref<engine::GameObject> overlay, rt::CancellationToken token) {
    while (true) {
        ShowOverlay(overlay);
        rt::Task<bool> clouds = WaitWhileCovered(&SceneChecker::IsLoading, token);
        rt::Task<bool> points = WaitWhileCovered(&PointsDisplayBusy, token);
        rt::Task<bool> browser = WaitWhileCovered(&BrowserOpen, token);
        rt::Task<> all = rt::WhenAll(clouds, points, browser);
        co_await all;
        const bool messageCenter = MessageCenterVisible();
        ShowOverlay(overlay);
        if (token.IsCancellationRequested()) co_return;
        // One wait is enough to void the pass, because the three checks end independently. If the
        // points display stays busy for 30 frames and the browser opens in frame 10, the browser
        // check has long ended with false; the true from the points check forces another pass,
        // which then sees the browser.
        if (!messageCenter && !clouds.GetResult() && !points.GetResult() && !browser.GetResult()) co_return;
        // The message center has no wait of its own, so without this frame the loop would spin
        // without a pause while it is the only thing showing.
        rt::Task<> frame = rt::NextFrame();
        co_await frame;
    }
}

} // namespace VantorSDK::Streak::Scripts::UI
