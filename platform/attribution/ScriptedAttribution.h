#pragma once
// The attribution SDK of tests. It records every call and answers each tracked event as the test says:
// a success, a failure with or without the SDK's own retry, or nothing until the test releases it. Like
// the SDK, it answers on a worker thread (rt::Pool()). A queue left by an earlier run is confirmed after
// the start; a deferred link is reported when the test sends one. Any thread may use the controls.
#include "platform/attribution/IAttribution.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::attribution {

class ScriptedAttribution : public IAttribution {
public:
    enum class Answer { Success, FailureWithRetry, FailureWithoutRetry, Held };

    void Start(AttributionConfig config) override;
    bool IsEnabled() const override;
    void SetEnabled(bool enabled) override;
    void TrackEvent(const AttributionEvent& event) override;

    // --- test controls ---
    // How later tracked events are answered (Success unless set).
    void SetAnswer(Answer answer);
    // Tokens the SDK still held from an earlier run: each is confirmed after the next start.
    void LeaveQueue(std::vector<std::string> tokens);
    // Answers every held event as answer (not Held); the number answered.
    size_t ReleaseHeld(Answer answer);
    // Reports a deferred deep link from the worker; false before the start.
    bool SendDeferredLink(std::string link);
    // Every call in order: "SetEnabled(false)", "Start", "TrackEvent(<token>)".
    std::vector<std::string> Calls() const;
    // The configuration of the last start.
    std::optional<AttributionConfig> Config() const;

private:
    void Answer(const std::string& token, enum Answer answer); // under no lock

    mutable std::mutex _mutex;
    bool _enabled = true;
    enum Answer _answer = Answer::Success;
    std::vector<std::string> _left;
    std::vector<std::string> _held;
    std::vector<std::string> _calls;
    std::optional<AttributionConfig> _config;
};

} // namespace platform::attribution
