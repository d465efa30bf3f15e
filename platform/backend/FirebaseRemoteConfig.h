#pragma once
// The remote-configuration client of an app: defaults, fetch with a cache age (zero always asks the
// backend), the information of the last fetch, activation, keys and values. Tasks complete on worker
// threads. A failed or throttled fetch fails its task after the fetch information says why.
#include "platform/backend/ConfigValue.h"
#include "platform/backend/IBackendTransport.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::backend {

class FirebaseApp;

enum class LastFetchStatus { Success, Failure, Pending, NoFetchYet };
enum class FetchFailureReason { Invalid, Throttled, Error };

class FirebaseRemoteConfig : public std::enable_shared_from_this<FirebaseRemoteConfig> {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct ConfigInfo {
        platform::backend::LastFetchStatus LastFetchStatus = platform::backend::LastFetchStatus::NoFetchYet;
        platform::backend::FetchFailureReason LastFetchFailureReason = platform::backend::FetchFailureReason::Invalid;
        std::chrono::system_clock::time_point ThrottledEndTime{};
        // When the values last fetched were fetched (the epoch before any success).
        std::chrono::system_clock::time_point FetchTime{};
    };
    struct ConfigSettings {
        // The cache age of FetchAsync() without one.
        std::chrono::milliseconds MinimumFetchInterval{std::chrono::hours(12)};
    };

    FirebaseRemoteConfig(std::shared_ptr<IBackendTransport> transport, Clock clock);

    // The client of the default app; null while there is no default app.
    static std::shared_ptr<FirebaseRemoteConfig> DefaultInstance();
    static std::shared_ptr<FirebaseRemoteConfig> GetInstance(const std::shared_ptr<FirebaseApp>& app);

    // defaults: a map from key to text, number or boolean (numbers keep their shortest text: 15.0 is
    // "15"; booleans are "true"/"false"). Replaces the earlier defaults. Other values fail the task
    // with an argument error.
    rt::Task<void> SetDefaultsAsync(nlohmann::ordered_json defaults);
    // Fetches unless the values of the last successful fetch are younger than cacheAge.
    rt::Task<void> FetchAsync(std::chrono::milliseconds cacheAge);
    rt::Task<void> FetchAsync() { return FetchAsync(Settings().MinimumFetchInterval); }
    // True when fetched values not yet active became active.
    rt::Task<bool> ActivateAsync();

    ConfigInfo Info() const;
    ConfigSettings Settings() const;
    void SetSettings(ConfigSettings settings);
    // Every key with a default or an active value, sorted.
    std::vector<std::string> Keys() const;
    ConfigValue GetValue(const std::string& key) const;

private:
    std::chrono::system_clock::time_point Now() const;

    std::shared_ptr<IBackendTransport> _transport;
    Clock _clock;
    mutable std::mutex _mutex;
    ConfigSettings _settings;
    ConfigInfo _info;
    std::map<std::string, std::string> _defaults;
    std::map<std::string, std::string> _active;
    std::map<std::string, std::string> _fetched;
    bool _hasFetched = false;    // a successful fetch has happened
    bool _fetchedPending = false; // fetched values not yet activated
    int _inFlight = 0;
};

} // namespace platform::backend

RT_ENUM_NAMES(platform::backend::LastFetchStatus, {platform::backend::LastFetchStatus::Success, "Success"},
              {platform::backend::LastFetchStatus::Failure, "Failure"},
              {platform::backend::LastFetchStatus::Pending, "Pending"},
              {platform::backend::LastFetchStatus::NoFetchYet, "NoFetchYet"})
RT_ENUM_NAMES(platform::backend::FetchFailureReason, {platform::backend::FetchFailureReason::Invalid, "Invalid"},
              {platform::backend::FetchFailureReason::Throttled, "Throttled"},
              {platform::backend::FetchFailureReason::Error, "Error"})
