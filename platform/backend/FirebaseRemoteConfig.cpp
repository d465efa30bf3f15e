/*
 * Turns JSON configuration into texts and serves them in layers. A fetch fills _fetched and marks
 * it pending, ActivateAsync copies it to _active, and GetValue looks in _active before _defaults,
 * so fetched values stay unseen until activated. FetchAsync keeps its books in two halves: the
 * first raises _inFlight and sets Pending, the continuation lowers the count and writes the
 * outcome. _mutex guards this state and is not held during the transport call.
 */
#include "platform/backend/FirebaseRemoteConfig.h"

#include "platform/backend/BackendLog.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/RemoteConfigReply.h"
#include "runtime/Text.h"

#include <fmt/format.h>

#include <set>

namespace platform::backend {

namespace {
// The text of a value; nothing for values that are not text, number or boolean.
std::optional<std::string> TextOf(const nlohmann::ordered_json& value) {
    // The JSON library keeps signed and unsigned integers apart: parsed from text, 5 is unsigned
    // and -5 is signed, so both need a case. Null, arrays and objects end in the default.
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::string: return value.get<std::string>();
    case nlohmann::ordered_json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case nlohmann::ordered_json::value_t::number_integer: return std::to_string(value.get<long long>());
    case nlohmann::ordered_json::value_t::number_unsigned: return std::to_string(value.get<unsigned long long>());
    case nlohmann::ordered_json::value_t::number_float: return fmt::format("{}", value.get<double>());
    default: return std::nullopt;
    }
}
} // namespace

FirebaseRemoteConfig::FirebaseRemoteConfig(std::shared_ptr<IBackendTransport> transport, Clock clock)
    : _transport(std::move(transport)), _clock(std::move(clock)) {}

std::shared_ptr<FirebaseRemoteConfig> FirebaseRemoteConfig::DefaultInstance() {
    auto app = FirebaseApp::DefaultInstance();
    return app ? app->RemoteConfig() : nullptr;
}

std::shared_ptr<FirebaseRemoteConfig> FirebaseRemoteConfig::GetInstance(const std::shared_ptr<FirebaseApp>& app) {
    if (!app) throw rt::ArgumentNullException("app");
    return app->RemoteConfig();
}

// An empty _clock means the system clock. FetchAsync's continuation calls this with _mutex held,
// so a supplied clock must not call back into this client.
std::chrono::system_clock::time_point FirebaseRemoteConfig::Now() const {
    return _clock ? _clock() : std::chrono::system_clock::now();
}

rt::Task<void> FirebaseRemoteConfig::SetDefaultsAsync(nlohmann::ordered_json defaults) {
    auto self = shared_from_this();
    return rt::Run([self, defaults = std::move(defaults)] {
        if (!defaults.is_object()) throw rt::ArgumentException("the defaults must be a map", "defaults");
        // The new map is built in full before the lock is taken, so one bad value leaves the
        // earlier defaults untouched: {"a": 1, "b": null} throws at b and a is not changed either.
        std::map<std::string, std::string> texts;
        for (const auto& [key, value] : defaults.items()) {
            auto text = TextOf(value);
            if (!text) throw rt::ArgumentException("the default of '" + key + "' is not a text, number or boolean", "defaults");
            texts[key] = *text;
        }
        std::lock_guard lock(self->_mutex);
        self->_defaults = std::move(texts);
    });
}

rt::Task<void> FirebaseRemoteConfig::FetchAsync(std::chrono::milliseconds cacheAge) {
    auto now = Now();
    {
        std::lock_guard lock(_mutex);
        // With a cacheAge of 12 hours, a success 10 hours ago answers from the cache, while one
        // exactly 12 hours old asks the backend again. _hasFetched keeps the initial epoch
        // FetchTime from passing for a real fetch. A failed fetch leaves FetchTime alone, so an
        // earlier success still counts.
        if (_hasFetched && cacheAge.count() > 0 && now - _info.FetchTime < cacheAge) {
            BackendLog::Info("FirebaseRemoteConfig: fetch answered from the cache");
            return rt::Run([] {});
        }
        ++_inFlight;
        _info.LastFetchStatus = LastFetchStatus::Pending;
    }
    rt::Task<IBackendTransport::RemoteConfigReply> answer;
    try {
        answer = _transport->FetchRemoteConfig();
    } catch (...) {
        // Turns a direct throw into a failed task, so the continuation runs either way. Otherwise
        // _inFlight would stay raised and the status would remain Pending.
        answer = rt::FromException<IBackendTransport::RemoteConfigReply>(std::current_exception());
    }
    auto self = shared_from_this();
    return answer.ContinueWith(
        [self](rt::Task<IBackendTransport::RemoteConfigReply> reply) {
            std::exception_ptr failure;
            IBackendTransport::RemoteConfigReply values;
            try {
                // GetResult rethrows a failed fetch; catching it here lets the bookkeeping below
                // run first.
                values = reply.GetResult();
            } catch (...) {
                failure = std::current_exception();
            }
            bool throttled = !failure && values.ThrottledUntil.has_value();
            {
                std::lock_guard lock(self->_mutex);
                // Lowered before the pending check below. With two fetches running, the first to
                // finish leaves 1 and the status returns to Pending; the second leaves 0 and its
                // own outcome stands.
                --self->_inFlight;
                auto& info = self->_info;
                if (failure) {
                    info.LastFetchStatus = LastFetchStatus::Failure;
                    info.LastFetchFailureReason = FetchFailureReason::Error;
                } else if (throttled) {
                    // A throttled reply arrives as a normal result with ThrottledUntil set. Its
                    // Values are ignored, and what was fetched earlier stays in place.
                    info.LastFetchStatus = LastFetchStatus::Failure;
                    info.LastFetchFailureReason = FetchFailureReason::Throttled;
                    info.ThrottledEndTime = *values.ThrottledUntil;
                } else {
                    // Unlike defaults, values that are not text, number or boolean are kept as
                    // their JSON text, so [1,2] becomes "[1,2]". A reply that is not an object
                    // yields an empty map.
                    std::map<std::string, std::string> texts;
                    if (values.Values.is_object())
                        for (const auto& [key, value] : values.Values.items())
                            texts[key] = TextOf(value).value_or(value.dump());
                    self->_fetched = std::move(texts);
                    self->_fetchedPending = true;
                    self->_hasFetched = true;
                    info.LastFetchStatus = LastFetchStatus::Success;
                    // The cache age counts from the handling of the reply, not from the start of
                    // the request.
                    info.FetchTime = self->Now();
                }
                // Another fetch still running keeps the status pending.
                if (self->_inFlight > 0) info.LastFetchStatus = LastFetchStatus::Pending;
            }
            // Thrown outside the lock and after the status is written; the original failure goes
            // along as the inner one.
            if (failure) {
                BackendLog::Warning("FirebaseRemoteConfig: fetch failed");
                throw FirebaseException(AuthError::Failure, "The configuration fetch failed.", failure);
            }
            if (throttled) {
                BackendLog::Warning("FirebaseRemoteConfig: fetch throttled");
                throw FirebaseException(AuthError::Failure, "The configuration fetch was throttled.");
            }
            BackendLog::Info("FirebaseRemoteConfig: fetch succeeded");
        },
        rt::TaskScheduler::ThreadPool);
}

rt::Task<bool> FirebaseRemoteConfig::ActivateAsync() {
    auto self = shared_from_this();
    return rt::Run([self] {
        std::lock_guard lock(self->_mutex);
        if (!self->_fetchedPending) return false;
        // Replaces the whole map, so a key absent from the latest fetch loses its remote value and
        // falls back to its default. Clearing the flag makes a second call return false until
        // another fetch succeeds.
        self->_active = self->_fetched;
        self->_fetchedPending = false;
        return true;
    });
}

FirebaseRemoteConfig::ConfigInfo FirebaseRemoteConfig::Info() const {
    std::lock_guard lock(_mutex);
    return _info;
}

FirebaseRemoteConfig::ConfigSettings FirebaseRemoteConfig::Settings() const {
    std::lock_guard lock(_mutex);
    return _settings;
}

// A new MinimumFetchInterval applies from the next FetchAsync() call without an argument.
void FirebaseRemoteConfig::SetSettings(ConfigSettings settings) {
    std::lock_guard lock(_mutex);
    _settings = settings;
}

std::vector<std::string> FirebaseRemoteConfig::Keys() const {
    std::lock_guard lock(_mutex);
    // The set sorts the keys and merges duplicates, so a key with both a default and an active
    // value is listed once.
    std::set<std::string> keys;
    for (const auto& [key, value] : _defaults) keys.insert(key);
    for (const auto& [key, value] : _active) keys.insert(key);
    return {keys.begin(), keys.end()};
}

// An active value wins over a default even when its text is empty. A key found in neither map
// gives an empty value marked StaticValue instead of an error, so callers can tell the cases apart
// by the source.
ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(_mutex);
    if (auto it = _active.find(key); it != _active.end()) return ConfigValue(it->second, ValueSource::RemoteValue);
    if (auto it = _defaults.find(key); it != _defaults.end()) return ConfigValue(it->second, ValueSource::DefaultValue);
    return ConfigValue({}, ValueSource::StaticValue);
}

} // namespace platform::backend
