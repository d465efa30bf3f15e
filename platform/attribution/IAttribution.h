#pragma once
// The attribution SDK, as the system uses it: configure and start once with an app token and an
// environment, switch it on or off, track an event by its token. The SDK answers each tracked event with
// a success or a failure record, and reports a deferred deep link, through the callbacks of its
// configuration, on a worker thread of its own.
//
// Implementations: LocalAttribution (this build's; the default) and ScriptedAttribution (test controls).
// AttributionSdk reaches whichever is installed.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>

namespace platform::attribution {

enum class Environment { Sandbox = 0, Production = 1 };

// The SDK's log scale.
enum class LogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };

// What the SDK reports of one tracked event it delivered.
struct EventSuccess {
    std::string EventToken;
    std::string Message;
    std::string Adid;
    std::string CallbackId;
    std::string Timestamp;
    nlohmann::ordered_json JsonResponse = nlohmann::ordered_json::object();
};

// What it reports of one it could not deliver; WillRetry: it keeps the event and tries again itself.
struct EventFailure : EventSuccess {
    bool WillRetry = false;
};

// One event to track.
struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : EventToken(std::move(eventToken)) {}
    std::string EventToken;
};

struct AttributionConfig {
    using SuccessCallback = std::function<void(const EventSuccess&)>;
    using FailureCallback = std::function<void(const EventFailure&)>;
    using DeferredLinkCallback = std::function<void(const std::string& link)>;

    AttributionConfig(std::string appToken, Environment environment)
        : AppToken(std::move(appToken)), Env(environment) {}

    void SetLogLevel(LogLevel level) { Level = level; }
    void SetSendInBackground(bool send) { SendInBackground = send; }
    void SetEventBufferingEnabled(bool buffering) { EventBuffering = buffering; }
    void SetLaunchDeferredDeeplink(bool launch) { LaunchDeferredDeeplink = launch; }
    void SetEventFailureDelegate(FailureCallback callback) { OnFailure = std::move(callback); }
    void SetEventSuccessDelegate(SuccessCallback callback) { OnSuccess = std::move(callback); }
    void SetDeferredDeeplinkDelegate(DeferredLinkCallback callback) { OnDeferredLink = std::move(callback); }

    std::string AppToken; // a secret: never logged
    Environment Env;
    LogLevel Level = LogLevel::Info;
    bool SendInBackground = false;
    bool EventBuffering = false;
    bool LaunchDeferredDeeplink = true;
    FailureCallback OnFailure;
    SuccessCallback OnSuccess;
    DeferredLinkCallback OnDeferredLink;
};

class IAttribution {
public:
    virtual ~IAttribution() = default;
    // Main thread. A second start in one process is ignored.
    virtual void Start(AttributionConfig config) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Main thread; answered later through the configuration's callbacks, on a worker thread.
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

} // namespace platform::attribution
