// The session's streak step: the streak window opened from the dashboard's streak-point panel, as a
// player presses it. With --streak the session reads the window (the ladder, the jar, the locks and the
// two countdowns), collects the streak points when the window's lock asks for it and closes the window;
// with --claim-streak it presses the claim button and reports the outcome and the counted balance. The
// dashboard's own redirect to the window (streak points ready to collect) is reported once it has ended.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Popups/RedeemVantorPointGiftWindow.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/Loader/DashboardPanelLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/BadgeDisplay.h"
#include "sdk/Streak/Scripts/UI/ClaimButton.h"
#include "sdk/Streak/Scripts/UI/ProgressionDisplay.h"
#include "sdk/Streak/Scripts/UI/RedirectToStreakWindow.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakRewardReceptacle.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include <cmath>

namespace app {

namespace {
using namespace steps;
using VantorSDK::Scripts::Helper::Formatting;
using VantorSDK::Scripts::Popups::RedeemVantorPointGiftWindow;
using VantorSDK::Streak::Scripts::Loader::DashboardPanelLoader;
using VantorSDK::Streak::Scripts::UI::StreakWindow;

// "-200 -120 0 200 (hidden 0), bar 0.24, tier 1 highlighted"
std::string DescribeLadder(const VantorSDK::Streak::Scripts::UI::ProgressionDisplay& display) {
    std::string places, hidden, highlighted = "none";
    const auto& loaders = display.BadgeLoaders();
    for (std::size_t i = 0; i < loaders.size(); ++i) {
        if (!loaders[i]) continue;
        const float x = loaders[i]->gameObject()->rectTransform()->anchoredPosition().x;
        places += (places.empty() ? "" : " ") + rt::Format("{0}", static_cast<int>(std::lround(x)));
        auto* badge = loaders[i]->GetBadgeInstance();
        if (badge && !badge->gameObject()->activeSelf()) hidden += (hidden.empty() ? "" : " ") + std::to_string(i);
        if (badge && badge->IsHighlighted()) highlighted = std::to_string(i);
    }
    const float bar = display.progressBar ? display.progressBar->Progress() : 0;
    return "badges at " + places + (hidden.empty() ? "" : " (hidden: " + hidden + ")") + ", bar " +
           rt::Format("{0:.2f}", bar) + ", tier " + highlighted + " highlighted";
}

std::string Countdown(const VantorSDK::Scripts::UI::CountdownTimer* timer) {
    if (!timer || !timer->countdownText) return "?";
    std::string text = timer->countdownText->text();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

} // namespace

void DevelopmentSession::SayStreakRedirect() {
    using VantorSDK::Streak::Scripts::UI::RedirectToStreakWindow;
    if (_streakRedirectSaid) return;
    if (!_streakRedirect) {
        auto* redirect = engine::Object::FindObjectOfType<RedirectToStreakWindow>();
        if (redirect && !redirect->PendingRedirect().IsCompleted()) _streakRedirect = redirect->PendingRedirect();
        return;
    }
    if (!_streakRedirect.IsCompleted()) return;
    _streakRedirectSaid = true; // there is one redirect a run
    auto* window = engine::Object::FindObjectOfType<StreakWindow>();
    Say(window ? "streak window opened by the dashboard: streak points ready to collect"
               : "the dashboard's redirect to the streak window ended without the window");
}

rt::BoundTask<> DevelopmentSession::ClaimStreakStep(engine::Ref<DevelopmentSession> self) {
    if (!self->claimStreak && !self->streakWindow) co_return;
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
    engine::Ref<StreakWindow> window(windowLoader->Window());
    auto build = window->PendingBuild();
    auto building = WaitFrames([build] { return build.IsCompleted(); }, self->stepFrameLimit);
    bool built = co_await building;
    if (!window) co_return;
    if (!built) throw rt::TimeoutException("the streak window was not built");
    engine::Ref<VantorSDK::Streak::Scripts::UI::StreakPointClaimButton> claim = window->claimButton;
    bool press = self->claimStreak;
    if (self->streakWindow) {
        self->Say("streak window: " + DescribeLadder(*window->progressionDisplay));
        auto* jar = window->progressionDisplay->streakRewardReceptacle.Get();
        self->Say("streak window: jar " + (jar && jar->tokenTotalText ? jar->tokenTotalText->text() : "?") + " tokens, " +
                  window->streakPointsText->text() + " streak points");
        self->Say(std::string("streak window: locked until the streak points are collected: ") +
                  (window->LockedUntilStreakPointsClaimed() ? "yes" : "no") +
                  ", until the quests are claimed: " + (window->LockedUntilQuestsClaimed() ? "yes" : "no"));
        self->Say("streak window: next collection in " + Countdown(window->collectionDayTimer.Get()) + ", quests reset in " +
                  Countdown(window->questResetTimer.Get()));
        press = press || window->LockedUntilStreakPointsClaimed();
    } else {
        self->Say(std::string("streak window opened: the claim button is ") + (claim->Claimable() ? "claimable" : "not claimable"));
    }
    if (press) {
        if (window->LockedUntilStreakPointsClaimed()) window->forcedCollectButton->Click();
        else claim->ownButton->button->Click();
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
    }
    if (window) {
        if (self->streakWindow && window->closeButton && window->closeButton->gameObject()->activeInHierarchy()) {
            window->closeButton->button->Click();
            self->Say("streak window closed with its close button");
        } else {
            window->Close();
        }
    }
    auto next = rt::NextFrame();
    co_await next;
}

} // namespace app
