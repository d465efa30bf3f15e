// The development session's message-center run: the dashboard's message button pressed as a player
// would, the badge, the page the message center shows and its one clicked_nc report, then the close.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/ui/Button.h"

#include "platform/backend/FirebaseAnalytics.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/UI/UIController.h"

namespace app {

namespace {

using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager;
using namespace steps;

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

} // namespace

void DevelopmentSession::AnswerPopUpMessage() {
    using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterPopups;
    if (!NotificationCenterPopups::IsCreated() || !NotificationCenterManager::IsCreated()) return;
    auto* manager = NotificationCenterManager::Instance();
    const bool showing = NotificationCenterPopups::Instance()->PopUpDisplayed() && manager->IsNotificationCenterVisible() &&
                         manager->popupCloseButtton && manager->popupCloseButtton->activeSelf() && manager->webView &&
                         manager->webView->WebViewVisible() && manager->webView->IsPageAllowed();
    if (!showing) {
        _popUpClosing = false;
        return;
    }
    if (_popUpClosing) return;
    _popUpClosing = true;
    Say("pop-up message shows " + MessageCenterPagePath() + "; pressing its close button");
    if (auto* button = manager->popupCloseButtton->GetComponent<engine::Button>()) button->Click();
}

rt::BoundTask<> DevelopmentSession::MessageCenterStep(engine::Ref<DevelopmentSession> self) {

    using VantorSDK::Scripts::UI::UIController;
    std::function<bool()> ready = [] {
        auto* ui = UIController::Instance();
        auto* manager = NotificationCenterManager::Instance();
        // A server pop-up goes first: the session closes it.
        using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterPopups;
        const bool popUp = NotificationCenterPopups::IsCreated() && NotificationCenterPopups::Instance()->PopUpDisplayed();
        return ui && ui->GetCurrentView() == UIController::View::Dashboard && manager &&
               manager->NotificationCenterButtonInteractable() && !popUp;
    };
    auto settling = WaitFrames(std::move(ready), self->stepFrameLimit);
    bool settled = co_await settling;
    if (!settled) throw rt::TimeoutException("the dashboard's message button did not become pressable");
    engine::Ref<NotificationCenterManager> manager(NotificationCenterManager::Instance());
    self->Say(manager->AreMessagesAvailable() ? "message badge: " + std::to_string(manager->newMessageCount) + " new"
                                              : "message badge: none");
    Press("Notification Center Button");
    self->Say("pressed the dashboard's message button");
    std::function<bool()> opened = [manager] {
        return !manager || (manager->NotificationCenterButtonInteractable() && manager->pending && manager->pending.IsCompleted());
    };
    auto opening = WaitFrames(std::move(opened), self->stepFrameLimit);
    bool open = co_await opening;
    if (!open || !manager) throw rt::TimeoutException("the message center did not open");
    if (!manager->IsNotificationCenterVisible() || !manager->webView->WebViewVisible())
        throw rt::InvalidOperationException("the message center closed without its page: " + ShownAlertTitle());
    self->Say("message center shows " + MessageCenterPage());
    self->Say(ClickedReport());
    self->Say(manager->AreMessagesAvailable() ? "message badge: still shown" : "message badge: cleared");
    manager->OnCloseNotificationCenterButtonPressed();
    std::function<bool()> closed = [manager] { return !manager || !manager->IsNotificationCenterVisible(); };
    auto closing = WaitFrames(std::move(closed), self->stepFrameLimit);
    bool shut = co_await closing;
    if (!shut) throw rt::TimeoutException("the message center did not close");
    self->Say("closed the message center");
}

} // namespace app
