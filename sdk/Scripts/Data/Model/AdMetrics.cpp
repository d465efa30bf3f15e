#include "sdk/Scripts/Data/Model/AdMetrics.h"

#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace VantorSDK::Scripts::Data::Model {

using Integrations::Ad::AdType;
using Logging::ULog;

AdMetrics::AdMetrics(AdType adType, Integrations::Ad::IAdController* controller)
    : _log(Logging::LogPrefixer::Get(Integrations::Ad::ToString(adType))), _adType(adType), _controller(controller) {}

void AdMetrics::LogShowReady() { _consecutiveNotReadyCount = 0; }

void AdMetrics::LogNotReady() {
    try {
        ++_notReadyCount;
        ++_consecutiveNotReadyCount;
        Raise(MetricEventType::AdNotReady, nullptr, nullptr);
    } catch (...) {
        _log.Log(std::current_exception(), "LogNotReady");
    }
}

void AdMetrics::LogLoadSuccess(const platform::ads::AdInfo* info, float loadTime) {
    try {
        const std::string network = info && info->NetworkName ? *info->NetworkName : std::string();
        _log.LogLong("AdLoaded event - [" + (info ? info->AdUnitIdentifier : std::string()) + "], Network: [" +
                     (network.empty() ? std::string("<none>") : network) + "]; time: " + fmt::format("{:.2f} s", loadTime));
        ULog::LogEvent("ad_loaded", {{"ad_type", Integrations::Ad::ToString(_adType)}, {"ad_network_name", network}});
        _loadTimes.push_back(loadTime);
        _loadFailuresInARow = 0;
        ++_loadCount;
        Raise(MetricEventType::AdLoadSuccess, info, nullptr);
        Trim(_loadTimes, "Success");
    } catch (...) {
        _log.Log(std::current_exception(), "LogLoadSuccess");
    }
}

void AdMetrics::LogLoadFailure(const platform::ads::ErrorInfo* error, float timeSpentWaiting) {
    try {
        const bool fullScreen = _adType == AdType::Rewarded || _adType == AdType::Interstitial;
        const std::string wait = fullScreen ? fmt::format("{:.2f}", timeSpentWaiting) : std::string("N/A");
        _log.LogError(fmt::format("LoadFailed({} s), c: {} - {}", wait, error ? error->Code : -1,
                                  error ? error->Message : std::string()));
        if (error && error->AdLoadFailureInfo) _log.LogLong("Info: " + *error->AdLoadFailureInfo);
        _log.LogError(fmt::format("Network error info: {}: {}", error ? error->MediatedNetworkErrorCode : 0,
                                  error ? error->MediatedNetworkErrorMessage : std::string()));
        ULog::LogEvent("ad_failed_to_load", "ad_type", std::string(Integrations::Ad::ToString(_adType)));
        _failTimes.push_back(timeSpentWaiting);
        ++_loadFailuresInARow;
        ++_loadFailureCount;
        _maxConsecutiveLoadFailures = std::max(_maxConsecutiveLoadFailures, _loadFailuresInARow);
        Raise(MetricEventType::AdLoadFailed, nullptr, error);
        Trim(_failTimes, "Failure");
    } catch (...) {
        _log.Log(std::current_exception(), "LogLoadFailure");
    }
}

void AdMetrics::LogDisplayFailure(const platform::ads::AdInfo* info, const platform::ads::ErrorInfo* error) {
    try {
        ++_displayFailureCount;
        _log.LogError(fmt::format("AdDisplayFailed - Error code {}; {}", error ? std::to_string(error->Code) : std::string(),
                                  error ? error->Message : std::string()));
        if (error && error->AdLoadFailureInfo) _log.LogError("Ad load failure info: " + *error->AdLoadFailureInfo);
        _log.LogError(fmt::format("Network info: Code {}, {}", error ? error->MediatedNetworkErrorCode : 0,
                                  error ? error->MediatedNetworkErrorMessage : std::string()));
        const std::string network = info && info->NetworkName ? *info->NetworkName : std::string("<none>");
        ULog::LogEvent("ad_failed_to_display", {{"ad_type", Integrations::Ad::ToString(_adType)},
                                                {"error_code", error ? error->Code : -1},
                                                {"ad_network_name", network}});
        Raise(MetricEventType::DisplayFailed, info, error);
    } catch (...) {
        _log.Log(std::current_exception(), "LogDisplayFailure");
    }
}

float AdMetrics::SuccessRatio() const {
    const std::int32_t total = _loadCount + _loadFailureCount;
    return total == 0 ? 1.0f : static_cast<float>(_loadCount) / static_cast<float>(total);
}

float AdMetrics::Average(const std::vector<float>& times) {
    if (times.empty()) return 0;
    return std::accumulate(times.begin(), times.end(), 0.0f) / static_cast<float>(times.size());
}

float AdMetrics::Min(const std::vector<float>& times) { return times.empty() ? 0 : *std::min_element(times.begin(), times.end()); }

float AdMetrics::Max(const std::vector<float>& times) { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }

void AdMetrics::Raise(MetricEventType type, const platform::ads::AdInfo* info, const platform::ads::ErrorInfo* error) {
    _onMetricEvent.Raise(_controller, _adType, type, info, error);
}

void AdMetrics::Trim(std::vector<float>& times, const char* label) const {
    if (times.size() < kTRIM_THRESHOLD) return;
    _log.LogVerbose(fmt::format("AdMetrics: {} - have {} entries, trimming", label, times.size()));
    times.erase(times.begin(), times.end() - static_cast<std::ptrdiff_t>(kTRIM_VALUE));
}

} // namespace VantorSDK::Scripts::Data::Model
