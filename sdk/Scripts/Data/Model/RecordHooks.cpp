#include "sdk/Scripts/Data/Model/RecordHooks.h"

#include <fmt/format.h>

#include <ctime>

namespace VantorSDK::Scripts::Data::Model {

namespace {

void StandardError(const std::string& message) { fmt::print(stderr, "ERROR: {}\n", message); }

std::chrono::minutes SystemLocalOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

} // namespace

std::function<void(const std::string&)> RecordHooks::LogError;
std::function<void(const std::string&)> RecordHooks::ConsoleError;
std::function<RecordHooks::Clock::time_point()> RecordHooks::UtcNow;
std::function<std::chrono::minutes()> RecordHooks::LocalUtcOffset;
std::function<bool()> RecordHooks::IsUserDataManagerSignedIn;
std::function<bool()> RecordHooks::IsBackendSignedIn;
std::function<bool(const std::string&)> RecordHooks::IsKnownBundleId;
std::function<bool(const std::string&)> RecordHooks::IsSelfBundleId;
std::function<std::shared_ptr<const RecordHooks::AdUnitConfig>(const nlohmann::ordered_json&)> RecordHooks::ReadAdUnits;
std::function<std::string(const RecordHooks::AdUnitConfig&)> RecordHooks::AdUnitsText;

void RecordHooks::Reset() {
    LogError = StandardError;
    ConsoleError = StandardError;
    UtcNow = [] { return Clock::now(); };
    LocalUtcOffset = SystemLocalOffset;
    IsUserDataManagerSignedIn = [] { return false; };
    IsBackendSignedIn = [] { return false; };
    IsKnownBundleId = [](const std::string&) { return false; };
    IsSelfBundleId = [](const std::string&) { return false; };
    ReadAdUnits = [](const nlohmann::ordered_json&) { return std::shared_ptr<const AdUnitConfig>(); };
    AdUnitsText = [](const AdUnitConfig&) { return std::string("null"); };
}

namespace {
// The defaults are in place before main runs.
[[maybe_unused]] const bool hooksInstalled = (RecordHooks::Reset(), true);
} // namespace

} // namespace VantorSDK::Scripts::Data::Model
