/*
 * Gives each hook a default that works without any service: errors go to standard error, time
 * comes from the system, and the remaining questions are answered with no, null or the text
 * "null". The same defaults are assigned once at definition and again by the reset, so the two
 * lists must stay in step.
 */
#include "sdk/Scripts/Data/Model/RecordHooks.h"

#include <fmt/format.h>

#include <ctime>

namespace VantorSDK::Scripts::Data::Model {

namespace {

void StandardError(const std::string& message) { fmt::print(stderr, "ERROR: {}\n", message); }

// Asks for the offset in force at this moment, daylight saving included. tm_gmtoff counts seconds
// east of UTC, so 19800 becomes 330 minutes.
std::chrono::minutes SystemLocalOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant form fills the local struct instead of the buffer that localtime shares
    // between callers.
    localtime_r(&now, &local);
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

RecordHooks::Clock::time_point SystemNow() { return RecordHooks::Clock::now(); }
bool No() { return false; }
bool NotTheOne(const std::string&) { return false; }
// Null stands for no ids, so readers of a reward configuration must accept a null result.
std::shared_ptr<const RecordHooks::AdUnitConfig> NoAdUnits(const nlohmann::ordered_json&) { return nullptr; }
std::string NullText(const RecordHooks::AdUnitConfig&) { return "null"; }

} // namespace

engine::RunStatic<std::function<void(const std::string&)>> RecordHooks::LogError{&StandardError};
engine::RunStatic<std::function<void(const std::string&)>> RecordHooks::ConsoleError{&StandardError};
engine::RunStatic<std::function<RecordHooks::Clock::time_point()>> RecordHooks::UtcNow{&SystemNow};
engine::RunStatic<std::function<std::chrono::minutes()>> RecordHooks::LocalUtcOffset{&SystemLocalOffset};
engine::RunStatic<std::function<bool()>> RecordHooks::IsUserDataManagerSignedIn{&No};
engine::RunStatic<std::function<bool()>> RecordHooks::IsBackendSignedIn{&No};
engine::RunStatic<std::function<bool(const std::string&)>> RecordHooks::IsKnownBundleId{&NotTheOne};
engine::RunStatic<std::function<bool(const std::string&)>> RecordHooks::IsSelfBundleId{&NotTheOne};
engine::RunStatic<std::function<std::shared_ptr<const RecordHooks::AdUnitConfig>(const nlohmann::ordered_json&)>>
    RecordHooks::ReadAdUnits{&NoAdUnits};
engine::RunStatic<std::function<std::string(const RecordHooks::AdUnitConfig&)>> RecordHooks::AdUnitsText{&NullText};

// Drops whatever was installed, including callbacks that captured an object. A hook added to the
// class needs a line here as well, or a replacement would outlive the reset.
void RecordHooks::Reset() {
    LogError = &StandardError;
    ConsoleError = &StandardError;
    UtcNow = &SystemNow;
    LocalUtcOffset = &SystemLocalOffset;
    IsUserDataManagerSignedIn = &No;
    IsBackendSignedIn = &No;
    IsKnownBundleId = &NotTheOne;
    IsSelfBundleId = &NotTheOne;
    ReadAdUnits = &NoAdUnits;
    AdUnitsText = &NullText;
}

} // namespace VantorSDK::Scripts::Data::Model
