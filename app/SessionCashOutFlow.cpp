// The development session's cash-out, run through the dashboard's cash-out view as a player runs it: a
// platform and a currency chosen from the rows the view lists, the address typed and confirmed, and the
// code the backend mails typed into the code screen. A view that shows no form (a pending or completed
// cash-out, the countdown, too few points) is reported as it stands; a completed one is acknowledged with
// its button, as the player would, and the countdown that follows is reported. The address and the code
// never reach a line of the session.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/notifications/LocalNotifications.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Cashout/CashOut.h"
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"
#include "sdk/Scripts/Cashout/UI/Currency.h"
#include "sdk/Scripts/Cashout/UI/Platform.h"
#include "sdk/Scripts/Constants/CashOutStatus.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Notifications/NotificationHandler.h"
#include "sdk/Scripts/Popups/Alert.h"
#include "sdk/Scripts/UI/UIController.h"

#include <ctime>

namespace app {

namespace {
using VantorSDK::Scripts::Cashout::CashOut;
using VantorSDK::Scripts::Cashout::UI::CashOutUI;
using namespace steps;

constexpr const char* kCashOutView = "the cash-out view";
constexpr const char* kShownAddress = "the cash-out address";

bool Flag(const CashOutUI* screen, const char* name) { return screen && screen->UIAnimator && screen->UIAnimator->GetBool(name); }

// What the view shows once its data load is over; none while it loads.
std::optional<std::string> ViewState(const CashOut* view) {
    if (!view || !view->isActiveAndEnabled() || !view->IsReady || !view->pending.IsCompleted()) return std::nullopt;
    const auto* screen = view->GetComponent<CashOutUI>();
    if (Flag(screen, "Not Enough Points")) return "not enough points";
    if (Flag(screen, "Complete")) return "complete";
    if (Flag(screen, "Processing")) return "pending";
    if (Flag(screen, "Too Soon")) return "too soon";
    const auto& config = *CashOut::userCashoutConfig;
    if (config && config->IsCashoutAvailable) return "available";
    // An unavailable view that has not chosen its state yet.
    return std::nullopt;
}

// The shown rows of a container, in order.
std::vector<engine::GameObject*> Rows(engine::Transform* container) {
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

std::string LabelText(const engine::Ref<engine::TextLabel>& label) { return label ? label->text() : std::string(); }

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
    const bool sent = last->Status == Constants::CashOutStatus::PROCESSED && !last->DateText().empty();
    return last->AmountText() + " through " + last->Platform + (sent ? ", sent " + last->DateText() : std::string());
}

int Balance() {
    auto* data = VantorSDK::Scripts::Data::UserDataManager::Instance();
    auto config = data ? data->UserRewardConfig : nullptr;
    return config ? config->VantorPoints : 0;
}
} // namespace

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
    self->_outcome.cashOutState = *state;

    if (*state == "not enough points") {
        self->Say("cash-out: not enough points (" + std::to_string(Balance()) + " of the " +
                  std::to_string(view->MinRequiredPoints) + " a cash-out needs)");
    } else if (*state == "pending") {
        self->Say("cash-out: the last one is on its way (" + LastCashOutText(view.Get()) + ")");
    } else if (*state == "complete" || *state == "too soon") {
        if (*state == "complete") {
            self->Say("cash-out: the last one is complete (" + LastCashOutText(view.Get()) + "); pressing its button");
            PressUnder(view.Get(), "Cash Out Complete Button", kCashOutView);
        }
        // The countdown to the next one, written by the view's frame.
        std::function<bool()> counting = [view] {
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
            if (self->cashOutPlatform.empty() || rt::ToLowerInvariant(name) == rt::ToLowerInvariant(self->cashOutPlatform)) {
                platformRow = row;
                break;
            }
        }
        if (!platformRow)
            throw rt::InvalidOperationException(self->cashOutPlatform.empty() ? std::string("the cash-out view offers no platform")
                                                                              : "the cash-out view offers no platform '" +
                                                                                    self->cashOutPlatform + "'");
        Click(platformRow, "platform row");
        engine::GameObject* currencyRow = nullptr;
        for (auto* row : Rows(view->CurrencyContainer.Get())) {
            auto* labels = row->GetComponent<VantorSDK::Scripts::Cashout::UI::Currency>();
            const std::string name = labels ? rt::ToLowerInvariant(LabelText(labels->currencyName)) : std::string();
            const std::string symbol = labels ? rt::ToLowerInvariant(LabelText(labels->currencySymbol)) : std::string();
            const std::string wanted = rt::ToLowerInvariant(self->cashOutCurrency);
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
        // A first cash-out through the platform asks whether the player has an account there.
        auto* screen = view->GetComponent<CashOutUI>();
        if (Flag(screen, "Step 1")) {
            PressUnder(view.Get(), "Own Account Button", kCashOutView);
            self->Say("cash-out: pressed \"I have a " + view->CurrentPlatform.name + " account\"");
        }
        const std::int64_t after = self->LatestMailNumber(self->cashOutEmail);
        TypeInto(view->EmailInputField.Get(), self->cashOutEmail);
        PressUnder(view.Get(), "Submit Button", kCashOutView);

        bool created = false;
        rt::Subscription completion = CashOut::OnCashoutComplete->Subscribe(
            CashOut::CashoutAuthEvent::Handler([&created](bool, VantorSDK::Scripts::Cashout::CashoutPlatform) { created = true; }));
        // The confirmations, the code and the answer, each as it shows.
        for (;;) {
            std::function<bool()> answered = [view, &created] {
                return !view || created || !ShownAlertTitle().empty() ||
                       !LabelText(view->GetComponent<CashOutUI>()->EmailErrorText).empty();
            };
            auto answer = WaitFrames(std::move(answered), self->stepFrameLimit);
            bool came = co_await answer;
            if (!view) co_return;
            if (created) break;
            auto alert = ShownAlert();
            if (!alert) {
                if (!came) throw rt::TimeoutException("the cash-out got no answer");
                throw rt::InvalidOperationException("the cash-out was refused: " +
                                                    LabelText(view->GetComponent<CashOutUI>()->EmailErrorText));
            }
            const std::string title = alert->Title;
            if (title == "Cash Out Confirmation" || title == "Please Confirm Cash Out Email") {
                self->Say("cash-out: \"" + title + "\"; pressing " + alert->PositiveButton->Title);
                PressAlertButton();
                continue;
            }
            if (title == "Verify Cash Out Email!" || title == "Confirm Cash Out Email!") {
                self->Say("cash-out: \"" + title + "\"; pressing " + alert->PositiveButton->Title);
                PressAlertButton();
                auto typing = TypeMailedCode(self, self->cashOutEmail, after, kShownAddress);
                co_await typing;
                if (!view) co_return;
                continue;
            }
            throw rt::InvalidOperationException("the cash-out failed: \"" + title + "\" / \"" + alert->Message + "\"");
        }
        completion.Reset();
        // The view schedules the "cash out available" notification as it reports the cash-out.
        using VantorSDK::Scripts::Notifications::NotificationHandler;
        std::optional<platform::notifications::Notification> notification;
        std::function<bool()> scheduled = [&notification] {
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
    // The balance the reward configuration shows now.
    self->_outcome.pointsAfterCashOut = Balance();
    self->Say("cash-out: balance " + std::to_string(Balance()) + " points");
}

} // namespace app
