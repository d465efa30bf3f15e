// The development session's cash-out, run through the dashboard's cash-out view as a player runs it: a
// platform and a currency chosen from the rows the view lists, the address typed and confirmed, and the
// code the backend mails typed into the code screen. A view that shows no form (a pending or completed
// cash-out, the countdown, too few points) is reported as it stands; a completed one is acknowledged with
// its button, as the player would, and the countdown that follows is reported. The address and the code
// never reach a line of the session.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/android/AndroidNative.h"
#include "platform/notifications/LocalNotifications.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Cashout/CashOut.h"
#include "sdk/Scripts/Cashout/LightningCashOut.h"
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"
#include "sdk/Scripts/Cashout/UI/Currency.h"
#include "sdk/Scripts/Cashout/UI/Platform.h"
#include "sdk/Scripts/Constants/CashOutStatus.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Notifications/NotificationHandler.h"
#include "sdk/Scripts/UI/UIController.h"

#include <ctime>

namespace app {

namespace {
using VantorSDK::Scripts::Cashout::CashOut;
using VantorSDK::Scripts::Cashout::UI::CashOutUI;
using namespace steps;

// Takes the player's cash-out as far as it will go and records the result in _outcome. CashOutStep
// waits for the view's state, reports it when no form can be used, and otherwise picks the rows,
// types the address and answers the alerts one after another. For Lightning, ChooseLightningWallet
// sends the request, FollowLightningPayout sees the wallet opened, and CancelLightningPayout takes
// the payout back if asked. The steps pass their result on through _outcome.cashOutState, so its
// strings must agree wherever they are set and compared.
constexpr const char* kCashOutView = "the cash-out view";
// Passed to TypeMailedCode as shownAs, so that its closing line carries these words and not the
// address.
constexpr const char* kShownAddress = "the cash-out address";

bool Flag(const CashOutUI* screen, const char* name) { return screen && screen->UIAnimator && screen->UIAnimator->GetBool(name); }

// What the view shows once its data load is over; none while it loads.
std::optional<std::string> ViewState(const CashOut* view) {
    // None means ask again next frame: the view is missing, inactive or not ready, or its task
    // still runs.
    if (!view || !view->isActiveAndEnabled() || !view->IsReady || !view->pending.IsCompleted()) return std::nullopt;
    const auto* screen = view->GetComponent<CashOutUI>();
    // The first flag set wins, so the order matters: with "Complete" and "Too Soon" both set the
    // state is "complete", and its button still gets pressed. CashOutStep compares these strings
    // word for word.
    if (Flag(screen, "Not Enough Points")) return "not enough points";
    if (Flag(screen, "Complete")) return "complete";
    if (Flag(screen, "Processing")) return "pending";
    if (Flag(screen, "Pending Lightning")) return "pending lightning";
    if (Flag(screen, "Too Soon")) return "too soon";
    // With no flag set the shared configuration decides; while it is empty there is no state yet
    // either.
    const auto& config = *CashOut::userCashoutConfig;
    if (config && config->IsCashoutAvailable) return "available";
    // An unavailable view that has not chosen its state yet.
    return std::nullopt;
}

// The shown rows of a container, in order.
std::vector<engine::GameObject*> Rows(engine::Transform* container) {
    // Of three children with the second hidden, this gives the first and the third. No container
    // gives no rows, which the caller reports as nothing offered.
    std::vector<engine::GameObject*> rows;
    if (!container) return rows;
    for (int i = 0; i < container->childCount(); ++i)
        if (auto* row = container->GetChild(i)->gameObject(); row->activeInHierarchy()) rows.push_back(row);
    return rows;
}

void Click(engine::GameObject* row, const std::string& what) {
    auto* button = row ? row->GetComponent<engine::Button>() : nullptr;
    if (!button) throw rt::InvalidOperationException("the cash-out view's " + what + " has no button");
    button->Click();
}

// A missing label reads as empty text, which the waits below take as not written yet.
std::string LabelText(const engine::Ref<engine::TextLabel>& label) { return label ? label->text() : std::string(); }

// The time point already holds local time, so gmtime_r just splits it into fields. localtime_r
// would add the zone a second time: two hours ahead of UTC, 14:30 would print as 16:30. The text
// takes 16 characters and a terminator, well within the 32.
std::string LocalTimeText(std::chrono::system_clock::time_point local) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(local);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &tm);
    return buffer;
}

// The last cash-out as the view has it, without its address.
std::string LastCashOutText(const CashOut* view) {
    const auto& last = view->GetLastCashOut();
    if (!last) return "no last cash-out";
    // A date is named when the status is PROCESSED and there is a date text; a payout still under
    // way gives just amount and platform.
    const bool sent = last->Status == Constants::CashOutStatus::PROCESSED && !last->DateText().empty();
    return last->AmountText() + " through " + last->Platform + (sent ? ", sent " + last->DateText() : std::string());
}

bool IsLightning(const std::string& platform) { return rt::ToLowerInvariant(platform) == "lightning"; }

VantorSDK::Scripts::Cashout::LightningCashOut* LightningOf(const CashOut* view) {
    return view ? view->GetComponentInChildren<VantorSDK::Scripts::Cashout::LightningCashOut>() : nullptr;
}

// The wallet apps the host started with a VIEW intent so far (their packages; the addresses stay out).
size_t WalletsStarted() { return platform::android::AndroidNative::Host()->StartedViews().size(); }

} // namespace

// Runs in order: dashboard, view state, form, answer, then a cancellation if asked for, and the
// balance last. States that allow no form skip to the last two. The polls write to locals by
// reference, which works because those locals live in the coroutine's frame while it waits.
rt::BoundTask<> DevelopmentSession::CashOutStep(engine::Ref<DevelopmentSession> self) {
    using VantorSDK::Scripts::UI::UIController;
    std::function<bool()> onDashboard = [] {
        auto* ui = UIController::Instance();
        return ui && ui->GetCurrentView() == UIController::View::Dashboard;
    };
    auto settling = WaitFrames(std::move(onDashboard), self->stepFrameLimit);
    bool settled = co_await settling;
    if (!settled) throw rt::TimeoutException("the dashboard did not come to the front");
    // The dashboard shows one of its two cash-out buttons: the offer, or the reason there is none.
    auto* offer = engine::GameObject::Find("Cash Out Button");
    // A missing or hidden offer means the other button is the one to press.
    Press(offer && offer->activeInHierarchy() ? "Cash Out Button" : "Cash Out Unavailable Button");
    self->Say("pressed the dashboard's cash-out button");

    std::optional<std::string> state;
    std::function<bool()> loaded = [&state] {
        state = ViewState(CashOut::Instance->Get());
        return state.has_value();
    };
    auto loading = WaitFrames(std::move(loaded), self->stepFrameLimit);
    bool shown = co_await loading;
    if (!shown) throw rt::TimeoutException("the cash-out view did not show the player's cash-out state");
    engine::Ref<CashOut> view(CashOut::Instance->Get());
    // Recorded before the form is touched, so the outcome names the state found even if a later
    // step throws; steps that get further overwrite it.
    self->_outcome.cashOutState = *state;

    // This state and the two pending ones are tested ahead of the address, so they are reported
    // the same way whether or not a cash-out was asked for.
    if (*state == "not enough points") {
        self->Say("cash-out: not enough points (" + std::to_string(Balance()) + " of the " +
                  std::to_string(view->MinRequiredPoints) + " a cash-out needs)");
    } else if (*state == "pending") {
        self->Say("cash-out: the last one is on its way (" + LastCashOutText(view.Get()) + ")");
    } else if (*state == "pending lightning") {
        const auto& last = view->GetLastCashOut();
        self->Say("cash-out: the last one waits in the Lightning wallet '" + (last ? last->WalletId : std::string()) + "' (" +
                  LastCashOutText(view.Get()) + ")");
    } else if (self->cashOutEmail.empty()) {
        // Only a cancellation was asked for: the view is left as it stands.
        self->Say("cash-out: the view shows " + *state);
    } else if (*state == "complete" || *state == "too soon") {
        // Both states end at the countdown: a complete cash-out first needs its button pressed, a
        // "too soon" view is already there.
        if (*state == "complete") {
            self->Say("cash-out: the last one is complete (" + LastCashOutText(view.Get()) + "); pressing its button");
            PressUnder(view.Get(), "Cash Out Complete Button", kCashOutView);
        }
        // The countdown to the next one, written by the view's frame.
        std::function<bool()> counting = [view] {
            // The flag alone is not enough, as the text may still be empty when it is set.
            return !view || (Flag(view->GetComponent<CashOutUI>(), "Too Soon") && !LabelText(view->ResetTime).empty());
        };
        auto countdown = WaitFrames(std::move(counting), self->stepFrameLimit);
        bool counted = co_await countdown;
        if (!view) co_return;
        if (!counted) throw rt::TimeoutException("the cash-out view showed no countdown");
        self->Say("cash-out: the next one is allowed in " + rt::Trim(LabelText(view->ResetTime)));
    } else {
        // The platform and currency rows the server offers, chosen as named or the first.
        auto platforms = Rows(view->PlatformContainer.Get());
        engine::GameObject* platformRow = nullptr;
        for (auto* row : platforms) {
            auto* label = row->GetComponent<VantorSDK::Scripts::Cashout::UI::Platform>();
            const std::string name = label ? LabelText(label->platformName) : std::string();
            // An empty cashOutPlatform takes the first row. Otherwise names are compared in lower
            // case, and a row without a label has an empty name that cannot match.
            if (self->cashOutPlatform.empty() || rt::ToLowerInvariant(name) == rt::ToLowerInvariant(self->cashOutPlatform)) {
                platformRow = row;
                break;
            }
        }
        if (!platformRow)
            throw rt::InvalidOperationException(self->cashOutPlatform.empty() ? std::string("the cash-out view offers no platform")
                                                                              : "the cash-out view offers no platform '" +
                                                                                    self->cashOutPlatform + "'");
        // Comes before the currency rows are read, so that they are the ones shown for this
        // platform.
        Click(platformRow, "platform row");
        engine::GameObject* currencyRow = nullptr;
        for (auto* row : Rows(view->CurrencyContainer.Get())) {
            auto* labels = row->GetComponent<VantorSDK::Scripts::Cashout::UI::Currency>();
            const std::string name = labels ? rt::ToLowerInvariant(LabelText(labels->currencyName)) : std::string();
            const std::string symbol = labels ? rt::ToLowerInvariant(LabelText(labels->currencySymbol)) : std::string();
            const std::string wanted = rt::ToLowerInvariant(self->cashOutCurrency);
            // Either the name or the symbol will do: "btc" finds a row whose symbol is "BTC". With
            // no currency asked for, the first row is taken.
            if (wanted.empty() || wanted == name || wanted == symbol) {
                currencyRow = row;
                break;
            }
        }
        if (!currencyRow)
            throw rt::InvalidOperationException("the platform " + view->CurrentPlatform.name + " offers no currency '" +
                                                self->cashOutCurrency + "'");
        Click(currencyRow, "currency row");
        self->Say("cash-out: chose " + view->CurrentPlatform.name + " and " + view->CurrentCurrency.name + " (" +
                  view->CurrentCurrency.symbol + ")");
        const bool lightning = IsLightning(view->CurrentPlatform.name);
        // Counted before the request goes out, so that FollowLightningPayout can tell a wallet
        // opened by the answer from those started earlier.
        const size_t walletsBefore = WalletsStarted();
        auto* screen = view->GetComponent<CashOutUI>();
        // Marks the mailbox before the form is sent, so that a code from an earlier cash-out is
        // not typed.
        const std::int64_t after = self->LatestMailNumber(self->cashOutEmail);
        if (lightning) {
            // The wallet choice takes the form's place; its summary's button sends the request, which
            // carries the field's address whatever the platform.
            TypeInto(view->EmailInputField.Get(), self->cashOutEmail);
            auto choosing = ChooseLightningWallet(self, view);
            co_await choosing;
            if (!view) co_return;
            // ChooseLightningWallet returns no value; this state is how it says that no request
            // was sent. Waiting for an answer would then just run into the limit, so the step ends
            // here with the balance.
            if (self->_outcome.cashOutState == "no wallet") {
                self->_outcome.pointsAfterCashOut = Balance();
                self->Say("cash-out: balance " + std::to_string(Balance()) + " points");
                co_return;
            }
        } else {
            // A first cash-out through the platform asks whether the player has an account there.
            if (Flag(screen, "Step 1")) {
                PressUnder(view.Get(), "Own Account Button", kCashOutView);
                self->Say("cash-out: pressed \"I have a " + view->CurrentPlatform.name + " account\"");
            }
            TypeInto(view->EmailInputField.Get(), self->cashOutEmail);
            PressUnder(view.Get(), "Submit Button", kCashOutView);
        }

        // Set by the completion event, whose arguments are not looked at: that it fires is enough
        // for a payout outside Lightning.
        bool created = false;
        rt::Subscription completion = CashOut::OnCashoutComplete->Subscribe(
            CashOut::CashoutAuthEvent::Handler([&created](bool, VantorSDK::Scripts::Cashout::CashoutPlatform) { created = true; }));
        // The confirmations, the code and the answer, each as it shows.
        // A Lightning payout is created once the view shows it pending.
        auto done = [view, lightning, &created] {
            // For Lightning the flag is not enough: the view's task must have ended too, so that
            // the next step does not act on a view still at work.
            return lightning ? Flag(view->GetComponent<CashOutUI>(), "Pending Lightning") && view->pending.IsCompleted() : created;
        };
        for (;;) {
            std::function<bool()> answered = [view, &done] {
                return !view || done() || !ShownAlertTitle().empty() ||
                       !LabelText(view->GetComponent<CashOutUI>()->EmailErrorText).empty();
            };
            auto answer = WaitFrames(std::move(answered), self->stepFrameLimit);
            bool came = co_await answer;
            if (!view) co_return;
            // Tested before the alert, so that an alert showing together with a finished payout is
            // not taken for a failure.
            if (done()) break;
            auto alert = ShownAlert();
            if (!alert) {
                if (!came) throw rt::TimeoutException("the cash-out got no answer");
                throw rt::InvalidOperationException("the cash-out was refused: " +
                                                    LabelText(view->GetComponent<CashOutUI>()->EmailErrorText));
            }
            const std::string title = alert->Title;
            // These two want a press and nothing more. A run can go like this: "Cash Out
            // Confirmation" is pressed, "Verify Cash Out Email!" is pressed and its code typed,
            // and the next round finds the payout done.
            if (title == "Cash Out Confirmation" || title == "Please Confirm Cash Out Email") {
                self->Say("cash-out: \"" + title + "\"; pressing " + alert->PositiveButton->Title);
                PressAlertButton();
                continue;
            }
            if (title == "Verify Cash Out Email!" || title == "Confirm Cash Out Email!") {
                self->Say("cash-out: \"" + title + "\"; pressing " + alert->PositiveButton->Title);
                PressAlertButton();
                // The mark is the one from before the form was sent; the real address finds the
                // mailbox, and kShownAddress goes into the line.
                auto typing = TypeMailedCode(self, self->cashOutEmail, after, kShownAddress);
                co_await typing;
                if (!view) co_return;
                continue;
            }
            // A title not listed above ends the step with an error, so a new question in the view
            // has to be added to one of the two tests.
            throw rt::InvalidOperationException("the cash-out failed: \"" + title + "\" / \"" + alert->Message + "\"");
        }
        completion.Reset();
        if (lightning) {
            // Holds until FollowLightningPayout has read the view again and replaced it with what
            // the view then shows.
            self->_outcome.cashOutState = "pending lightning";
            auto following = FollowLightningPayout(self, view, walletsBefore);
            co_await following;
            if (!view) co_return;
        } else {
            // The view schedules the "cash out available" notification as it reports the cash-out.
            using VantorSDK::Scripts::Notifications::NotificationHandler;
            std::optional<platform::notifications::Notification> notification;
            std::function<bool()> scheduled = [&notification] {
                // Searched by id on each poll. Not finding it within the limit is no error: the
                // cash-out exists by then, and the line says that no notification was set.
                for (const auto& pending : platform::notifications::LocalNotifications::Pending())
                    if (pending.id == static_cast<int>(NotificationHandler::NotificationId::CashOutAvailable)) notification = pending;
                return notification.has_value();
            };
            auto scheduling = WaitFrames(std::move(scheduled), self->stepFrameLimit);
            bool notified = co_await scheduling;
            if (!view) co_return;
            self->_outcome.cashOutState = "created";
            self->Say("cash-out: created, " + LastCashOutText(view.Get()) + ", " + view->GetLastCashOut()->Status);
            if (notified) self->Say("cash-out: the \"cash out available\" notification is set for " + LocalTimeText(notification->fireTimeLocal));
            else self->Say("cash-out: no \"cash out available\" notification was set");
        }
    }
    // Reached with a payout just made or with one found pending when the view opened. If the
    // payout has moved on since, say to "complete", there is nothing left to cancel.
    if (self->cancelCashOut) {
        if (self->_outcome.cashOutState == "pending lightning") {
            auto cancelling = CancelLightningPayout(self, view);
            co_await cancelling;
        } else {
            self->Say("cash-out: no Lightning payout is pending, so there is nothing to cancel");
        }
    }
    // The balance the reward configuration shows now.
    self->_outcome.pointsAfterCashOut = Balance();
    self->Say("cash-out: balance " + std::to_string(Balance()) + " points");
}

// Ends in one of three ways besides an error: a wallet chosen and Confirm pressed, the state "no
// wallet" with nothing sent, or a quiet return because the view went away. CashOutStep tells them
// apart by testing the view first and the state next.
rt::BoundTask<> DevelopmentSession::ChooseLightningWallet(engine::Ref<DevelopmentSession> self, engine::Ref<CashOut> view) {
    using VantorSDK::Scripts::Cashout::LightningCashOut;
    using VantorSDK::Scripts::Cashout::LightningWalletOptionDisplay;
    engine::Ref<LightningCashOut> lightning(LightningOf(view.Get()));
    if (!lightning) throw rt::InvalidOperationException("the cash-out view has no Lightning wallet choice");
    auto shows = [](const engine::Ref<engine::GameObject>& window) { return window && window->activeSelf(); };
    // The set-up lists the installed wallets, or recommends some when none is.
    std::function<bool()> listed = [lightning, shows] {
        return !lightning || shows(lightning->chooseWalletWindow) || shows(lightning->recommendWalletWindow);
    };
    auto listing = WaitFrames(std::move(listed), self->stepFrameLimit);
    bool shown = co_await listing;
    if (!view || !lightning) co_return;
    if (!shown) throw rt::TimeoutException("the cash-out view listed no Lightning wallets");
    auto nameOf = [](const LightningWalletOptionDisplay* option) { return option ? LabelText(option->displayNameText) : std::string(); };
    if (!shows(lightning->chooseWalletWindow)) {
        std::string recommended;
        if (auto* container = lightning->recommendedWalletOptionContainer.Get())
            for (int i = 0; i < container->childCount(); ++i) {
                const auto* option = container->GetChild(i)->gameObject()->GetComponent<LightningWalletOptionDisplay>();
                recommended += (recommended.empty() ? "" : ", ") + nameOf(option);
            }
        self->_outcome.cashOutState = "no wallet";
        self->Say("cash-out: no Lightning wallet the server allows is installed; " +
                  (recommended.empty() ? std::string("none is recommended") : "recommended for download: " + recommended));
        co_return;
    }
    // The wallet asked for by its id, or the first offered.
    std::string wanted;
    // The rows carry display names while the wallet is asked for by id, so the id is first turned
    // into its display name, ignoring case.
    for (const auto& wallet : lightning->SupportedWallets())
        if (wallet && rt::ToLowerInvariant(wallet->WalletID) == rt::ToLowerInvariant(self->cashOutWallet)) wanted = wallet->DisplayName;
    std::string offered;
    engine::Ref<LightningWalletOptionDisplay> chosen;
    // Goes on after a match, because offered has to list the other wallets too; the test of chosen
    // keeps the first match.
    for (const auto& option : lightning->OptionDisplays()) {
        if (!option) continue;
        offered += (offered.empty() ? "" : ", ") + nameOf(option.Get());
        if (!chosen && (self->cashOutWallet.empty() || nameOf(option.Get()) == wanted)) chosen = option;
    }
    if (!chosen) throw rt::InvalidOperationException("the cash-out view offers no installed Lightning wallet '" + self->cashOutWallet + "'");
    self->Say("cash-out: the Lightning wallets offered: " + offered + "; choosing " + nameOf(chosen.Get()));
    PressUnder(chosen.Get(), "Wallet Button", "the Lightning wallet row");
    auto* summary = lightning->cashOutSummary.Get();
    // The press must show the summary at once, as no wait lies between.
    if (!summary || !summary->gameObject()->activeSelf()) throw rt::InvalidOperationException("the Lightning summary did not show");
    const std::string amount = LabelText(summary->currencyAmount);
    self->Say("cash-out: the summary shows " + LabelText(summary->walletName) + (amount.empty() ? std::string() : ", " + amount) +
              "; pressing Confirm");
    PressUnder(summary, "Confirm Button", "the Lightning summary");
}

// walletsBefore is the number of wallets started before the request. A higher count now means the
// answer opened one; an equal count means the player still has to press the row's button.
rt::BoundTask<> DevelopmentSession::FollowLightningPayout(engine::Ref<DevelopmentSession> self, engine::Ref<CashOut> view,
                                                         size_t walletsBefore) {
    using VantorSDK::Scripts::Cashout::LightningCashOut;
    engine::Ref<LightningCashOut> lightning(LightningOf(view.Get()));
    if (!lightning || !lightning->pendingLightningDisplay) throw rt::InvalidOperationException("the cash-out view shows no pending Lightning payout");
    // A link in the redemption's answer opened the wallet; one confirmed by the mailed code went to the code
    // screen, so the player opens the wallet from the pending payout's row.
    if (WalletsStarted() == walletsBefore) {
        self->Say("cash-out: pressing the pending payout's CONFIRM");
        PressUnder(lightning->pendingLightningDisplay.Get(), "Wallet Button", "the pending Lightning payout");
    }
    // Read after the possible press, so that a press which opened nothing is caught by the
    // comparison below.
    const auto& started = platform::android::AndroidNative::Host()->StartedViews();
    if (started.size() == walletsBefore) throw rt::InvalidOperationException("no Lightning wallet opened with the withdrawal link");
    // Starts at the old count: with 2 before and 3 now, just entry 2 is reported. The line names
    // the package and leaves out the link.
    for (size_t i = walletsBefore; i < started.size(); ++i) {
        self->_outcome.walletsOpened.push_back(started[i].packageName);
        self->Say("cash-out: opened the wallet " + started[i].packageName + " with the withdrawal link");
    }
    // The player leaves for the wallet and comes back: the view refreshes and shows the payout's state.
    const rt::Task<void> before = view->pending;
    // Losing focus and regaining it is what the app sees when the player visits the wallet; the
    // order matters, as the app must end up focused.
    engine::Engine::Current().NotifyFocus(false);
    engine::Engine::Current().NotifyFocus(true);
    // A refresh puts a new task in pending. With the old one still there, the wait below could
    // read the state from before the visit and take it for the new one.
    if (view->pending == before) throw rt::InvalidOperationException("the cash-out view did not refresh when the player came back");
    std::optional<std::string> state;
    std::function<bool()> refreshed = [view, &state] {
        state = ViewState(view.Get());
        return !view || state.has_value();
    };
    auto refreshing = WaitFrames(std::move(refreshed), self->stepFrameLimit);
    bool shown = co_await refreshing;
    if (!view) co_return;
    if (!shown) throw rt::TimeoutException("the cash-out view did not show the payout after the player came back");
    // May differ from "pending lightning" by now; CashOutStep decides on a cancellation by this
    // value.
    self->_outcome.cashOutState = *state;
    self->Say("cash-out: back in the app, the view shows " + *state + " (" + LastCashOutText(view.Get()) + ")");
}

// Expects a pending payout in the view and goes through two alerts, the question and the answer,
// before it waits for the dashboard. On a failed cancellation it throws and leaves cashOutState as
// it was.
rt::BoundTask<> DevelopmentSession::CancelLightningPayout(engine::Ref<DevelopmentSession> self, engine::Ref<CashOut> view) {
    using VantorSDK::Scripts::Cashout::LightningCashOut;
    using VantorSDK::Scripts::UI::UIController;
    engine::Ref<LightningCashOut> lightning(LightningOf(view.Get()));
    if (!lightning || !lightning->pendingLightningDisplay) throw rt::InvalidOperationException("the cash-out view shows no pending Lightning payout");
    // Read before the press, so that the wait at the end can ask for a newer layout: with 1 here,
    // the count has to reach 2.
    const int setups = self->_dashboardSetups;
    PressUnder(lightning->pendingLightningDisplay.Get(), "Cancel Button", "the pending Lightning payout");
    std::function<bool()> asking = [] { return ShownAlertTitle() == "Are you sure?"; };
    auto question = WaitFrames(std::move(asking), self->stepFrameLimit);
    bool askedSure = co_await question;
    if (!askedSure) throw rt::InvalidOperationException("the cancel button asked nothing");
    auto asked = ShownAlert();
    self->Say("cash-out: \"" + asked->Title + "\"; pressing " + asked->PositiveButton->Title);
    PressAlertButton();
    std::function<bool()> answered = [] {
        const std::string title = ShownAlertTitle();
        return title == "Cancellation Confirmed" || title == "Oops!";
    };
    auto answering = WaitFrames(std::move(answered), self->stepFrameLimit);
    bool came = co_await answering;
    if (!came) throw rt::TimeoutException("the cancellation got no answer");
    auto alert = ShownAlert();
    // Kept before the alert is dismissed. A failure's alert is acknowledged too, and the error is
    // thrown after that.
    const bool cancelled = alert->Title == "Cancellation Confirmed";
    self->Say("cash-out: \"" + alert->Title + "\" / \"" + alert->Message + "\"; pressing " + alert->PositiveButton->Title);
    PressAlertButton();
    if (!cancelled) throw rt::InvalidOperationException("the cancellation failed");
    self->_outcome.cashOutState = "cancelled";
    // Back on the dashboard, which lays itself out again with the refunded balance.
    std::function<bool()> back = [self, setups] {
        // Being on the dashboard is not enough: it must also have been laid out again, since
        // CashOutStep reads the balance right after.
        auto* ui = UIController::Instance();
        return !self || (ui && ui->GetCurrentView() == UIController::View::Dashboard && self->_dashboardSetups > setups);
    };
    auto returning = WaitFrames(std::move(back), self->stepFrameLimit);
    bool returned = co_await returning;
    if (!returned) throw rt::TimeoutException("the dashboard did not come back after the cancellation");
}

} // namespace app
