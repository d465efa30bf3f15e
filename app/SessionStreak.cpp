// The session's streak step: the streak window opened from the dashboard's streak-point panel, as a
// player presses it. With --streak the session reads the window (the ladder, the jar, the locks and the
// two countdowns), collects the streak points when the window's lock asks for it and closes the window;
// with --claim-streak it presses the claim button and reports the outcome and the counted balance. With
// --streak it also lists the quest cards in order with their buttons, and with --claim-quest it presses
// the Claim of one quest or of every claimable one, reporting the replies and the jar's arrivals. The
// dashboard's own redirect to the window (streak points ready to collect) is reported once it has ended.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindow.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/Loader/DashboardPanelLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/BadgeDisplay.h"
#include "sdk/Streak/Scripts/UI/ClaimButton.h"
#include "sdk/Streak/Scripts/UI/ProgressionDisplay.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestDisplay.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestListDisplay.h"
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
        // An empty slot is skipped but keeps its index. The hidden and tier numbers are therefore
        // zero-based slots, while the places list only filled ones: with slots 0 and 2 filled, the
        // second place belongs to badge 2.
        if (!loaders[i]) continue;
        const float x = loaders[i]->gameObject()->rectTransform()->anchoredPosition().x;
        // lround goes to the nearest whole number, so -119.6 is printed as -120 and not cut to
        // -119.
        places += (places.empty() ? "" : " ") + rt::Format("{0}", static_cast<int>(std::lround(x)));
        auto* badge = loaders[i]->GetBadgeInstance();
        if (badge && !badge->gameObject()->activeSelf()) hidden += (hidden.empty() ? "" : " ") + std::to_string(i);
        // If several badges are highlighted, the last one is reported.
        if (badge && badge->IsHighlighted()) highlighted = std::to_string(i);
    }
    // A missing bar prints 0.00, the same as an empty one.
    const float bar = display.progressBar ? display.progressBar->Progress() : 0;
    return "badges at " + places + (hidden.empty() ? "" : " (hidden: " + hidden + ")") + ", bar " +
           rt::Format("{0:.2f}", bar) + ", tier " + highlighted + " highlighted";
}

std::string Countdown(const VantorSDK::Scripts::UI::CountdownTimer* timer) {
    // The countdown is read from the text on the screen, not worked out again; "?" means there is
    // no timer or no text to read.
    if (!timer || !timer->countdownText) return "?";
    std::string text = timer->countdownText->text();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// "win-3: Win 3 levels 1/3, 50 PlayerPoints [Play]", the button's text, "(locked)" when it takes no press.
std::string DescribeQuest(const VantorSDK::Streak::Scripts::UI::QuestDisplay& card) {
    // Quest() is dereferenced without a test, so the caller must have checked it, as
    // ClaimStreakStep does before describing a card.
    const auto& quest = *card.Quest();
    // The text and the press state sit two levels down, in the claimButton of the card's
    // questClaimButton. A missing level leaves "?" instead of failing, and "(locked)" is added
    // only when there is a button to ask.
    const auto* button = card.questClaimButton ? card.questClaimButton->claimButton.Get() : nullptr;
    std::string text = button && button->buttonText ? button->buttonText->text() : "?";
    if (button && button->button && !button->button->interactable()) text += " (locked)";
    return quest.QuestId().value_or("") + ": " + quest.Description().value_or("") + " " + std::to_string(quest.Progress()) +
           "/" + std::to_string(quest.RequiredProgress()) + ", " + std::to_string(quest.RewardAmount()) + " " +
           rt::EnumToString(quest.Reward()) + " [" + text + "]";
}

} // namespace

// Needs repeated calls: one call catches the redirect while it is still running, a later one finds
// it completed and reports it, and from then on the flag makes the calls return at once.
void DevelopmentSession::SayStreakRedirect() {
    using VantorSDK::Streak::Scripts::UI::RedirectToStreakWindow;
    if (_streakRedirectSaid) return;
    if (!_streakRedirect) {
        auto* redirect = engine::Object::FindObjectOfType<RedirectToStreakWindow>();
        // A redirect that is already completed when first seen is not caught, so it is not
        // reported.
        if (redirect && !redirect->PendingRedirect().IsCompleted()) _streakRedirect = redirect->PendingRedirect();
        return;
    }
    if (!_streakRedirect.IsCompleted()) return;
    _streakRedirectSaid = true; // there is one redirect a run
    // Looked up only after the redirect has ended, because the window's presence then decides
    // which of the two outcomes is reported.
    auto* window = engine::Object::FindObjectOfType<StreakWindow>();
    Say(window ? "streak window opened by the dashboard: streak points ready to collect"
               : "the dashboard's redirect to the streak window ended without the window");
}

// Picks the cards first, then presses them one at a time, waiting for each claim to end before the
// next press. Only after the last claim does it wait for the jar to fill and ask for the new
// balance.
rt::BoundTask<> DevelopmentSession::ClaimQuestsStep(engine::Ref<DevelopmentSession> self, engine::Ref<StreakWindow> window) {
    using VantorSDK::Streak::Scripts::UI::QuestDisplay;
    engine::Ref<VantorSDK::Streak::Scripts::UI::QuestListDisplay> list = window->questListDisplay;
    if (!list) throw rt::InvalidOperationException("the streak window has no quest list");
    // Collected before the first press, because the list may change while a claim is awaited. The
    // entries are Refs and are tested again before use.
    std::vector<engine::Ref<QuestDisplay>> targets;
    for (const auto& card : list->QuestDisplays()) {
        if (!card || !card->Quest()) continue;
        // A quest asked for by its id is taken even when it cannot be claimed, so that the loop
        // below can say why; "all" takes only the claimable ones.
        const bool named = card->Quest()->QuestId() == self->claimQuest;
        if (named || (self->claimQuest == "all" && card->Claimable())) targets.push_back(card);
    }
    // Having nothing to press is reported and ends the step normally, without an exception.
    if (targets.empty()) {
        self->Say(self->claimQuest == "all" ? "quest claim: no quest can be claimed" : "quest claim: no quest " + self->claimQuest);
        co_return;
    }
    engine::Ref<VantorSDK::Streak::Scripts::UI::StreakRewardReceptacle> jar = window->progressionDisplay->streakRewardReceptacle;
    int arrivals = 0;
    rt::Subscription arrived;
    // Subscribed before the first press so that no arrival goes uncounted. The handler writes to
    // arrivals by reference; arrived is declared after the counter and is therefore destroyed
    // before it.
    if (jar) arrived = jar->onRewardCollected.Subscribe(rt::Delegate<int>([&arrivals](int) { ++arrivals; }));
    for (const auto& card : targets) {
        if (!card) continue;
        const std::string id = card->Quest()->QuestId().value_or("");
        // "Play" would start the quest's action: only a Claim is pressed.
        if (!card->Claimable()) {
            self->Say("quest claim " + id + ": not pressed, the quest is " + (card->Quest()->Claimed() ? "claimed" : "not complete"));
            continue;
        }
        card->questClaimButton->claimButton->button->Click();
        auto claim = card->PendingClaim();
        // Settle hands the outcome back as a value, so a failed claim does not throw out of the
        // loop and the remaining quests still get their turn.
        rt::Settled<void> ended = co_await rt::Settle(claim);
        (void)ended; // a failure shows as the alert
        if (auto alert = ShownAlert()) {
            self->Say("quest claim " + id + ": " + alert->Title + ": " + alert->Message);
            // Dismissed before moving on; if it stayed up, the next quest's check would read it as
            // that quest's failure.
            alert->Dismiss();
            continue;
        }
        // The card may have gone during the await. The whole step then ends here, without the jar
        // and balance lines.
        if (!card) co_return;
        self->Say("quest claimed: " + id + ", " + std::to_string(card->Quest()->RewardAmount()) + " " +
                  rt::EnumToString(card->Quest()->Reward()));
    }
    // The rewards fly into the jar one after the other.
    auto landed = WaitFrames([jar] { return !jar || jar->PendingRewardCount() == 0; }, self->stepFrameLimit);
    bool done = co_await landed;
    // Without a jar the wait ends at once, and the report below gives 0 arrivals and "?" tokens.
    // The timeout is thrown only when a jar still has rewards pending at the limit.
    if (!done) throw rt::TimeoutException("the quest rewards did not reach the jar");
    self->Say("quest rewards: " + std::to_string(arrivals) + " arrived in the jar, which holds " +
              (jar && jar->tokenTotalText ? jar->tokenTotalText->text() : "?") + " tokens");
    auto* users = VantorSDK::Scripts::Data::UserDataManager::Instance();
    auto refreshed = users->GetUserRewardConfig(true);
    auto config = co_await refreshed;
    // Without a configuration the balance line is left out; one without a StreakConfig reports 0
    // streak points and 0 tokens.
    if (config)
        self->Say("quest rewards: the balance is " + Formatting::FormatVantorPoints(config->VantorPoints) + " points, " +
                  std::to_string(config->StreakConfig ? config->StreakConfig->Points : 0) + " streak points, " +
                  std::to_string(config->StreakConfig ? config->StreakConfig->Tokens : 0) + " tokens");
}

// Goes through panel, window, build, reading, claim, quests and closing in that order, as each
// stage needs objects from the one before. After the awaits the Refs are tested again, since the
// scene can change in between: in the opening stages an object that is gone ends the step quietly,
// while one that is there but not ready in time throws.
rt::BoundTask<> DevelopmentSession::ClaimStreakStep(engine::Ref<DevelopmentSession> self) {
    if (!self->claimStreak && !self->streakWindow && self->claimQuest.empty()) co_return;
    engine::Ref<DashboardPanelLoader> loader(engine::Object::FindObjectOfType<DashboardPanelLoader>());
    if (!loader || !loader->windowLoader) throw rt::InvalidOperationException("the dashboard has no streak-point panel loader");
    auto panelShown = WaitFrames([loader] { return loader && loader->Spawned(); }, self->stepFrameLimit);
    bool shown = co_await panelShown;
    // Tested before shown, because a loader that is gone keeps the condition false up to the limit
    // and would otherwise be reported as a timeout.
    if (!loader) co_return;
    if (!shown) throw rt::TimeoutException("the dashboard's streak-point panel did not come");
    // A refused press is thrown here with its own message; otherwise it would only surface as the
    // window wait running out.
    if (!loader->Panel()->button->Click()) throw rt::InvalidOperationException("the streak-point panel takes no press");
    auto windowLoader = loader->windowLoader;
    auto opened = WaitFrames([windowLoader] { return windowLoader && windowLoader->Spawned(); }, self->stepFrameLimit);
    bool open = co_await opened;
    if (!windowLoader) co_return;
    if (!open) throw rt::TimeoutException("the streak window did not open");
    engine::Ref<StreakWindow> window(windowLoader->Window());
    // Spawned only says that the window exists. Its content is read below, so its build has to
    // complete first.
    auto build = window->PendingBuild();
    auto building = WaitFrames([build] { return build.IsCompleted(); }, self->stepFrameLimit);
    bool built = co_await building;
    if (!window) co_return;
    if (!built) throw rt::TimeoutException("the streak window was not built");
    engine::Ref<VantorSDK::Streak::Scripts::UI::StreakPointClaimButton> claim = window->claimButton;
    // Starts from the --claim-streak flag; reading the window can still turn it on below.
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
        int place = 0;
        // place goes up only for cards that hold a quest, so the printed numbers run 1, 2, 3
        // without gaps even when a card is skipped.
        for (const auto& card : window->questListDisplay->QuestDisplays())
            if (card && card->Quest()) self->Say("streak window: quest " + std::to_string(++place) + " " + DescribeQuest(*card));
        // The streak-point lock brings on the press even without claimStreak, but the quest lock
        // does not. This runs only when the window is read, so with claimQuest alone press stays
        // false.
        press = press || window->LockedUntilStreakPointsClaimed();
    } else if (self->claimStreak) {
        self->Say(std::string("streak window opened: the claim button is ") + (claim->Claimable() ? "claimable" : "not claimable"));
    }
    if (press) {
        // A window locked for the streak points is collected through its forced button, otherwise
        // through the ordinary claim button. Both ways are then followed through the same
        // PendingClaim.
        if (window->LockedUntilStreakPointsClaimed()) window->forcedCollectButton->Click();
        else claim->ownButton->button->Click();
        auto claimed = claim->PendingClaim();
        rt::Settled<void> ended = co_await rt::Settle(claimed);
        (void)ended; // a failure shows as the alert
        if (!claim) co_return;
        // The outcomes are told apart in order: an alert means the claim failed, no alert with a
        // button that is not claimable means it was refused, and what remains must have brought up
        // the gift window.
        if (auto alert = ShownAlert()) {
            self->Say("streak points claim: " + alert->Title + ": " + alert->Message);
            // The alert's own handler runs first, if it has one, and only then is the alert
            // dismissed.
            if (alert->PositiveButton && alert->PositiveButton->Handler) alert->PositiveButton->Handler();
            alert->Dismiss();
        } else if (!claim->Claimable()) {
            self->Say("streak points claim: refused before asking, the padlock jiggles");
        } else {
            engine::Ref<RedeemVantorPointGiftWindow> gift(engine::Object::FindObjectOfType<RedeemVantorPointGiftWindow>());
            if (!gift) throw rt::InvalidOperationException("the streak points claim showed no gift window");
            const int from = gift->PreviousPoints().value_or(0);
            const int to = gift->NewPoints().value_or(0);
            // Takes the number the window shows on each poll and keeps the last one when the
            // window goes, which is also what ends the wait. The lambda holds it by reference, so
            // it must stay in this coroutine while counting is awaited.
            std::int32_t counted = from;
            auto counting = WaitFrames(
                [gift, &counted] {
                    if (gift) counted = gift->ShownPoints();
                    return !gift;
                },
                self->stepFrameLimit);
            bool done = co_await counting;
            if (!done) throw rt::TimeoutException("the gift window did not finish counting");
            // The collected amount comes from the gift's own two values, not from the last number
            // seen: from 1200 to 1250 with 1249 seen last, it reports a count to 1249 and 50
            // collected.
            self->Say("streak points claimed: the balance counted from " + Formatting::FormatVantorPoints(from) + " to " +
                      Formatting::FormatVantorPoints(counted) + " (" + Formatting::FormatVantorPoints(to - from) + " collected)");
        }
    }
    // The window is tested again because the claim above may have outlasted it; without it the
    // quests are skipped.
    if (!self->claimQuest.empty() && window) {
        auto quests = ClaimQuestsStep(self, window);
        co_await quests;
    }
    if (window) {
        // The close button is pressed only when the window was being read and the button is really
        // showing. In other cases the window is closed directly, so it does not stay open for the
        // next step.
        if (self->streakWindow && window->closeButton && window->closeButton->gameObject()->activeInHierarchy()) {
            window->closeButton->button->Click();
            self->Say("streak window closed with its close button");
        } else {
            window->Close();
        }
    }
    // Lets one frame pass after the closing before the step ends.
    auto next = rt::NextFrame();
    co_await next;
}

} // namespace app
