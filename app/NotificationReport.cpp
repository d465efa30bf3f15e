#include "app/NotificationReport.h"
#include "app/SessionSteps.h"

#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseMessaging.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Notifications/NotificationActionHandler.h"
#include "sdk/Scripts/Notifications/NotificationEventManager.h"
#include "sdk/Scripts/Notifications/NotificationHandler.h"
#include "sdk/Scripts/UI/Web/WebViewAdapter.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include <variant>

namespace app {

using VantorSDK::Scripts::Notifications::NotificationActionHandler;
using VantorSDK::Scripts::Notifications::NotificationEventManager;
using VantorSDK::Scripts::Notifications::NotificationHandler;

void NotificationReport::OnEnable() {
    *NotificationActionHandler::Took +=
        rt::Delegate<std::string, std::string>::Member<&NotificationReport::OnTook>(this);
    *NotificationEventManager::Answered += rt::Delegate<std::string, bool>::Member<&NotificationReport::OnAnswered>(this);
}

void NotificationReport::OnDisable() {
    *NotificationActionHandler::Took -=
        rt::Delegate<std::string, std::string>::Member<&NotificationReport::OnTook>(this);
    *NotificationEventManager::Answered -= rt::Delegate<std::string, bool>::Member<&NotificationReport::OnAnswered>(this);
}

void NotificationReport::OnTook(std::string handler, std::string action) {
    _opensCenter = handler.starts_with("OpenNotificationCenter");
    if (say) say("push action '" + action + "' taken by " + handler);
}

void NotificationReport::OnAnswered(std::string action, bool handled) {
    _answered = true;
    if (!handled && say) say("push action '" + action + "' taken by no handler");
    // The streak window's opener answers once the window has had its time to show.
    if (handled && _opensStreakWindow && !_streakWindowShown && say) say("the push opened no streak window");
    // The opener goes on once its message center has gone: one never read went without its page (a
    // message the player lacks), with the alert it left, which is answered.
    if (handled && _opensCenter && !_closedCenter) {
        _closedCenter = true;
        const std::string alert = steps::ShownAlertTitle();
        if (say)
            say(!steps::SignedIn() ? std::string("no message center: nobody is signed in")
                : alert.empty()    ? std::string("message center closed without its page")
                                   : "message center closed without its page: " + alert + " alert; pressing its button");
        // As a player would, so the game goes on.
        if (!alert.empty()) steps::PressAlertButton();
    }
}

void NotificationReport::Update() {
    using VantorSDK::Scripts::FirebaseScripts::FirebaseManager;
    // The service starts listening in the frame the connection is ready; one frame more and the launch
    // is reported.
    if (_readyFrames < 2) {
        if (FirebaseManager::IsCreated() && FirebaseManager::Instance()->IsReady() && NotificationHandler::IsCreated())
            ++_readyFrames;
        if (_readyFrames < 2) return;
        if (launch) ReportLaunch();
    }
    // A push comes to a signed-in player when the session signs one in: its message center is the player's.
    if (push && !_delivered && (!afterSignIn || steps::SignedIn())) {
        _delivered = true;
        auto message = std::make_shared<platform::backend::FirebaseMessage>();
        message->MessageId = "tessary-push-1";
        message->Data = *push;
        message->SetNotificationOpened(true);
        if (auto messaging = platform::backend::FirebaseMessaging::DefaultInstance()) messaging->DeliverMessage(message);
        if (say) say("push delivered: " + std::to_string(push->size()) + " pairs, opened");
        // Its handler answers only once the window has had its time, so the window is watched for.
        auto action = push->find("action");
        _opensStreakWindow = action != push->end() && action->second == "openStreakWindow";
    }
    if (_opensStreakWindow && !_answered && !_streakWindowShown &&
        engine::Object::FindObjectOfType<VantorSDK::Streak::Scripts::UI::StreakWindow>()) {
        _streakWindowShown = true;
        if (say) say("streak window opened by the push");
    }
    using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager;
    // The message center the push opens (its handler runs until the center has gone) is read once its
    // page has loaded, then closed. The server's pop-ups are the session's.
    using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterPopups;
    const bool popUp = NotificationCenterPopups::IsCreated() && NotificationCenterPopups::Instance()->PopUpDisplayed();
    if (_delivered && !_answered && !_closedCenter && !popUp && NotificationCenterManager::IsCreated()) {
        auto* center = NotificationCenterManager::Instance();
        if (center->IsNotificationCenterVisible() && center->webView && center->webView->IsPageAllowed()) {
            if (say) say("message center shows " + steps::MessageCenterPagePath() + "; closing it");
            _closedCenter = true;
            rt::Forget(center->Close(), "NotificationReport.Close");
        }
    }
}

void NotificationReport::ReportLaunch() {
    if (!say) return;
    auto data = NotificationHandler::LaunchData();
    if (!data) {
        say("launch notification: none (the launch intent names no known notification)");
        return;
    }
    say(rt::Format("launch notification: {0} ({1}), \"{2}\", {3}", rt::EnumToString(data->ID()), static_cast<int>(data->ID()),
                   data->Title(), data->IsLocalNotification() ? "local" : "remote"));
    try {
        for (const auto& record : platform::backend::FirebaseAnalytics::Events()) {
            if (record.Name != "push_notification_open") continue;
            std::string line = "analytics: push_notification_open";
            for (const auto& parameter : record.Parameters) {
                line += " " + parameter.Name + "=";
                if (const auto* text = std::get_if<std::string>(&parameter.Value)) line += *text;
            }
            say(line);
        }
    } catch (const std::exception& e) {
        say(std::string("analytics: the records could not be read (") + e.what() + ")");
    }
}

std::optional<std::map<std::string, std::string>> ParsePushPayload(const std::string& text) {
    std::map<std::string, std::string> payload;
    for (const auto& pair : rt::Split(text, ',')) {
        const auto equals = pair.find('=');
        if (equals == std::string::npos || equals == 0) return std::nullopt;
        payload[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    return payload;
}

} // namespace app
