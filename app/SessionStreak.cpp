// The session's streak step: the streak window opened from the dashboard's streak-point panel, as a
// player presses it, and the streak points collected through the window's claim button.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Popups/Alert.h"
#include "sdk/Scripts/Popups/RedeemVantorPointGiftWindow.h"
#include "sdk/Streak/Scripts/Loader/DashboardPanelLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

namespace app {

namespace {
using namespace steps;
using VantorSDK::Scripts::Helper::Formatting;
using VantorSDK::Scripts::Popups::RedeemVantorPointGiftWindow;
using VantorSDK::Streak::Scripts::Loader::DashboardPanelLoader;
} // namespace

rt::BoundTask<> DevelopmentSession::ClaimStreakStep(engine::Ref<DevelopmentSession> self) {
    if (!self->claimStreak) co_return;
    engine::Ref<DashboardPanelLoader> loader(engine::Object::FindObjectOfType<DashboardPanelLoader>());
    if (!loader || !loader->windowLoader) throw rt::InvalidOperationException("the dashboard has no streak-point panel loader");
    auto panelShown = WaitFrames([loader] { return loader && loader->Spawned(); }, self->stepFrameLimit);
    bool shown = co_await panelShown;
    if (!loader) co_return;
    if (!shown) throw rt::TimeoutException("the dashboard's streak-point panel did not come");
    if (!loader->Panel()->button->Click()) throw rt::InvalidOperationException("the streak-point panel takes no press");
    auto windowLoader = loader->windowLoader;
    auto opened = WaitFrames([windowLoader] { return windowLoader && windowLoader->Spawned(); }, self->stepFrameLimit);
    bool open = co_await opened;
    if (!windowLoader) co_return;
    if (!open) throw rt::TimeoutException("the streak window did not open");
    engine::Ref<VantorSDK::Streak::Scripts::UI::StreakPointClaimButton> claim = windowLoader->Window()->streakPointClaimButton;
    self->Say(std::string("streak window opened: the claim button is ") + (claim->Claimable() ? "claimable" : "not claimable"));
    claim->ownButton->button->Click();
    auto claimed = claim->PendingClaim();
    rt::Settled<void> ended = co_await rt::Settle(claimed);
    (void)ended; // a failure shows as the alert
    if (!claim) co_return;
    if (auto alert = ShownAlert()) {
        self->Say("streak points claim: " + alert->Title + ": " + alert->Message);
        if (alert->PositiveButton && alert->PositiveButton->Handler) alert->PositiveButton->Handler();
        alert->Dismiss();
    } else if (!claim->Claimable()) {
        self->Say("streak points claim: refused before asking, the padlock jiggles");
    } else {
        engine::Ref<RedeemVantorPointGiftWindow> gift(engine::Object::FindObjectOfType<RedeemVantorPointGiftWindow>());
        if (!gift) throw rt::InvalidOperationException("the streak points claim showed no gift window");
        const int from = gift->PreviousPoints().value_or(0);
        const int to = gift->NewPoints().value_or(0);
        std::int32_t counted = from;
        auto counting = WaitFrames(
            [gift, &counted] {
                if (gift) counted = gift->ShownPoints();
                return !gift;
            },
            self->stepFrameLimit);
        bool done = co_await counting;
        if (!done) throw rt::TimeoutException("the gift window did not finish counting");
        self->Say("streak points claimed: the balance counted from " + Formatting::FormatVantorPoints(from) + " to " +
                  Formatting::FormatVantorPoints(counted) + " (" + Formatting::FormatVantorPoints(to - from) + " collected)");
    }
    if (windowLoader && windowLoader->Window()) windowLoader->Window()->Close();
    auto next = rt::NextFrame();
    co_await next;
}

} // namespace app
