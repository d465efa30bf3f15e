/*
 * Drives the monitor through real metrics journals attached to fake controllers, and checks what
 * it reports, warns about, stores and writes to the log. A test calls Start to boot the backend
 * with its remote config and fix the wall clock, then NewMonitor to wire three fresh journals to a
 * fresh monitor, and then logs failures, loads or not-ready moments on the journals. Results are
 * read back from the reasons collected by the report listener, the recorded analytics events, the
 * console lines and the player prefs. The log writer is tested on timers advanced by hand.
 */
#include "sdk/Scripts/Integrations/Ad/AdMetricMonitor.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Data/Model/AdMetrics.h"
#include "sdk/Scripts/Data/Model/IAdController.h"
#include "sdk/Scripts/Extensions/StoredDate.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VantorSDK::Scripts::Integrations::Ad {
namespace {

using Data::Model::AdMetrics;
using Logging::AdMetricMonitor;
using platform::backend::FirebaseAnalytics;
using namespace std::chrono_literals;

// A controller as the journal and the monitor read it: its id, state, wait and last waterfall as the
// test sets them.
class FakeController : public IAdController {
public:
    // The journal is declared first and so is built before the id and the other fields; it is
    // handed the controller's address then, but reading through it has to wait until this
    // constructor is done. The journal keeps to this one controller, so a fake should not be
    // copied or moved.
    explicit FakeController(AdType type, std::string id) : journal(type, this), id(std::move(id)) {}

    // The showing calls do nothing, because the tests log on the journal directly instead of going
    // through a show.
    bool Show(const std::string&) override { return false; }
    void Hide() override {}
    void CancelWatchTimer() override {}
    bool AdReady() override { return ready; }
    std::string AdUnitId() const override { return id; }
    const std::optional<platform::ads::AdInfo>& LastLoadedAdInfo() const override { return info; }
    const std::optional<platform::ads::WaterfallInfo>& LastKnownWaterfall() const override { return waterfall; }
    ControllerState State() const override { return state; }
    Data::Model::IAdMetrics& Metrics() override { return journal; }
    float AdWaitTime() const override { return wait; }
    bool AdVisible() const override { return false; }

    AdMetrics journal;
    std::string id;
    bool ready = false;
    ControllerState state = ControllerState::Idle;
    float wait = 0;
    std::optional<platform::ads::AdInfo> info;
    std::optional<platform::ads::WaterfallInfo> waterfall;
};

class AdMetricMonitorTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The six thresholds low and apart, so that each case crosses the one it means.
    static nlohmann::ordered_json LowThresholds() {
        // Three events of each format add up to 6 and cross a combined limit while neither format
        // reaches its own 4. Four events of one format cross the single limit and stay below 6.
        return {{"threshold_consecutive_not_ready_rewarded", 4},
                {"threshold_consecutive_load_failures_rewarded", 4},
                {"threshold_consecutive_not_ready_interstitial", 4},
                {"threshold_consecutive_load_failures_interstitial", 4},
                {"threshold_consecutive_ad_not_ready", 6},
                {"threshold_consecutive_load_failures", 6}};
    }

    void SetUp() override {
        BackendTestFixture::SetUp();
        // Makes the record window large, since the tests count events over a whole test and
        // compare totals from before and after a step.
        FirebaseAnalytics::SetRecordWindowForTesting(1 << 20);
    }
    void TearDown() override {
        // Start replaces the process-wide clock with a fixed time; without this the next test
        // would begin on it.
        engine::WallClock::UseSystemClock();
        BackendTestFixture::TearDown();
    }

    void Start(const nlohmann::ordered_json& remote = LowThresholds()) {
        // The config has to be in the backend before booting, as the boot is what fetches it. The
        // monitor reads its thresholds through that config, so a test calls Start before
        // NewMonitor.
        backend->SetRemoteConfig(remote);
        BootReady();
        // The fetched values become active after the fetch that made the connection ready.
        ASSERT_TRUE(RunUntil([&] { return fx.HasLine(engine::LogType::Log, "Remote data loaded and ready"); }));
        // Fixed after the boot, so each test measures its report intervals from kNow exactly and
        // moves the clock only by hand.
        engine::WallClock::SetUtcNow(kNow);
    }

    // A fresh monitor over fresh controllers, heard as the mediator has it.
    void NewMonitor() {
        // The order matters: the subscriptions hold a bare pointer to the monitor, and the monitor
        // holds bare pointers to the journals. So the subscriptions go first, then the monitor,
        // and only then are the controllers replaced.
        subscriptions.clear();
        monitor.reset();
        rewarded = std::make_unique<FakeController>(AdType::Rewarded, "r-1");
        interstitial = std::make_unique<FakeController>(AdType::Interstitial, "i-1");
        banner = std::make_unique<FakeController>(AdType::Banner, "b-1");
        // A new monitor stands for a new run: its flag and its combined count start afresh. The
        // stored report date is left alone, so a case that needs a clean start deletes that key
        // before calling this.
        monitor = std::make_unique<AdMetricMonitor>(&rewarded->journal, &interstitial->journal, &banner->journal);
        for (auto* c : {rewarded.get(), interstitial.get(), banner.get()})
            subscriptions.push_back(c->journal.OnMetricEvent().Subscribe(
                Data::Model::IAdMetrics::AdMetricEvent::Handler::Member<&AdMetricMonitor::OnMetricEvent>(monitor.get())));
        reports.clear();
        // The event is static and shared by all monitors. Keeping its subscription in one member
        // means that the assignment replaces the former listener, so a reason is not collected
        // twice.
        onReport = AdMetricMonitor::OnReportSent->Subscribe(
            rt::Delegate<const std::string&, const std::vector<AdMetricMonitor::Parameter>&>(
                [this](const std::string& reason, const std::vector<AdMetricMonitor::Parameter>&) { reports.push_back(reason); }));
    }

    static void Fail(FakeController& c, int times) {
        platform::ads::ErrorInfo error;
        // Each failure is logged as having taken 2 seconds, which is where the average fail time
        // of 2.0 and the 2.00 s timings expected further down come from.
        for (int i = 0; i < times; ++i) c.journal.LogLoadFailure(&error, 2.0f);
    }
    static void NotReady(FakeController& c, int times) {
        for (int i = 0; i < times; ++i) c.journal.LogNotReady();
    }
    static void DisplayFail(FakeController& c, int times) {
        platform::ads::ErrorInfo error;
        // The advert info may be null here because the monitor does not read it.
        for (int i = 0; i < times; ++i) c.journal.LogDisplayFailure(nullptr, &error);
    }
    static void Load(FakeController& c, float seconds) {
        platform::ads::AdInfo info;
        c.journal.LogLoadSuccess(&info, seconds);
    }
    // Verbose lines reach the console as ordinary log lines with this prefix, so the text passed
    // in is the message without it.
    bool HasVerbose(const std::string& text) const { return fx.HasLine(engine::LogType::Log, "[VERBOSE (muted)] " + text); }
    int Count(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. Nothing clears the records between
        // the cases of a test, so the result is a running total.
        for (const auto& record : FirebaseAnalytics::Events()) n += record.Name == name;
        return n;
    }

    static inline const engine::WallClock::TimePoint kNow{std::chrono::seconds(1798435227)}; // 2026-12-28 05:20:27
    // Members are destroyed in reverse order: the subscriptions go before the monitor they point
    // to, and the monitor before the controllers whose journals it reads. Keep this order when
    // adding members.
    std::unique_ptr<FakeController> rewarded, interstitial, banner;
    std::unique_ptr<AdMetricMonitor> monitor;
    std::vector<rt::Subscription> subscriptions;
    rt::Subscription onReport;
    std::vector<std::string> reports;
};

// Each case crosses one threshold or none and compares the whole list of reasons, so a second
// report would fail it as well as a wrong one. The last part then raises the counts step by step
// to show which check wins.
TEST_F(AdMetricMonitorTest, EachThresholdCrossedNamesItsReasonAndTheFirstCrossedCheckWins) {
    Start();
    struct Case {
        const char* name;
        std::function<void()> events;
        std::vector<std::string> reports;
    };
    // The lambdas capture the fixture and look the controllers up when they are called, so they
    // reach the ones NewMonitor has just made and not those of the case before.
    const Case cases[] = {
        {"rewarded not ready", [this] { NotReady(*rewarded, 4); }, {"rewarded consecutive not ready count 4 >= 4"}},
        {"rewarded load failures", [this] { Fail(*rewarded, 4); }, {"rewarded max consecutive load failures 4 >= 4"}},
        {"interstitial not ready", [this] { NotReady(*interstitial, 4); },
         {"interstitial consecutive not ready count 4 >= 4"}},
        {"interstitial load failures", [this] { Fail(*interstitial, 4); },
         {"interstitial max consecutive load failures 4 >= 4"}},
        {"not ready of both", [this] { NotReady(*rewarded, 3), NotReady(*interstitial, 3); },
         {"consecutive not ready count (combined) 6 >= 6"}},
        {"load failures of both", [this] { Fail(*rewarded, 3), Fail(*interstitial, 3); },
         {"combined consecutive load failures 6 >= 6"}},
        // A rewarded display failure counts towards the combined failures only.
        {"rewarded display failures", [this] { DisplayFail(*rewarded, 6); },
         {"combined consecutive load failures 6 >= 6"}},
        // A successful load of either format starts the combined count again.
        {"a load between the failures", [this] { Fail(*rewarded, 3), Load(*interstitial, 1), Fail(*interstitial, 3); },
         {}},
        // A ready show starts the not-ready count again.
        {"a ready show between", [this] { NotReady(*rewarded, 3), rewarded->journal.LogShowReady(), NotReady(*rewarded, 3); },
         {}},
        // Banner and banned journals never count nor report.
        {"banner events", [this] { Fail(*banner, 30), NotReady(*banner, 30), DisplayFail(*banner, 30); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A reporting case stores kNow as its date. Left in place, it would put the next case 0
        // hours after a report and block it.
        engine::PlayerPrefs::DeleteKey(Constants::Prefs::LAST_AD_METRICS_REPORT);
        NewMonitor();
        c.events();
        EXPECT_EQ(reports, c.reports);
        if (!c.reports.empty()) { EXPECT_TRUE(HasVerbose("Sending full ad metrics report: " + c.reports[0])); }
    }
    // This still looks at the monitor of the last case, so the banner case has to stay at the end
    // of the table.
    EXPECT_EQ(monitor->ConsecutiveLoadFailures(), 0) << "banner failures are not counted";
    {
        SCOPED_TRACE("banned journal");
        NewMonitor();
        // This journal has no controller, so the monitor's handler is called with a null one; a
        // format that is not full-screen is turned away before the controller is used.
        AdMetrics banned(AdType::Banned, nullptr);
        auto heard = banned.OnMetricEvent().Subscribe(
            Data::Model::IAdMetrics::AdMetricEvent::Handler::Member<&AdMetricMonitor::OnMetricEvent>(monitor.get()));
        platform::ads::ErrorInfo error;
        // Thirty of each would be far above the limits of 4 and 6 if this journal were counted.
        for (int i = 0; i < 30; ++i) banned.LogLoadFailure(&error, 0), banned.LogNotReady();
        EXPECT_EQ(monitor->ConsecutiveLoadFailures(), 0);
        EXPECT_TRUE(reports.empty());
    }

    // Everything crossed at once: the checks' order decides the reason.
    NewMonitor();
    NotReady(*interstitial, 4); // reports (check 3), using up the run's report
    ASSERT_EQ(reports.size(), 1u);
    // The run's report is used up, so from here on CrossedThreshold is asked directly; it looks at
    // the counts and not at whether a report may go out.
    Fail(*interstitial, 4);
    EXPECT_EQ(monitor->CrossedThreshold(), "interstitial consecutive not ready count 4 >= 4");
    // Now the second and third checks are both crossed, and so is the combined one with 4 + 4 = 8
    // failures, but the second stands first in the list.
    Fail(*rewarded, 4);
    EXPECT_EQ(monitor->CrossedThreshold(), "rewarded max consecutive load failures 4 >= 4");
    // Five instead of four shows that the reason carries the current count and not the limit.
    NotReady(*rewarded, 5);
    EXPECT_EQ(monitor->CrossedThreshold(), "rewarded consecutive not ready count 5 >= 4");
    EXPECT_EQ(reports.size(), 1u) << "one report per run";
}

// The low thresholds leave the report interval unset, so the configured default applies, which the
// expected lines show to be 168 hours. The cases place the stored date on both sides of that
// limit.
TEST_F(AdMetricMonitorTest, AReportWaitsForTheIntervalAndTheLineSaysHowLong) {
    Start();
    struct Case {
        const char* name;
        std::optional<std::string> stored; // "lastAdMetricsReport" before the monitor is made
        bool reports;
        const char* ignored;               // the line of a crossing that does not report
    };
    const std::string hoursAgo100 = Extensions::StoredDate::ToText(kNow - 100h);
    const std::string hoursAgo167 = Extensions::StoredDate::ToText(kNow - 167h);
    const std::string hoursAgo168 = Extensions::StoredDate::ToText(kNow - 168h);
    // The hours left are 168 minus the age: 168 - 100 = 68.00 and 168 - 167 = 1.00. An age of
    // exactly 168 already reports, as the comparison is >=. A text that cannot be parsed leaves
    // the monitor's date at 1970, long past the interval.
    const Case cases[] = {
        {"nothing stored", std::nullopt, true, nullptr},
        {"100 hours ago", hoursAgo100, false, "68.00 hours until report can be sent again"},
        {"167 hours ago", hoursAgo167, false, "1.00 hours until report can be sent again"},
        {"168 hours ago", hoursAgo168, true, nullptr},
        {"not a stored date", std::string("last tuesday"), true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the lines cleared for each case, an expected line must come from the case at hand,
        // and the checks after the loop see what the last case wrote.
        fx.ClearLines();
        if (c.stored)
            engine::PlayerPrefs::SetString(Constants::Prefs::LAST_AD_METRICS_REPORT, *c.stored);
        else
            engine::PlayerPrefs::DeleteKey(Constants::Prefs::LAST_AD_METRICS_REPORT);
        NewMonitor();
        // Asked before any failure, so this shows that the interval alone decides while the run
        // has not reported yet.
        EXPECT_EQ(monitor->IsReportAvailable(), c.reports);
        Fail(*rewarded, 4);
        EXPECT_EQ(reports.size(), c.reports ? 1u : 0u);
        if (c.ignored) { EXPECT_TRUE(HasVerbose(std::string("ad metric conditions triggered, but ignored: ") + c.ignored)); }
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning,
                           "AdMetricMonitor: failed to parse last report date: 'last tuesday' is not a stored date"));
    EXPECT_EQ(monitor->LastReportDate(), kNow);

    // The report's time is stored; a second crossing in the run says how long until the next report may
    // go, and once the interval has passed, that it takes a new session.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Constants::Prefs::LAST_AD_METRICS_REPORT, ""), Extensions::StoredDate::ToText(kNow));
    EXPECT_TRUE(HasVerbose("Finished report, saved report timestamp. Min time to next report: 168 hours"));
    // Half an hour after the report 168 - 0.5 = 167.50 hours are left. One more failure is enough
    // to ask again, since the four before it already reached the limit.
    engine::WallClock::SetUtcNow(kNow + 30min);
    Fail(*rewarded, 1);
    EXPECT_TRUE(HasVerbose("ad metric conditions triggered, but ignored: 167.50 hours until report can be sent again"));
    // 200 hours are more than the interval, so what still blocks is the flag of this monitor, and
    // the line changes to the new session text.
    engine::WallClock::SetUtcNow(kNow + 200h);
    EXPECT_FALSE(monitor->IsReportAvailable());
    Fail(*rewarded, 1);
    EXPECT_TRUE(HasVerbose("ad metric conditions triggered, but ignored: new session required"));
    EXPECT_EQ(reports.size(), 1u);
    // Three cases reported: nothing stored, 168 hours ago and the text that is no date. The two
    // later crossings added none.
    EXPECT_EQ(Count("ad_metrics"), 3);
}

// Checks the names, their order and the value types of the whole event first, and then the figures
// that follow from the few logged events.
TEST_F(AdMetricMonitorTest, TheMetricsEventCarriesTwentyFiveParametersInOrderAndType) {
    Start();
    NewMonitor();
    // Loads of 2 and 4 seconds give an average of 3 and a maximum of 4, and 2 loads against 1
    // failure give a ratio of 2/3.
    Load(*rewarded, 2), Load(*rewarded, 4), Fail(*rewarded, 1);
    // The display failure raises its own count and leaves the success ratio alone. With the
    // failure above, the combined count is 2, well below 6, so the report waits for the not-ready
    // moments.
    Load(*banner, 1.5f), DisplayFail(*rewarded, 1);
    NotReady(*interstitial, 4); // an interstitial crossing
    ASSERT_EQ(reports, std::vector<std::string>{"interstitial consecutive not ready count 4 >= 4"});
    std::vector<FirebaseAnalytics::Parameter> sent;
    for (const auto& record : FirebaseAnalytics::Events())
        if (record.Name == "ad_metrics") sent = record.Parameters;
    // The order has to match the alternatives of the parameter's value, because the index of the
    // one held is cast to this enum below.
    enum Kind { Text, Integer, Double };
    std::vector<std::pair<std::string, Kind>> expected{{"triggering_ad_type", Text}};
    for (const char* prefix : {"rew", "int", "ban"})
        for (auto [suffix, kind] : {std::pair{"_success_ratio", Double}, {"_load_count", Integer}, {"_display_fail_count", Integer},
                                    {"_max_consecutive_load_fail_count", Integer}, {"_avg_load_time", Double},
                                    {"_max_load_time", Double}, {"_avg_fail_time", Double},
                                    {"_max_consecutive_not_ready_count", Integer}})
            expected.emplace_back(std::string(prefix) + suffix, kind);
    // Has to stop the test on failure, since the loop uses the index of a sent parameter to read
    // the expected list of 25.
    ASSERT_EQ(sent.size(), 25u);
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(sent[i].Name);
        EXPECT_EQ(sent[i].Name, expected[i].first);
        EXPECT_EQ(static_cast<Kind>(sent[i].Value.index()), expected[i].second);
    }
    using Value = decltype(FirebaseAnalytics::Parameter::Value);
    auto value = [&](const std::string& name) {
        for (const auto& p : sent)
            if (p.Name == name) return p.Value;
        // An unknown name gives a default value, which equals none of the numbers expected below,
        // so a missing parameter shows up as a failed comparison.
        return Value();
    };
    EXPECT_EQ(value("triggering_ad_type"), Value(std::string("Interstitial")));
    // The division is done in float and then widened, as the journal's float ratio is; 2.0 / 3.0
    // in double would differ in the last digits and fail.
    EXPECT_EQ(value("rew_success_ratio"), Value(static_cast<double>(2.0f / 3.0f)));
    EXPECT_EQ(value("rew_load_count"), Value(std::int64_t{2}));
    EXPECT_EQ(value("rew_display_fail_count"), Value(std::int64_t{1}));
    EXPECT_EQ(value("rew_max_consecutive_load_fail_count"), Value(std::int64_t{1}));
    EXPECT_EQ(value("rew_avg_load_time"), Value(3.0));
    EXPECT_EQ(value("rew_max_load_time"), Value(4.0));
    EXPECT_EQ(value("rew_avg_fail_time"), Value(2.0));
    EXPECT_EQ(value("int_max_consecutive_not_ready_count"), Value(std::int64_t{4}));
    // Banner events cannot set off a report, but the banner journal's figures are still part of
    // one.
    EXPECT_EQ(value("ban_load_count"), Value(std::int64_t{1}));
    EXPECT_EQ(value("ban_max_load_time"), Value(1.5));
}

// The config sets just the warning threshold, as this test counts long-load events and does not
// look at full reports.
TEST_F(AdMetricMonitorTest, ALongLoadWarnsOnEveryNotReadyMomentWhileItLasts) {
    Start({{"ad_metric_load_warn_threshold", 360}});
    NewMonitor();
    struct Case {
        const char* name;
        ControllerState state;
        bool ready;
        float wait;
        bool warns;
    };
    // 400.5 and 360.0 warn and 359.5 does not, so the limit itself belongs to the warning side.
    // The last two cases have a long wait but no load that still matters: one is between attempts,
    // the other has an advert ready.
    const Case cases[] = {
        {"loading past the threshold", ControllerState::LoadingAd, false, 400.5f, true},
        {"loading at the threshold", ControllerState::LoadingAd, false, 360.0f, true},
        {"loading below it", ControllerState::LoadingAd, false, 359.5f, false},
        {"backing off", ControllerState::ExpBackoffDelay, false, 400.5f, false},
        {"loading but ready", ControllerState::LoadingAd, true, 400.5f, false},
    };
    for (auto* c : {rewarded.get(), interstitial.get(), banner.get()}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(c->id + ": " + k.name);
            c->state = k.state, c->ready = k.ready, c->wait = k.wait;
            const int before = Count("ad_long_load");
            // Two moments in the same load are expected to give two events, which shows that a
            // warning is not held back by the one before.
            NotReady(*c, 2);
            // The banner goes through the same states and waits and is expected to add nothing.
            const bool full = c != banner.get();
            EXPECT_EQ(Count("ad_long_load") - before, k.warns && full ? 2 : 0);
        }
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "wait time for Interstitial exceeds threshold 360 s: 400.5 s"));
    // Each match overwrites the one before, so the last event stays. The banner sends none, which
    // leaves the interstitial, and its last warning case is the one waiting exactly 360 seconds.
    std::vector<std::string> last;
    for (const auto& record : FirebaseAnalytics::Events())
        if (record.Name == "ad_long_load") last = {std::get<std::string>(record.Parameters.at(0).Value),
                                                   std::to_string(std::get<double>(record.Parameters.at(1).Value))};
    EXPECT_EQ(last, (std::vector<std::string>{"Interstitial", "360.000000"}));
}

// Pins the text of a journal first, then triggers a report and steps the timers line by line
// against the text built from the same journals.
TEST_F(AdMetricMonitorTest, TheTextReportIsWrittenLastLineFirstFifteenMillisecondsApart) {
    Start();
    NewMonitor();
    // Loads of 1 to 6 seconds give an average of 21 / 6 = 3.50. The list of the last five drops
    // the first, and one failure makes the success rate 6 / 7 = 85.71%.
    for (int i = 1; i <= 6; ++i) Load(*rewarded, static_cast<float>(i));
    Fail(*rewarded, 1);
    DisplayFail(*rewarded, 1);
    // The waiting time is printed while a load is going on; the idle interstitial further down has
    // no such line.
    rewarded->state = ControllerState::LoadingAd;
    rewarded->wait = 3.5f;
    platform::ads::WaterfallInfo waterfall{"Main", "control", 1200, {}};
    platform::ads::NetworkResponseInfo failed;
    failed.MediatedNetworkName = "NetA";
    failed.AdLoadState = 2;
    failed.LatencyMillis = 700;
    // A nested object among the credentials is written on one line, its entries run together, as
    // the expected text shows.
    failed.Credentials = nlohmann::ordered_json::parse(R"({"app_id": "a-1", "placement": {"id": "p-9", "floor": 2}})");
    auto error = std::make_shared<platform::ads::ErrorInfo>();
    error->Code = 204, error->Message = "No Fill", error->AdLoadFailureInfo = "no bid";
    error->MediatedNetworkErrorCode = 3, error->MediatedNetworkErrorMessage = "no inventory";
    // The error has to be attached before the responses are put into the waterfall, which takes
    // copies of them.
    failed.Error = error;
    platform::ads::NetworkResponseInfo loaded;
    loaded.MediatedNetworkName = "NetB";
    loaded.AdLoadState = 1;
    loaded.LatencyMillis = 500;
    loaded.Credentials = {{"zone", "z-2"}};
    waterfall.NetworkResponses = {failed, loaded};
    rewarded->waterfall = waterfall;

    EXPECT_EQ(rewarded->journal.ToString(), "Metrics for Rewarded [r-1]:\n"
                                            "Summary:\n"
                                            ">State: LoadingAd\n"
                                            ">Loads: 6; Fails: 1; DisplayFails: 1\n"
                                            ">Success rate: 85.71%\n"
                                            ">NotReady: 0; consecutive not ready: 0\n"
                                            ">Max consecutive load failures: 1\n"
                                            "->Timing (min/avg/max):\n"
                                            "-->Load: 1.00 s/3.50 s/6.00 s\n"
                                            "-->Fail: 2.00 s/2.00 s/2.00 s\n"
                                            "-->Last 5 load times: 2.00,3.00,4.00,5.00,6.00\n"
                                            "-->Wait time so far: 3.50 s\n"
                                            "->Last Waterfall:\n"
                                            "-->Name: Main; TestName control; Latency 1200\n"
                                            "-->Network Responses\n"
                                            "--->MediatedNetwork: NetA\n"
                                            "---->AdLoadState: FailedToLoad, latency 700\n"
                                            "---->Credentials\n"
                                            "----->app_id = a-1\n"
                                            "----->Dictionary----->id = p-9----->floor = 2\n"
                                            "---->ERROR code: 204; No Fill\n"
                                            "----->LoadFailureInfo: no bid\n"
                                            "----->Code: 3; no inventory\n"
                                            "--->MediatedNetwork: NetB\n"
                                            "---->AdLoadState: Loaded, latency 500\n"
                                            "---->Credentials\n"
                                            "----->zone = z-2\n");
    // A waterfall without responses gets its own line, unlike the banner's missing waterfall,
    // which is checked below.
    interstitial->waterfall = platform::ads::WaterfallInfo{"Empty", "none", 0, {}};
    const std::string interstitialText = interstitial->journal.ToString();
    EXPECT_NE(interstitialText.find(">State: Idle\n"), std::string::npos);
    EXPECT_NE(interstitialText.find(">Success rate: 100.00%\n"), std::string::npos) << "nothing loaded yet";
    EXPECT_EQ(interstitialText.find("Wait time so far"), std::string::npos) << "not loading";
    EXPECT_NE(interstitialText.find("-->Last 5 load times: \n"), std::string::npos);
    EXPECT_NE(interstitialText.find("\n--->No information about waterfall network responses available!\n"), std::string::npos);
    EXPECT_EQ(banner->journal.ToString().substr(banner->journal.ToString().find("->Last Waterfall")),
              "->Last Waterfall: <no last known waterfall info>\n");

    // The report on the engine's clock, advanced by hand: nothing before 15 ms have passed since the
    // line before, one line at 15 ms.
    std::vector<std::pair<double, std::string>> written;
    // The sink notes the timer's time at each written line, so the gaps are measured from the
    // actual writing. It holds references to locals and is removed at the end of the test.
    const auto sink = engine::Console::AddSink([&](const engine::ConsoleLine& line) {
        if (line.message.rfind("[metric] ", 0) == 0) written.emplace_back(rt::Timers().NowMs(), line.message);
    });
    double last = rt::Timers().NowMs();
    NotReady(*interstitial, 4);
    ASSERT_EQ(reports.size(), 1u);
    // The whole report as it stood when it was sent, line by line, as the journals write themselves.
    std::vector<std::string> expected{"========== Ad Metrics Report ==========", "consecutive load fails: 2"};
    for (auto [name, c] : {std::pair{"Rewarded", rewarded.get()}, {"Interstitial", interstitial.get()}, {"Banner", banner.get()}}) {
        expected.push_back(std::string(">>>>> Metrics for ") + name + " ");
        // Each journal's text ends in a line break, so the split leaves an empty piece; the writer
        // drops it too.
        for (const auto& line : rt::Split(c->journal.ToString(), '\n'))
            if (!line.empty()) expected.push_back(line);
        expected.push_back(std::string("<<<<< End metrics for ") + name);
    }
    expected.push_back("=======================================");

    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Checking at 14.9 and again at 15 ms catches a line that comes early as well as one that
        // comes late, and the exact count catches two lines at once.
        rt::Timers().AdvanceTo(last + 14.9);
        ASSERT_EQ(written.size(), i) << "too early";
        rt::Timers().AdvanceTo(last + 15);
        ASSERT_EQ(written.size(), i + 1);
        // Last line first.
        EXPECT_EQ(written[i].second, "[metric] " + expected[expected.size() - 1 - i]);
        // The writer starts its next wait after writing a line, so the next step is measured from
        // that line's own time.
        last = written[i].first;
    }
    // One second is room for some 66 more lines, so a line written twice would show up here.
    rt::Timers().AdvanceBy(1000);
    EXPECT_EQ(written.size(), expected.size()) << "each line once";
    engine::Console::RemoveSink(sink);
}

} // namespace
} // namespace VantorSDK::Scripts::Integrations::Ad
