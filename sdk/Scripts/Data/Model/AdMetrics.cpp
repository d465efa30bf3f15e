/*
 * Keeps load, failure and readiness statistics for one advert type, and passes each recorded event
 * on to the log and the metric event's subscribers. The Log methods update their counters before
 * raising the event, so a handler that reads the metrics sees the current event included. Load and
 * failure times are trimmed as they grow while the counters are not, so ratios cover the whole
 * lifetime but the timing figures only the times still kept. ToString gathers all of it, with the
 * controller's state and last waterfall, into a text report.
 */
#include "sdk/Scripts/Data/Model/AdMetrics.h"

#include "sdk/Scripts/Data/Model/IAdController.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace VantorSDK::Scripts::Data::Model {

using Integrations::Ad::AdType;
using Logging::ULog;

// The controller pointer is stored without a check; ToString copes with null and Raise passes it
// on as it is.
AdMetrics::AdMetrics(AdType adType, Integrations::Ad::IAdController* controller)
    : _log(Logging::LogPrefixer::Get(Integrations::Ad::ToString(adType))), _adType(adType), _controller(controller) {}

// Ends the current run of not-ready reports; the total in _notReadyCount stays.
void AdMetrics::LogShowReady() { _consecutiveNotReadyCount = 0; }

void AdMetrics::LogNotReady() {
    // Whatever is thrown inside, also while raising the event, is logged and goes no further, so
    // recording metrics doesn't interrupt the caller. The other recording methods with a try block
    // do the same.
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
        // A success ends the run of failures, but the longest run seen so far is kept.
        _loadFailuresInARow = 0;
        ++_loadCount;
        Raise(MetricEventType::AdLoadSuccess, info, nullptr);
        // Comes after the event, so if raising it throws, trimming waits until the next successful
        // load.
        Trim(_loadTimes, "Success");
    } catch (...) {
        _log.Log(std::current_exception(), "LogLoadSuccess");
    }
}

void AdMetrics::LogLoadFailure(const platform::ads::ErrorInfo* error, float timeSpentWaiting) {
    try {
        // The waiting time is printed for full-screen formats alone; other types log "N/A", though
        // their time is still recorded below.
        const bool fullScreen = _adType == AdType::Rewarded || _adType == AdType::Interstitial;
        const std::string wait = fullScreen ? fmt::format("{:.2f}", timeSpentWaiting) : std::string("N/A");
        // A null error is logged as code -1 with an empty message, so a failure without details
        // still counts.
        _log.LogError(fmt::format("LoadFailed({} s), c: {} - {}", wait, error ? error->Code : -1,
                                  error ? error->Message : std::string()));
        if (error && error->AdLoadFailureInfo) _log.LogLong("Info: " + *error->AdLoadFailureInfo);
        _log.LogError(fmt::format("Network error info: {}: {}", error ? error->MediatedNetworkErrorCode : 0,
                                  error ? error->MediatedNetworkErrorMessage : std::string()));
        ULog::LogEvent("ad_failed_to_load", "ad_type", std::string(Integrations::Ad::ToString(_adType)));
        _failTimes.push_back(timeSpentWaiting);
        ++_loadFailuresInARow;
        ++_loadFailureCount;
        // Three failures, a success and two more failures leave the maximum at 3 and the current
        // run at 2.
        _maxConsecutiveLoadFailures = std::max(_maxConsecutiveLoadFailures, _loadFailuresInARow);
        Raise(MetricEventType::AdLoadFailed, nullptr, error);
        Trim(_failTimes, "Failure");
    } catch (...) {
        _log.Log(std::current_exception(), "LogLoadFailure");
    }
}

// Counted apart from load failures, so an advert that loaded but couldn't be shown doesn't lower
// SuccessRatio.
void AdMetrics::LogDisplayFailure(const platform::ads::AdInfo* info, const platform::ads::ErrorInfo* error) {
    try {
        ++_displayFailureCount;
        _log.LogError(fmt::format("AdDisplayFailed - Error code {}; {}", error ? std::to_string(error->Code) : std::string(),
                                  error ? error->Message : std::string()));
        if (error && error->AdLoadFailureInfo) _log.LogError("Ad load failure info: " + *error->AdLoadFailureInfo);
        _log.LogError(fmt::format("Network info: Code {}, {}", error ? error->MediatedNetworkErrorCode : 0,
                                  error ? error->MediatedNetworkErrorMessage : std::string()));
        const std::string network = info && info->NetworkName ? *info->NetworkName : std::string("<none>");
        // Without an error the event carries code -1, whereas the log line above leaves the code
        // blank.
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
    // Before any load has finished the ratio is 1, which avoids dividing zero by zero. Three loads
    // and one failure give 3 / 4 = 0.75.
    return total == 0 ? 1.0f : static_cast<float>(_loadCount) / static_cast<float>(total);
}

float AdMetrics::Average(const std::vector<float>& times) {
    // An empty list gives 0 instead of a division by zero, so the report shows 0.00 s before the
    // first time is recorded.
    if (times.empty()) return 0;
    return std::accumulate(times.begin(), times.end(), 0.0f) / static_cast<float>(times.size());
}

// The empty check is needed because min_element then returns the end iterator, which must not be
// dereferenced. Max follows the same rule.
float AdMetrics::Min(const std::vector<float>& times) { return times.empty() ? 0 : *std::min_element(times.begin(), times.end()); }

float AdMetrics::Max(const std::vector<float>& times) { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }

// info and error may each be null, depending on the event: AdNotReady passes neither, so handlers
// have to check both.
void AdMetrics::Raise(MetricEventType type, const platform::ads::AdInfo* info, const platform::ads::ErrorInfo* error) {
    _onMetricEvent.Raise(_controller, _adType, type, info, error);
}

namespace {

void AppendLine(std::string& text, const std::string& line) {
    text += line;
    text += '\n';
}

// Adds one network's part of the waterfall, with longer arrows marking deeper levels. Credentials
// and error lines appear only when the response has them.
void AppendNetworkResponse(std::string& text, const platform::ads::NetworkResponseInfo& response) {
    AppendLine(text, "--->MediatedNetwork: " + response.MediatedNetworkName);
    AppendLine(text, fmt::format("---->AdLoadState: {}, latency {}", platform::ads::AdLoadStateName(response.AdLoadState),
                                 response.LatencyMillis));
    if (response.Credentials.is_object() && !response.Credentials.empty()) {
        AppendLine(text, "---->Credentials");
        for (const auto& [key, value] : response.Credentials.items()) {
            if (!value.is_object()) {
                AppendLine(text, fmt::format("----->{} = {}", key, Extensions::DictionaryExtensions::ValueText(value)));
                continue;
            }
            // A nested dictionary's entries follow its marker on the same line.
            std::string nested = "----->Dictionary";
            // Goes one level deep: a dictionary inside this one is printed through ValueText, not
            // expanded further.
            for (const auto& [innerKey, innerValue] : value.items())
                nested += fmt::format("----->{} = {}", innerKey, Extensions::DictionaryExtensions::ValueText(innerValue));
            AppendLine(text, nested);
        }
    }
    if (const auto& error = response.Error) {
        AppendLine(text, fmt::format("---->ERROR code: {}; {}", error->Code, error->Message));
        if (error->AdLoadFailureInfo) AppendLine(text, "----->LoadFailureInfo: " + *error->AdLoadFailureInfo);
        AppendLine(text, fmt::format("----->Code: {}; {}", error->MediatedNetworkErrorCode, error->MediatedNetworkErrorMessage));
    }
}

} // namespace

std::string AdMetrics::ToString() const {
    using Integrations::Ad::ControllerState;
    std::string text;
    AppendLine(text, fmt::format("Metrics for {} [{}]:", Integrations::Ad::ToString(_adType), _controller ? _controller->AdUnitId() : ""));
    AppendLine(text, "Summary:");
    // Without a controller the state is Idle. The LoadingAd check further down relies on this:
    // that state implies a controller, so the pointer is used there without another test.
    const ControllerState state = _controller ? _controller->State() : ControllerState::Idle;
    AppendLine(text, fmt::format(">State: {}", rt::EnumToString(state)));
    AppendLine(text, fmt::format(">Loads: {}; Fails: {}; DisplayFails: {}", _loadCount, _loadFailureCount, _displayFailureCount));
    AppendLine(text, fmt::format(">Success rate: {:.2f}%", SuccessRatio() * 100));
    AppendLine(text, fmt::format(">NotReady: {}; consecutive not ready: {}", _notReadyCount, _consecutiveNotReadyCount));
    AppendLine(text, fmt::format(">Max consecutive load failures: {}", _maxConsecutiveLoadFailures));
    AppendLine(text, "->Timing (min/avg/max):");
    AppendLine(text, fmt::format("-->Load: {:.2f} s/{:.2f} s/{:.2f} s", MinLoadTime(), AverageLoadTime(), MaxLoadTime()));
    AppendLine(text, fmt::format("-->Fail: {:.2f} s/{:.2f} s/{:.2f} s", MinFailTime(), AverageFailTime(), MaxFailTime()));
    std::string lastFive;
    // The size is compared before subtracting because size_t would wrap round below zero. With 8
    // times first is 3, so entries 3 to 7 are printed, oldest first.
    const size_t first = _loadTimes.size() > 5 ? _loadTimes.size() - 5 : 0;
    for (size_t i = first; i < _loadTimes.size(); ++i) lastFive += fmt::format("{}{:.2f}", i == first ? "" : ",", _loadTimes[i]);
    AppendLine(text, "-->Last 5 load times: " + lastFive);
    if (state == ControllerState::LoadingAd) AppendLine(text, fmt::format("-->Wait time so far: {:.2f} s", _controller->AdWaitTime()));
    const auto* waterfall = _controller && _controller->LastKnownWaterfall() ? &*_controller->LastKnownWaterfall() : nullptr;
    // Without a waterfall the report ends here, so the code below can use the pointer freely.
    if (!waterfall) {
        AppendLine(text, "->Last Waterfall: <no last known waterfall info>");
        return text;
    }
    AppendLine(text, "->Last Waterfall:");
    AppendLine(text, fmt::format("-->Name: {}; TestName {}; Latency {}", waterfall->Name, waterfall->TestName, waterfall->LatencyMillis));
    AppendLine(text, "-->Network Responses");
    if (waterfall->NetworkResponses.empty()) AppendLine(text, "--->No information about waterfall network responses available!");
    for (const auto& response : waterfall->NetworkResponses) AppendNetworkResponse(text, response);
    return text;
}

// Can be const because it changes the caller's list, not a member named here; label serves the log
// line alone.
void AdMetrics::Trim(std::vector<float>& times, const char* label) const {
    if (times.size() < kTRIM_THRESHOLD) return;
    _log.LogVerbose(fmt::format("AdMetrics: {} - have {} entries, trimming", label, times.size()));
    // Drops the oldest entries and keeps the last kTRIM_VALUE, since new times are appended at the
    // end. kTRIM_VALUE must not exceed kTRIM_THRESHOLD, or the end of the erased range could lie
    // before the start of the list.
    times.erase(times.begin(), times.end() - static_cast<std::ptrdiff_t>(kTRIM_VALUE));
}

} // namespace VantorSDK::Scripts::Data::Model
