#pragma once
// Says in words what the notification service did with the notification the program launched with
// (--launch-notification) and the push it delivers (--push): the launch data, the "push_notification_open"
// event the launch reported, which handler took each event, and whether a push for the streak window
// opened it. The push is delivered, already opened,
// once the service listens for pushes (and the player is signed in, when the session signs one in); a message center it opens is closed again once its page has
// loaded, as a player would, and the page's path reported.
// Kept across scene loads.
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace app {

class NotificationReport : public engine::Component {
public:
    // Called with each line as it happens.
    std::function<void(const std::string&)> say;
    // Report the launch (the program was started from a notification).
    bool launch = false;
    // The payload of the push to deliver.
    std::optional<std::map<std::string, std::string>> push;
    // Deliver the push only once the player is signed in (the session signs one in).
    bool afterSignIn = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnTook(std::string handler, std::string action);
    void OnAnswered(std::string action, bool handled);
    void ReportLaunch();

    int _readyFrames = 0;
    bool _delivered = false;
    bool _closedCenter = false;
    bool _answered = false;    // the push's handler has finished
    bool _opensCenter = false; // the handler that took the push opens the message center
    bool _opensStreakWindow = false; // the push asks for the streak window
    bool _streakWindowShown = false;
};

// Reads "K=V[,K=V...]"; none when a pair has no "=" or an empty key.
std::optional<std::map<std::string, std::string>> ParsePushPayload(const std::string& text);

} // namespace app

RT_TYPE_NAME(app::NotificationReport, "app.NotificationReport")
