/*
 * Plays the attribution SDK from a script. Calls are recorded and the configuration kept under one
 * mutex; answers take copies of the callbacks under it and post them to the worker pool. Held
 * tokens wait until ReleaseHeld, and tokens given to LeaveQueue wait for the next Start.
 */
#include "platform/attribution/ScriptedAttribution.h"

#include "runtime/Threading.h"

namespace platform::attribution {

void ScriptedAttribution::Start(AttributionConfig config) {
    std::vector<std::string> left;
    {
        std::lock_guard lock(_mutex);
        _calls.push_back("Start");
        _config = std::move(config);
        // The swap empties _left, so a second start does not confirm the same tokens again.
        left.swap(_left);
    }
    for (const auto& token : left) Answer(token, Answer::Success);
}

bool ScriptedAttribution::IsEnabled() const {
    std::lock_guard lock(_mutex);
    return _enabled;
}

void ScriptedAttribution::SetEnabled(bool enabled) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::string("SetEnabled(") + (enabled ? "true" : "false") + ")");
    _enabled = enabled;
}

void ScriptedAttribution::TrackEvent(const AttributionEvent& event) {
    // The enum keyword is needed because the method Answer hides the type of the same name.
    enum Answer answer;
    {
        std::lock_guard lock(_mutex);
        _calls.push_back("TrackEvent(" + event.EventToken + ")");
        answer = _answer;
        if (answer == Answer::Held) {
            _held.push_back(event.EventToken);
            return;
        }
    }
    // Called after the lock has gone, since Answer takes the same mutex, which is not recursive.
    Answer(event.EventToken, answer);
}

void ScriptedAttribution::Answer(const std::string& token, enum Answer answer) {
    AttributionConfig::SuccessCallback onSuccess;
    AttributionConfig::FailureCallback onFailure;
    {
        std::lock_guard lock(_mutex);
        // Without a start there are no callbacks, so the event stays recorded in Calls() but gets
        // no answer.
        if (!_config) return;
        onSuccess = _config->OnSuccess;
        onFailure = _config->OnFailure;
    }
    if (answer == Answer::Success) {
        EventSuccess success;
        success.EventToken = token;
        success.Message = "scripted success";
        rt::Pool().Post([onSuccess, success] {
            if (onSuccess) onSuccess(success);
        });
        return;
    }
    EventFailure failure;
    failure.EventToken = token;
    failure.Message = "scripted failure";
    failure.WillRetry = answer == Answer::FailureWithRetry;
    rt::Pool().Post([onFailure, failure] {
        if (onFailure) onFailure(failure);
    });
}

void ScriptedAttribution::SetAnswer(enum Answer answer) {
    std::lock_guard lock(_mutex);
    _answer = answer;
}

void ScriptedAttribution::LeaveQueue(std::vector<std::string> tokens) {
    std::lock_guard lock(_mutex);
    _left = std::move(tokens);
}

// Takes the whole list in one swap, so an event held while these are being answered waits for the
// next release.
size_t ScriptedAttribution::ReleaseHeld(enum Answer answer) {
    std::vector<std::string> held;
    {
        std::lock_guard lock(_mutex);
        held.swap(_held);
    }
    for (const auto& token : held) Answer(token, answer);
    return held.size();
}

// True means the report was posted, even when the configuration has no link callback.
bool ScriptedAttribution::SendDeferredLink(std::string link) {
    AttributionConfig::DeferredLinkCallback callback;
    {
        std::lock_guard lock(_mutex);
        if (!_config) return false;
        callback = _config->OnDeferredLink;
    }
    rt::Pool().Post([callback, link] {
        if (callback) callback(link);
    });
    return true;
}

std::vector<std::string> ScriptedAttribution::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::optional<AttributionConfig> ScriptedAttribution::Config() const {
    std::lock_guard lock(_mutex);
    return _config;
}

} // namespace platform::attribution
