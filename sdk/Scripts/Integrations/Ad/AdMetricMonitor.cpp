/*
 * Turns the metric events of the rewarded, interstitial and banner journals into warnings and a
 * full report. An event first updates the combined failure count or checks the load time; for
 * full-screen formats the thresholds are then compared, and a crossing leads to a report or to a
 * log line saying why none goes out. Two things hold a report back: a flag kept in the monitor and
 * a date kept in the player prefs, so the date outlives the run and the flag does not.
 */
#include "sdk/Scripts/Integrations/Ad/AdMetricMonitor.h"

#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Data/Model/IAdController.h"
#include "sdk/Scripts/Extensions/StoredDate.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::Logging {

using Integrations::Ad::ControllerState;
using Integrations::Ad::IAdController;

namespace {

// The instance is dereferenced unchecked, so it has to exist before a monitor is built: the
// constructor already reads it.
FirebaseScripts::RemoteConfig& Remote() { return *FirebaseScripts::RemoteConfig::Instance(); }

bool IsFullScreen(AdMetricMonitor::AdType type) {
    return type == AdMetricMonitor::AdType::Rewarded || type == AdMetricMonitor::AdType::Interstitial;
}

} // namespace

AdMetricMonitor::AdMetricMonitor(IAdMetrics* rewardedMetrics, IAdMetrics* interstitialMetrics, IAdMetrics* bannerMetrics)
    : _rewardedMetrics(rewardedMetrics), _interstitialMetrics(interstitialMetrics), _bannerMetrics(bannerMetrics) {
    const std::string stored = engine::PlayerPrefs::GetString(Constants::Prefs::LAST_AD_METRICS_REPORT, "");
    if (!stored.empty()) {
        try {
            _lastReportDate = Extensions::StoredDate::Parse(stored);
        } catch (const rt::Exception& e) {
            ULog::LogWarning("AdMetricMonitor: failed to parse last report date: " + e.Message());
        }
    }
    auto& remote = Remote();
    // The load time goes through fmt because std::to_string would print 360 as 360.000000.
    const std::pair<const char*, std::string> settings[] = {
        {"ConsecutiveNotReadyThresholdRewarded", std::to_string(remote.ConsecutiveNotReadyThresholdRewarded())},
        {"ConsecutiveNotReadyThresholdInterstitial", std::to_string(remote.ConsecutiveNotReadyThresholdInterstitial())},
        {"ConsecutiveNotReadyThreshold", std::to_string(remote.ConsecutiveNotReadyThreshold())},
        {"ConsecutiveLoadFailureThresholdRewarded", std::to_string(remote.ConsecutiveLoadFailureThresholdRewarded())},
        {"ConsecutiveLoadFailureThresholdInterstitial", std::to_string(remote.ConsecutiveLoadFailureThresholdInterstitial())},
        {"ConsecutiveLoadFailureThreshold", std::to_string(remote.ConsecutiveLoadFailureThreshold())},
        {"AdLoadTimeWarnThreshold", fmt::format("{}", remote.AdLoadTimeWarnThreshold())},
        {"AdMetricReportIntervalHours", std::to_string(remote.AdMetricReportIntervalHours())},
    };
    for (const auto& [name, value] : settings) ULog::LogVerbose(fmt::format("AdMetricMonitor: {} = {}", name, value));
}

// The journals count an event before raising it, so the fourth not-ready moment in a row is
// already seen as 4 by the checks here.
void AdMetricMonitor::OnMetricEvent(IAdController* controller, AdType type, MetricEventType event,
                                    const platform::ads::AdInfo*, const platform::ads::ErrorInfo*) {
    switch (event) {
    case MetricEventType::AdLoadFailed:
    // A display failure joins the combined count alone. The per-format checks read the journals'
    // load failures, so six rewarded display failures can cross a combined threshold of 6 and
    // leave the rewarded one uncrossed.
    case MetricEventType::DisplayFailed:
        if (IsFullScreen(type)) ++_consecutiveLoadFailures;
        break;
    case MetricEventType::AdLoadSuccess:
        // A load of either format ends the run of both: 3 rewarded failures, an interstitial load
        // and 3 interstitial failures leave 3, not 6.
        if (IsFullScreen(type)) _consecutiveLoadFailures = 0;
        break;
    case MetricEventType::AdNotReady: CheckLoadTime(controller, type); break;
    // Returning here keeps an unsupported event from setting off a report on counts that were
    // already high.
    default: ULog::LogError(fmt::format("'{}' is not a supported metric", static_cast<std::int32_t>(event))); return;
    }
    if (!IsFullScreen(type)) return;
    const auto reason = CrossedThreshold();
    if (!reason) return;
    if (IsReportAvailable()) {
        ReportAdMetrics(type, *reason);
        return;
    }
    // With an interval of 168 hours and a report 30 minutes ago this gives 167.50. At zero or
    // below the interval is over, so the refusal came from the run's flag. When both block, the
    // hours are shown.
    const double hoursLeft = Remote().AdMetricReportIntervalHours() - HoursSinceLastReport();
    ULog::LogVerbose("ad metric conditions triggered, but ignored: " +
                     (hoursLeft > 0 ? fmt::format("{:.2f} hours until report can be sent again", hoursLeft)
                                    : std::string("new session required")));
}

std::optional<std::string> AdMetricMonitor::CrossedThreshold() const {
    auto& remote = Remote();
    const std::int32_t rewardedNotReady = _rewardedMetrics->ConsecutiveNotReadyCount();
    const std::int32_t interstitialNotReady = _interstitialMetrics->ConsecutiveNotReadyCount();
    struct Check {
        std::int32_t value;
        std::int32_t threshold;
        const char* reason;
    };
    // The order decides the reason when several are crossed: single formats come before the
    // combined counts. With limits of 4, 4 and 6, not-ready counts of 3 and 3 pass the single
    // checks and give the combined reason, 6 >= 6.
    const Check checks[] = {
        {rewardedNotReady, remote.ConsecutiveNotReadyThresholdRewarded(), "rewarded consecutive not ready count {} >= {}"},
        {_rewardedMetrics->MaxConsecutiveLoadFailures(), remote.ConsecutiveLoadFailureThresholdRewarded(),
         "rewarded max consecutive load failures {} >= {}"},
        {interstitialNotReady, remote.ConsecutiveNotReadyThresholdInterstitial(), "interstitial consecutive not ready count {} >= {}"},
        {_interstitialMetrics->MaxConsecutiveLoadFailures(), remote.ConsecutiveLoadFailureThresholdInterstitial(),
         "interstitial max consecutive load failures {} >= {}"},
        {rewardedNotReady + interstitialNotReady, remote.ConsecutiveNotReadyThreshold(), "consecutive not ready count (combined) {} >= {}"},
        {_consecutiveLoadFailures, remote.ConsecutiveLoadFailureThreshold(), "combined consecutive load failures {} >= {}"},
    };
    // The format text is picked at run time, so fmt cannot check it while compiling; each reason
    // needs two placeholders, value first and threshold second.
    for (const auto& check : checks)
        if (check.value >= check.threshold) return fmt::format(fmt::runtime(check.reason), check.value, check.threshold);
    return std::nullopt;
}

bool AdMetricMonitor::IsReportAvailable() const {
    return !_alreadyTriggered && HoursSinceLastReport() >= Remote().AdMetricReportIntervalHours();
}

// Fractions are kept, so 167.5 hours do not count as 168. If the wall clock is set back, the
// result shrinks or turns negative and the wait grows.
double AdMetricMonitor::HoursSinceLastReport() const {
    return std::chrono::duration<double, std::ratio<3600>>(engine::WallClock::UtcNow() - _lastReportDate).count();
}

// No earlier warning is remembered, so one long load warns again at each not-ready event.
void AdMetricMonitor::CheckLoadTime(IAdController* controller, AdType type) const {
    if (!IsFullScreen(type) || !controller) return;
    // A controller backing off between attempts may report a long wait without a load going on, so
    // the state is checked before the time.
    if (controller->State() != ControllerState::LoadingAd || controller->AdReady()) return;
    const float threshold = Remote().AdLoadTimeWarnThreshold();
    const float wait = controller->AdWaitTime();
    if (wait < threshold) return;
    ULog::LogEvent("ad_long_load", {{"ad_type", Integrations::Ad::ToString(type)}, {"ad_wait_time", static_cast<double>(wait)}});
    ULog::LogWarning(fmt::format("wait time for {} exceeds threshold {} s: {} s", Integrations::Ad::ToString(type), threshold, wait));
}

void AdMetricMonitor::ReportAdMetrics(AdType triggeringType, const std::string& reason) {
    try {
        ULog::LogVerbose("Sending full ad metrics report: " + reason);
        auto parameters = ReportParameters(triggeringType);
        ULog::LogEvent("ad_metrics", parameters);
        // The text is built before the writer starts, so later events do not change lines still
        // waiting. Forget lets this method go on without waiting for them.
        rt::Forget(WriteReport(ReportText()), "AdMetricMonitor.WriteReport");
        OnReportSent->Raise(reason, parameters);
    } catch (...) {
        ULog::Log(std::current_exception(), "AdMetricMonitor:ReportAdMetrics", false, true);
    }
    // A report that failed still uses up the run's report and the interval.
    _lastReportDate = engine::WallClock::UtcNow();
    // The next run's constructor reads this date; it has to be set before Save below to be part of
    // what is saved.
    engine::PlayerPrefs::SetString(Constants::Prefs::LAST_AD_METRICS_REPORT, Extensions::StoredDate::ToText(_lastReportDate));
    _alreadyTriggered = true;
    ULog::LogVerbose(fmt::format("Finished report, saved report timestamp. Min time to next report: {} hours",
                                 Remote().AdMetricReportIntervalHours()));
    engine::PlayerPrefs::Save();
}

std::vector<AdMetricMonitor::Parameter> AdMetricMonitor::ReportParameters(AdType triggeringType) const {
    std::vector<Parameter> parameters;
    // One triggering type and eight values for each of three journals: 1 + 3 * 8 = 25.
    parameters.reserve(25);
    parameters.emplace_back("triggering_ad_type", Integrations::Ad::ToString(triggeringType));
    const std::pair<const char*, const IAdMetrics*> journals[] = {
        {"rew", _rewardedMetrics}, {"int", _interstitialMetrics}, {"ban", _bannerMetrics}};
    for (const auto& [prefix, journal] : journals) {
        const std::string p = prefix;
        parameters.emplace_back(p + "_success_ratio", static_cast<double>(journal->SuccessRatio()));
        parameters.emplace_back(p + "_load_count", std::int64_t{journal->LoadCount()});
        parameters.emplace_back(p + "_display_fail_count", std::int64_t{journal->DisplayFailureCount()});
        parameters.emplace_back(p + "_max_consecutive_load_fail_count", std::int64_t{journal->MaxConsecutiveLoadFailures()});
        parameters.emplace_back(p + "_avg_load_time", static_cast<double>(journal->AverageLoadTime()));
        parameters.emplace_back(p + "_max_load_time", static_cast<double>(journal->MaxLoadTime()));
        parameters.emplace_back(p + "_avg_fail_time", static_cast<double>(journal->AverageFailTime()));
        // Carries the current run of not-ready moments, whatever the name says.
        parameters.emplace_back(p + "_max_consecutive_not_ready_count", std::int64_t{journal->ConsecutiveNotReadyCount()});
    }
    return parameters;
}

std::string AdMetricMonitor::ReportText() const {
    std::string text = "========== Ad Metrics Report ==========\n";
    text += fmt::format("consecutive load fails: {}\n", _consecutiveLoadFailures);
    const std::pair<const char*, const IAdMetrics*> journals[] = {
        {"Rewarded", _rewardedMetrics}, {"Interstitial", _interstitialMetrics}, {"Banner", _bannerMetrics}};
    for (const auto& [name, journal] : journals) {
        text += std::string(">>>>> Metrics for ") + name + " \n";
        // A journal's text already ends in a line break, so this adds an empty line, which
        // WriteReport drops.
        text += journal->ToString() + "\n";
        text += std::string("<<<<< End metrics for ") + name + "\n";
    }
    text += "=======================================\n";
    return text;
}

// Takes the text by value so that the coroutine owns it across its waits, and uses no monitor, so
// it does not depend on one staying alive.
rt::Task<void> AdMetricMonitor::WriteReport(std::string text) {
    std::vector<std::string> stack;
    stack.reserve(128);
    for (auto& line : rt::Split(text, '\n'))
        if (!rt::IsNullOrWhiteSpace(line)) stack.push_back("[metric] " + line);
    // The wait comes before each line, the first included: lines A, B and C come out as C after 15
    // ms, B after 30 and A after 45 at the earliest.
    while (!stack.empty()) {
        auto delay = rt::Delay(kLOG_DELAY_MILLISECONDS);
        co_await delay;
        ULog::LogLong(stack.back());
        stack.pop_back();
    }
}

} // namespace VantorSDK::Scripts::Logging
