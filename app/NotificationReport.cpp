#include "app/NotificationReport.h"

#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseMessaging.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Notifications/NotificationActionHandler.h"
#include "sdk/Scripts/Notifications/NotificationEventManager.h"
#include "sdk/Scripts/Notifications/NotificationHandler.h"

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
    if (say) say("push action '" + action + "' taken by " + handler);
}

void NotificationReport::OnAnswered(std::string action, bool handled) {
    if (!handled && say) say("push action '" + action + "' taken by no handler");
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
        if (push) {
            auto message = std::make_shared<platform::backend::FirebaseMessage>();
            message->MessageId = "tessary-push-1";
            message->Data = *push;
            message->SetNotificationOpened(true);
            if (auto messaging = platform::backend::FirebaseMessaging::DefaultInstance()) messaging->DeliverMessage(message);
            if (say) say("push delivered: " + std::to_string(push->size()) + " pairs, opened");
        }
    }
    using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager;
    if (push && !_closedCenter && NotificationCenterManager::IsCreated()) {
        auto* center = NotificationCenterManager::Instance();
        if (center->IsNotificationCenterVisible()) {
            if (say) say("message center shown; closing it");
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
