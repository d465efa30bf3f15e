#pragma once
// Watches the metrics journals of the three advert controllers: it warns when a full-screen advert
// takes too long to load ("ad_long_load"), and when one of six remotely tuned thresholds is crossed it
// sends one full report: the "ad_metrics" analytics event (25 parameters) and a text report written to
// the log one line every 15 ms, last line first. At most one report per run, and none while less than
// the report interval ("ad_metric_report_interval" hours) has passed since the one stored in
// "lastAdMetricsReport". The advert mediator makes one per run once the SDK has initialised.
//
// Main thread only; the report writer resumes there on the engine's clock.
#include "engine/RunStatic.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/AdType.h"
#include "sdk/Scripts/Data/Model/IAdMetrics.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Logging {

class AdMetricMonitor {
public:
    using IAdMetrics = Data::Model::IAdMetrics;
    using MetricEventType = IAdMetrics::MetricEventType;
    using AdType = Integrations::Ad::AdType;
    using TimePoint = std::chrono::system_clock::time_point;
    using Parameter = platform::backend::FirebaseAnalytics::Parameter;

    static constexpr int kLOG_DELAY_MILLISECONDS = 15;

    // Raised once a report has gone out: its reason and the parameters of its "ad_metrics" event.
    static inline engine::RunStatic<rt::Event<const std::string&, const std::vector<Parameter>&>> OnReportSent;

    // Reads the last report's time (a stored time that does not parse counts as 1970) and logs the settings.
    AdMetricMonitor(IAdMetrics* rewardedMetrics, IAdMetrics* interstitialMetrics, IAdMetrics* bannerMetrics);

    // Subscribed by the mediator to all three journals.
    void OnMetricEvent(Integrations::Ad::IAdController* controller, AdType type, MetricEventType event,
                       const platform::ads::AdInfo* info, const platform::ads::ErrorInfo* error);
    // Not reported in this run yet, and the interval has passed since the last report.
    bool IsReportAvailable() const;
    // The reason of the first threshold crossed, in the order of the checks; none when none is.
    std::optional<std::string> CrossedThreshold() const;

    // Rewarded and interstitial load and display failures since the last successful load of either.
    std::int32_t ConsecutiveLoadFailures() const { return _consecutiveLoadFailures; }
    TimePoint LastReportDate() const { return _lastReportDate; }

    // Writes the text's lines that are not blank, each "[metric] " first, as long log lines: the last
    // line first, one every 15 ms of the engine's clock.
    static rt::Task<void> WriteReport(std::string text);

private:
    void ReportAdMetrics(AdType triggeringType, const std::string& reason);
    std::vector<Parameter> ReportParameters(AdType triggeringType) const;
    std::string ReportText() const;
    // Warns while a full-screen load has been going on for at least the warning threshold.
    void CheckLoadTime(Integrations::Ad::IAdController* controller, AdType type) const;
    double HoursSinceLastReport() const;

    IAdMetrics* _rewardedMetrics;
    IAdMetrics* _interstitialMetrics;
    IAdMetrics* _bannerMetrics;
    TimePoint _lastReportDate{};
    std::int32_t _consecutiveLoadFailures = 0;
    bool _alreadyTriggered = false;
};

} // namespace VantorSDK::Scripts::Logging

RT_TYPE_NAME(VantorSDK::Scripts::Logging::AdMetricMonitor, "VantorSDK.Scripts.Logging.AdMetricMonitor")
