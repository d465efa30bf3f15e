#pragma once
// The metrics journal of one ad controller: it counts loads, load failures, display failures and
// not-ready moments, keeps the recent load and failure times (trimmed to the newest 10 whenever 20 are
// held), sends the per-event analytics ("ad_loaded", "ad_failed_to_load", "ad_failed_to_display") and
// raises its metric event for each. A failure while journalling (a listener's too) is logged and the
// journal carries on. Main thread only.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/IAdMetrics.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::Logging {
class LogPrefixer;
}

namespace VantorSDK::Scripts::Data::Model {

class AdMetrics : public IAdMetrics {
public:
    static constexpr size_t kTRIM_THRESHOLD = 20;
    static constexpr size_t kTRIM_VALUE = 10;

    AdMetrics(Integrations::Ad::AdType adType, Integrations::Ad::IAdController* controller);

    void LogShowReady();
    void LogNotReady();
    void LogLoadSuccess(const platform::ads::AdInfo* info, float loadTime);
    void LogLoadFailure(const platform::ads::ErrorInfo* error, float timeSpentWaiting);
    void LogDisplayFailure(const platform::ads::AdInfo* info, const platform::ads::ErrorInfo* error);

    AdMetricEvent& OnMetricEvent() override { return _onMetricEvent; }
    std::int32_t NotReadyCount() const override { return _notReadyCount; }
    std::int32_t ConsecutiveNotReadyCount() const override { return _consecutiveNotReadyCount; }
    float AverageLoadTime() const override { return Average(_loadTimes); }
    float MinLoadTime() const override { return Min(_loadTimes); }
    float MaxLoadTime() const override { return Max(_loadTimes); }
    float AverageFailTime() const override { return Average(_failTimes); }
    float MinFailTime() const override { return Min(_failTimes); }
    float MaxFailTime() const override { return Max(_failTimes); }
    std::int32_t LoadFailureCount() const override { return _loadFailureCount; }
    std::int32_t DisplayFailureCount() const override { return _displayFailureCount; }
    std::int32_t LoadCount() const override { return _loadCount; }
    std::int32_t MaxConsecutiveLoadFailures() const override { return _maxConsecutiveLoadFailures; }
    float SuccessRatio() const override;

    // The journal as text, one line each: the summary, the timings, and the controller's last known
    // waterfall with each network's answer.
    std::string ToString() const override;

    const std::vector<float>& LoadTimes() const { return _loadTimes; }
    const std::vector<float>& FailTimes() const { return _failTimes; }

private:
    static float Average(const std::vector<float>& times);
    static float Min(const std::vector<float>& times);
    static float Max(const std::vector<float>& times);
    void Raise(MetricEventType type, const platform::ads::AdInfo* info, const platform::ads::ErrorInfo* error);
    // Keeps the newest kTRIM_VALUE once kTRIM_THRESHOLD are held.
    void Trim(std::vector<float>& times, const char* label) const;

    std::vector<float> _loadTimes;
    std::vector<float> _failTimes;
    const Logging::LogPrefixer& _log;
    Integrations::Ad::AdType _adType;
    Integrations::Ad::IAdController* _controller;
    std::int32_t _loadFailuresInARow = 0;
    std::int32_t _loadFailureCount = 0;
    std::int32_t _displayFailureCount = 0;
    std::int32_t _loadCount = 0;
    std::int32_t _maxConsecutiveLoadFailures = 0;
    AdMetricEvent _onMetricEvent;
    std::int32_t _notReadyCount = 0;
    std::int32_t _consecutiveNotReadyCount = 0;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::AdMetrics, "VantorSDK.Scripts.Data.Model.AdMetrics")
