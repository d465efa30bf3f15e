// The development session's message-center run: the dashboard's message button pressed as a player
// would, the badge, the page the message center shows and its one clicked_nc report; then what the page
// does (its messages and "msgcenter" links, through the web view as the page's script would), each with
// the handler that took it, its alerts, the reward windows' texts, a streak window it opened and the
// balance; then the close.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include "platform/backend/FirebaseAnalytics.h"
#include "platform/webview/DeviceWebView.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterEventProcessorConfig.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/DeepLinking/DeepLinkEventProcessorConfig.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/ActivateMultiplierWindow.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindow.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

namespace app {

namespace {

using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager;
using namespace steps;

// Describes the first event of that name and stops there, so further ones would not show in the
// text. Only string parameters are listed; those of other types are left out.
std::string ClickedReport() {
    for (const auto& record : platform::backend::FirebaseAnalytics::Events())
        if (record.Name == "clicked_nc") {
            std::string line = "clicked_nc reported";
            for (const auto& parameter : record.Parameters)
                if (const auto* text = std::get_if<std::string>(&parameter.Value)) line += ", " + parameter.Name + " " + *text;
            return line;
        }
    return "clicked_nc not reported";
}

// The dashboard's message button can be pressed (a server pop-up goes first: the session closes it).
bool MessageButtonReady() {
    using VantorSDK::Scripts::UI::UIController;
    using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterPopups;
    auto* ui = UIController::Instance();
    // IsCreated is asked before Instance, here and for the pop-ups, so that a missing manager
    // simply makes the button not ready.
    auto* manager = NotificationCenterManager::IsCreated() ? NotificationCenterManager::Instance() : nullptr;
    const bool popUp = NotificationCenterPopups::IsCreated() && NotificationCenterPopups::Instance()->PopUpDisplayed();
    return ui && ui->GetCurrentView() == UIController::View::Dashboard && manager &&
           manager->NotificationCenterButtonInteractable() && !popUp;
}

// Presses the message button and waits for the open to end; whether the center shows its page.
rt::Task<bool> PressMessageButton(engine::Ref<NotificationCenterManager> manager, int limit) {
    Press("Notification Center Button");
    // The pending task must exist as well as be completed: with none there, no open has begun, and
    // the wait goes on. Other checks in this file take a missing task to mean that nothing is
    // under way.
    std::function<bool()> opened = [manager] {
        return !manager || (manager->NotificationCenterButtonInteractable() && manager->pending && manager->pending.IsCompleted());
    };
    auto opening = WaitFrames(std::move(opened), limit);
    bool open = co_await opening;
    if (!open) throw rt::TimeoutException("the message center did not open");
    // False means the open ended without a visible page or the manager is gone; an open that does
    // not end in time throws instead. Callers therefore handle only the false case themselves.
    co_return manager && manager->IsNotificationCenterVisible() && manager->webView->WebViewVisible();
}

// The center shows a page that may send messages, and no open is under way.
bool ShowsItsPage(const NotificationCenterManager& manager) {
    return (!manager.pending || manager.pending.IsCompleted()) && manager.IsNotificationCenterVisible() && manager.webView &&
           manager.webView->WebViewVisible() && manager.webView->IsPageAllowed();
}

// Gives "none" both when there is no data manager and when it holds no reward configuration.
std::string MultiplierOf(const VantorSDK::Scripts::Data::UserDataManager* users) {
    auto config = users ? users->UserRewardConfig : nullptr;
    return config ? config->FormattedMultiplier() + "x" : std::string("none");
}

// What one page event shows while it is handled: each alert once (its button pressed, as a player
// would) and each reward window's text once it is set.
struct PageEventWatch {
    // A weak pointer remembers which alert was answered without keeping it alive. Once that alert
    // is gone, lock() yields null, so the next alert differs from it and is answered in its turn.
    std::weak_ptr<VantorSDK::Scripts::Popups::Alert> answered;
    // These flags are never reset. A new watch is made for each page event, which lets the same
    // kind of window be reported again for the next event.
    bool giftShown = false;
    bool multiplierShown = false;
    // A streak window the event opened (one already open is not the event's).
    bool streakWindowShown = engine::Object::FindObjectOfType<VantorSDK::Streak::Scripts::UI::StreakWindow>() != nullptr;

    // Called from a wait's predicate, so it may run many times for one event; the remembered alert
    // and the flags keep each thing from being said twice.
    void Look(const std::function<void(const std::string&)>& say) {
        using VantorSDK::Scripts::Popups::ActivateMultiplierWindow;
        using VantorSDK::Scripts::Popups::RedeemVantorPointGiftWindow;
        if (auto alert = ShownAlert(); alert && alert != answered.lock()) {
            // Remembered before the button is pressed, so that an alert still on screen at the
            // next look is neither reported nor pressed again.
            answered = alert;
            // An alert without a positive button leaves the text empty, which drops the "pressing"
            // part from the line; the press below is made either way.
            const std::string button = alert->PositiveButton ? alert->PositiveButton->Title : std::string();
            say("alert: " + alert->Title + ": " + alert->Message + (button.empty() ? "" : "; pressing " + button));
            PressAlertButton();
        }
        auto* gift = engine::Object::FindObjectOfType<RedeemVantorPointGiftWindow>();
        // A gift window that is present but not complete is left for a later look, so its amount
        // is not read too early.
        if (!giftShown && gift && gift->IsComplete()) {
            giftShown = true;
            const auto& texts = gift->redeemedPointAmountText;
            say("gift window: " + (texts.empty() || !texts.front() ? std::string("no amount text") : texts.front()->text()));
        }
        auto* multiplier = engine::Object::FindObjectOfType<ActivateMultiplierWindow>();
        // A window whose activation has not succeeded is not reported and stays eligible for a
        // later look.
        if (!multiplierShown && multiplier && multiplier->ActivatedSuccessfully()) {
            multiplierShown = true;
            const auto& text = multiplier->multiplierText;
            say("multiplier window: " +
                (text && text->gameObject()->activeSelf() ? text->text() : std::string("no value shown")));
        }
        if (!streakWindowShown && engine::Object::FindObjectOfType<VantorSDK::Streak::Scripts::UI::StreakWindow>()) {
            streakWindowShown = true;
            say("streak window opened by the page");
        }
    }
};

} // namespace

// Made to be called repeatedly: the first call that finds a pop-up's page showing presses close,
// later calls do nothing while it still shows, and a call that finds it gone makes the next pop-up
// eligible.
void DevelopmentSession::AnswerPopUpMessage() {
    using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterPopups;
    if (!NotificationCenterPopups::IsCreated() || !NotificationCenterManager::IsCreated()) return;
    auto* manager = NotificationCenterManager::Instance();
    // The page must be visible and allowed, and the close button active, before anything is
    // pressed. A pop-up that is still loading therefore counts as not showing.
    const bool showing = NotificationCenterPopups::Instance()->PopUpDisplayed() && manager->IsNotificationCenterVisible() &&
                         manager->popupCloseButtton && manager->popupCloseButtton->activeSelf() && manager->webView &&
                         manager->webView->WebViewVisible() && manager->webView->IsPageAllowed();
    if (!showing) {
        _popUpClosing = false;
        return;
    }
    if (_popUpClosing) return;
    // Set before the press, so that a pop-up which takes several calls to disappear is reported
    // and pressed once.
    _popUpClosing = true;
    Say("pop-up message shows " + MessageCenterPagePath() + "; pressing its close button");
    if (auto* button = manager->popupCloseButtton->GetComponent<engine::Button>()) button->Click();
}

// Opens the center, sends the page events one at a time, and then closes it. A wait that runs out,
// or an open that ends without its page, throws and skips the rest.
rt::BoundTask<> DevelopmentSession::MessageCenterStep(engine::Ref<DevelopmentSession> self) {
    std::function<bool()> ready = &MessageButtonReady;
    auto settling = WaitFrames(std::move(ready), self->stepFrameLimit);
    bool settled = co_await settling;
    if (!settled) throw rt::TimeoutException("the dashboard's message button did not become pressable");
    engine::Ref<NotificationCenterManager> manager(NotificationCenterManager::Instance());
    // Read before the button is pressed and again after the page shows, so that the two lines
    // together tell whether opening the center cleared the badge.
    self->Say(manager->AreMessagesAvailable() ? "message badge: " + std::to_string(manager->newMessageCount) + " new"
                                              : "message badge: none");
    auto pressing = PressMessageButton(manager, self->stepFrameLimit);
    bool open = co_await pressing;
    self->Say("pressed the dashboard's message button");
    if (!open) throw rt::InvalidOperationException("the message center closed without its page: " + ShownAlertTitle());
    self->Say("message center shows " + MessageCenterPage());
    self->Say(ClickedReport());
    self->Say(manager->AreMessagesAvailable() ? "message badge: still shown" : "message badge: cleared");
    // The loop runs over a copy because it suspends inside its body; a change to the session's
    // list during a wait would otherwise invalidate the iteration.
    for (const PageEvent& event : std::vector<PageEvent>(self->pageEvents)) {
        auto sending = PageEventStep(self, event);
        co_await sending;
    }
    // A page event may have closed the center or removed its manager, in which case there is
    // nothing left to close and the step ends normally.
    if (!manager || !manager->IsNotificationCenterVisible()) {
        self->Say("the message center is closed");
        co_return;
    }
    manager->OnCloseNotificationCenterButtonPressed();
    std::function<bool()> closed = [manager] { return !manager || !manager->IsNotificationCenterVisible(); };
    auto closing = WaitFrames(std::move(closed), self->stepFrameLimit);
    bool shut = co_await closing;
    if (!shut) throw rt::TimeoutException("the message center did not close");
    self->Say("closed the message center");
}

// The event is taken by value, so its text stays valid in the coroutine's frame across the waits,
// whatever becomes of the caller's list.
rt::BoundTask<> DevelopmentSession::PageEventStep(engine::Ref<DevelopmentSession> self, PageEvent event) {
    using VantorSDK::Scripts::Config::DeepLinkEventProcessorConfig;
    using VantorSDK::Scripts::Config::NotificationCenterEventProcessorConfig;
    using VantorSDK::Scripts::Data::UserDataManager;
    engine::Ref<NotificationCenterManager> manager(NotificationCenterManager::Instance());
    if (!manager) throw rt::InvalidOperationException("the dashboard has no message center");
    // An open under way (a handler reopening the center) ends first; a closed center is opened again.
    std::function<bool()> idle = [manager] { return !manager || !manager->pending || manager->pending.IsCompleted(); };
    // The predicate is copied here, not moved, because it is used again after the event has been
    // handled.
    auto settling = WaitFrames(idle, self->stepFrameLimit);
    bool settled = co_await settling;
    if (!settled || !manager) throw rt::TimeoutException("the message center's open did not end");
    // An earlier event may have left the center closed. It is then opened through the dashboard's
    // button, with the same wait for the button as at the start of the run.
    if (!manager->IsNotificationCenterVisible()) {
        std::function<bool()> ready = &MessageButtonReady;
        auto waiting = WaitFrames(std::move(ready), self->stepFrameLimit);
        bool pressable = co_await waiting;
        if (!pressable) throw rt::TimeoutException("the dashboard's message button did not become pressable");
        auto pressing = PressMessageButton(manager, self->stepFrameLimit);
        bool open = co_await pressing;
        if (!open) throw rt::InvalidOperationException("the message center closed without its page: " + ShownAlertTitle());
        self->Say("opened the message center again: " + MessageCenterPagePath());
    }
    // Only a DeviceWebView offers the calls that act as the page, so any other view, like a
    // missing one, gives null and ends the step with an exception.
    auto* view = manager->webView ? dynamic_cast<platform::webview::DeviceWebView*>(manager->webView->NativeView()) : nullptr;
    if (!view || !ShowsItsPage(*manager.Get())) throw rt::InvalidOperationException("the message center shows no page to send from");

    // Shared with the delegate, which holds its own reference, so the list stays valid for as long
    // as either of them needs it.
    auto took = std::make_shared<std::vector<std::string>>();
    rt::Delegate<std::string> record([took](std::string handler) { took->push_back(std::move(handler)); }, "PageEventStep.Took");
    // Both subscriptions are made before the event is sent, so a handler that takes it during the
    // send is recorded too. The same delegate serves both sources, so the names land in one list
    // in order of arrival.
    rt::Subscription ncTook = NotificationCenterEventProcessorConfig::Took->Subscribe(record);
    rt::Subscription linkTook = DeepLinkEventProcessorConfig::Took->Subscribe(record);
    // The count is noted before sending because pageEvent may still hold the completed task of the
    // event before. With 2 received so far, the wait below needs a count of at least 3.
    const std::uint32_t before = manager->pageEventsReceived;
    if (event.link) {
        self->Say("the page opens " + event.text);
        view->PageNavigates(event.text);
    } else {
        self->Say("the page posts " + event.text);
        view->PagePostsMessage(event.text);
    }
    // Shared ownership lets copies of the wait's predicate work on one watch, so what has been
    // reported is not forgotten between looks.
    auto watch = std::make_shared<PageEventWatch>();
    std::function<bool()> handled = [self, manager, before, watch] {
        if (!self || !manager) return true;
        // The look comes before the completion test: an alert the handler may be waiting on gets
        // its button pressed, and windows present when the event completes are still reported.
        watch->Look([self](const std::string& line) { self->Say(line); });
        return manager->pageEventsReceived > before && manager->pageEvent.IsCompleted();
    };
    auto handling = WaitFrames(std::move(handled), self->stepFrameLimit);
    bool done = co_await handling;
    if (!done) throw rt::TimeoutException("the page's " + std::string(event.link ? "link" : "message") + " was not handled");
    // Only the first recorded handler is named, even if more than one took the event.
    self->Say(took->empty() ? std::string("taken by no handler") : "taken by " + took->front());
    // A handler may have opened the center again.
    auto reopening = WaitFrames(std::move(idle), self->stepFrameLimit);
    // The result is not used: if the reopening does not end in time, the line below reports the
    // center as it then stands.
    bool reopened = co_await reopening;
    (void)reopened;
    auto* users = UserDataManager::IsCreated() ? UserDataManager::Instance() : nullptr;
    // Read after the reopening wait, so the balance, the multiplier and the page reflect what the
    // handler left behind.
    self->Say("balance " + std::to_string(Balance()) + " points, multiplier " + MultiplierOf(users) + "; message center " +
              (manager && manager->IsNotificationCenterVisible() ? "shows " + MessageCenterPagePath() : std::string("closed")));
}

} // namespace app
