#pragma once
// What the reply readers need from services that are wired in later (logging, the clock, the signed-in
// state, the maker's app list, the advert ids). Each hook starts every run with a harmless default; the
// SDK points them at their owners at start-up (VantorSDK::SetReaderHooks). Set them on the main thread
// before the first reply is read.
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace VantorSDK::Scripts::Integrations::Ad {
class AdUnitConfig;
}

namespace VantorSDK::Scripts::Data::Model {

class RecordHooks {
public:
    using Clock = std::chrono::system_clock;
    using AdUnitConfig = Integrations::Ad::AdUnitConfig;

    RecordHooks() = delete;

    // The logging facade's error line (default: standard error).
    static engine::RunStatic<std::function<void(const std::string&)>> LogError;
    // The engine console's error line (default: standard error).
    static engine::RunStatic<std::function<void(const std::string&)>> ConsoleError;
    // The current UTC time (default: the system clock).
    static engine::RunStatic<std::function<Clock::time_point()>> UtcNow;
    // The device's offset from UTC, for date texts without one (default: the C library's local zone).
    static engine::RunStatic<std::function<std::chrono::minutes()>> LocalUtcOffset;
    // The user data manager exists and a player is signed in (default: false).
    static engine::RunStatic<std::function<bool()>> IsUserDataManagerSignedIn;
    // The backend connection has a signed-in user (default: false).
    static engine::RunStatic<std::function<bool()>> IsBackendSignedIn;
    // The identifier is one of the maker's apps, exact comparison (default: false).
    static engine::RunStatic<std::function<bool(const std::string&)>> IsKnownBundleId;
    // The identifier is this app's own, letter case ignored (default: false).
    static engine::RunStatic<std::function<bool(const std::string&)>> IsSelfBundleId;
    // Reads the advert unit ids of a reward configuration (default: no ids).
    static engine::RunStatic<std::function<std::shared_ptr<const AdUnitConfig>(const nlohmann::ordered_json&)>> ReadAdUnits;
    // The advert unit ids' text form (default: "null").
    static engine::RunStatic<std::function<std::string(const AdUnitConfig&)>> AdUnitsText;

    // Puts every hook of the run back to its default.
    static void Reset();
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::RecordHooks, "VantorSDK.Scripts.Data.Model.RecordHooks")
