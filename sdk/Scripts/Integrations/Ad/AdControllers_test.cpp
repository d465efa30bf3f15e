/*
 * Drives the rewarded, interstitial and banner controllers through a scripted ad SDK and a
 * controlled engine clock. A test queues load results or show steps, builds a controller, runs
 * frames to deliver the answers, and then compares four traces: calls made to the SDK, analytics
 * events, mediator callbacks and log lines. Controllers take the installed SDK when they are
 * built, so scripts and replacements have to be in place before that. The last tests cover
 * constructor arguments and the metrics journal, which is used there without a controller.
 */
#include "sdk/Scripts/Integrations/Ad/BannerAdController.h"
#include "sdk/Scripts/Integrations/Ad/InterstitialAdController.h"
#include "sdk/Scripts/Integrations/Ad/RewardedAdController.h"

#include "engine/Time.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Integrations::Ad {
namespace {

using platform::ads::AdFormat;
using platform::backend::FirebaseAnalytics;
using Load = platform::ads::ScriptedAdMediation::LoadResult;
using Step = platform::ads::AdNetworkStandIn::ShowStep;
using Script = platform::ads::ScriptedAdMediation::ShowScript;

class AdControllersTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // NewEvents remembers a position in the recorded list, so older events must not drop out
        // of it during a test. The window is made large before the boot produces its first events.
        FirebaseAnalytics::SetRecordWindowForTesting(1 << 20);
        BootReady();
    }

    // The defaults are usable ids, so a test can spoil one of them and leave the others valid.
    std::shared_ptr<const AdUnitConfig> Ids(const char* rewarded = "r1", const char* interstitial = "i1",
                                            const char* banner = "b1") {
        return std::make_shared<const AdUnitConfig>(rewarded, interstitial, banner);
    }
    template <class Controller>
    std::unique_ptr<Controller> Make() {
        // The callbacks write into the fixture's list, so the order between progress, watched and
        // dismissed can be compared as well as their presence. The banner controller takes ids
        // alone and is not made through here.
        return std::make_unique<Controller>(
            Ids(), [this](int active) { heard.push_back("AdInProgress(" + std::to_string(active) + ")"); },
            [this] { heard.push_back("watched"); }, [this] { heard.push_back("dismissed"); });
    }
    // The advert events sent since the last call, debug lines left out.
    std::vector<std::string> NewEvents() {
        std::vector<std::string> names;
        const auto events = FirebaseAnalytics::Events();
        // Starts where the previous call stopped. Calling it and dropping the result is how tests
        // discard events that belong to the setup.
        for (size_t i = _seen; i < events.size(); ++i)
            if (events[i].Name != "debug_log") names.push_back(events[i].Name);
        // Moves past the skipped debug lines too, so they are not looked at again.
        _seen = events.size();
        return names;
    }
    size_t Calls(const std::string& prefix) const {
        size_t n = 0;
        // rfind with position 0 matches only at the start of the text, which makes this a prefix
        // test. "LoadAd(Rewarded" thus counts loads of that format whatever the id is, and each
        // match adds 1.
        for (const auto& call : ads->Calls()) n += call.rfind(prefix, 0) == 0;
        return n;
    }

    std::vector<std::string> heard; // the mediator's callbacks, in order
    size_t _seen = 0;
};

TEST_F(AdControllersTest, FailedLoadsBackOffExponentiallyAndAHiddenAdvertReloadsAtOnce) {
    // Queued before the controller is made, because its constructor already starts the first load.
    // Seven refusals are followed by one fill, which the eighth load receives.
    for (int i = 0; i < 7; ++i) ads->QueueLoad(AdFormat::Rewarded, Load::NotFilled());
    ads->QueueLoad(AdFormat::Rewarded, Load::Filled("NetA"));
    (void)NewEvents();
    auto rewarded = Make<RewardedAdController>();
    ASSERT_EQ(Calls("LoadAd(Rewarded,r1)"), 1u) << "the first load starts at once";
    EXPECT_EQ(NewEvents(), std::vector<std::string>{"ad_load"});

    // The seventh entry repeats 64 to show that the delay stops growing at the sixth attempt,
    // although the counter does not.
    const float expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (int failure = 1; failure <= 7; ++failure) {
        SCOPED_TRACE(failure);
        fx.Frame(); // the failure arrives
        EXPECT_EQ(rewarded->State(), ControllerState::ExpBackoffDelay);
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"ad_failed_to_load", "ad_exp_backoff"}));
        const float start = engine::Time::realtimeSinceStartup();
        const float delay = expected[failure - 1];
        // The wait is scheduled on the clock of the frame before (timers advance after the frame's callbacks).
        fx.Frames(engine::testing::FramesFor(delay) - 2);
        // The first load plus one retry per earlier failure: during the third wait there have been
        // three loads. Checking just before the end catches a retry that comes too early.
        EXPECT_EQ(Calls("LoadAd(Rewarded"), static_cast<size_t>(failure)) << "still waiting";
        // Stops as soon as the next load is seen, with a limit of 3 so that a missing retry fails
        // the test instead of hanging it.
        ASSERT_TRUE(RunUntil([&] { return Calls("LoadAd(Rewarded") == static_cast<size_t>(failure + 1); }, 3));
        // The tolerance allows for the retry landing on a frame boundary rather than at the exact
        // delay.
        EXPECT_NEAR(engine::Time::realtimeSinceStartup() - start, delay, 0.05);
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, fmt::format("RewardedAdController: will wait {:.2f} s before ad load retry #{}",
                                                                 delay, failure)));
        EXPECT_EQ(NewEvents(), std::vector<std::string>{"ad_load"});
        EXPECT_EQ(rewarded->BackoffAttempts(), failure);
    }
    // Delivers the fill to the eighth load, which the last pass of the loop has just started.
    fx.Frame();
    EXPECT_EQ(rewarded->State(), ControllerState::Ready);
    EXPECT_TRUE(rewarded->AdReady());
    // The failure streak is kept as a maximum and survives the success that ended it. The load
    // count holds the one success, not the eight requests.
    EXPECT_EQ(rewarded->Metrics().MaxConsecutiveLoadFailures(), 7);
    EXPECT_EQ(rewarded->Metrics().LoadCount(), 1);
    ASSERT_TRUE(rewarded->LastLoadedAdInfo());
    EXPECT_EQ(rewarded->LastLoadedAdInfo()->NetworkName, "NetA");

    // Watched and hidden: the next load starts in the same frame, its attempt counter back at 0.
    ads->QueueLoad(AdFormat::Rewarded, Load::NeverAnswered());
    // NeverAnswered was queued just before this, so the load that follows the hidden advert stays
    // open and the state can be checked as LoadingAd.
    ASSERT_TRUE(rewarded->Show("custom"));
    EXPECT_EQ(ads->Calls().back(), "ShowAd(Rewarded,r1,customData=custom)");
    fx.Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"AdInProgress(1)", "watched", "dismissed"}));
    // One first load, seven retries and the reload after the advert was hidden make nine.
    EXPECT_EQ(Calls("LoadAd(Rewarded"), 9u);
    EXPECT_EQ(rewarded->BackoffAttempts(), 0);
    EXPECT_EQ(rewarded->State(), ControllerState::LoadingAd);
    // The line is looked up without its number, since the duration depends on the frame clock.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "RewardedAdController: watch duration: "));
}

TEST_F(AdControllersTest, ShowAnswersByReadinessAndState) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<AdController>()> make;
        std::function<void(AdController&)> before; // brings the controller into the case's state
        bool shown;
        const char* line;                   // a line the show writes
        std::vector<std::string> events;    // advert events the show sends
        ControllerState after;
    };
    // The factories return the base type so that one table can hold different controllers, the
    // banned one included.
    auto rewarded = [this] { return std::unique_ptr<AdController>(Make<RewardedAdController>()); };
    auto interstitial = [this] { return std::unique_ptr<AdController>(Make<InterstitialAdController>()); };
    // Answers the loads of both formats, so the same step serves a rewarded or an interstitial
    // case.
    auto loaded = [this](AdController&) {
        ads->FinishLoad(AdFormat::Rewarded, Load::Filled());
        ads->FinishLoad(AdFormat::Interstitial, Load::Filled());
    };
    // The rows pair SDK readiness with controller state. For "still loading" and "backing off" the
    // base check returns true, so the refusal and its log line come from the derived controller.
    // Where the two disagree, readiness wins: "ready by the SDK while loading" is shown and its
    // state corrected, while "no longer ready" is refused and goes into a back-off.
    const Case cases[] = {
        {"loaded", rewarded, loaded, true, "RewardedAdController: ad is ready! Now showing.", {"ad_show"}, ControllerState::Ready},
        {"still loading", rewarded, [](AdController&) {}, false,
         "RewardedAdController: AD NOT READY (waiting 0.00 s); State: LoadingAd", {}, ControllerState::LoadingAd},
        {"not ready twice", interstitial,
         [](AdController& c) { EXPECT_FALSE(c.Show("")); }, false,
         "InterstitialAdController: Not ready 2 times. Avg load 0.00s. Success ratio 100.00%", {}, ControllerState::LoadingAd},
        {"backing off", rewarded,
         [this](AdController&) { ads->FinishLoad(AdFormat::Rewarded, Load::NotFilled()); }, false,
         "State: ExpBackoffDelay", {}, ControllerState::ExpBackoffDelay},
        {"ready by the SDK while loading", rewarded,
         [this](AdController&) { ads->SetReady(AdFormat::Rewarded, true); }, true,
         "RewardedAdController: AdReady = True but State = LoadingAd", {"ad_show"}, ControllerState::Ready},
        {"no longer ready", interstitial,
         [this, loaded](AdController& c) {
             loaded(c);
             // Takes readiness away without telling the controller, so its state stays Ready while
             // the SDK says otherwise.
             ads->SetReady(AdFormat::Interstitial, false);
         },
         false, "InterstitialAdController: ad not ready, but state is Ready. Forcing new load", {"ad_exp_backoff"},
         ControllerState::ExpBackoffDelay},
        {"banned", [this] { return std::unique_ptr<AdController>(new BannedAdController(Ids(), AdType::Interstitial)); },
         [](AdController&) {}, false, "BannedAdController: do not show Interstitial ad, ID is NA", {"ad_id_is_na"},
         ControllerState::Ready},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads = std::make_shared<platform::ads::ScriptedAdMediation>();
        // Must come before the controller is made, because a controller keeps the SDK that was
        // current at its construction. A new SDK per case also starts the call list and the
        // readiness afresh.
        platform::ads::AdMediationSdk::Install(ads);
        heard.clear();
        auto controller = c.make();
        c.before(*controller);
        // Making the controller and preparing its state write lines and events of their own. They
        // are dropped here so that the comparisons see just this show.
        fx.ClearLines();
        (void)NewEvents();
        EXPECT_EQ(controller->Show(""), c.shown);
        // The expected lines come at different levels, such as an error for a state mismatch, so a
        // match at one of the three is enough.
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, c.line) || fx.HasLine(engine::LogType::Warning, c.line) ||
                    fx.HasLine(engine::LogType::Error, c.line));
        EXPECT_EQ(NewEvents(), c.events);
        EXPECT_EQ(controller->State(), c.after);
        EXPECT_EQ(heard, c.shown ? std::vector<std::string>{"AdInProgress(1)"} : std::vector<std::string>{});
        // A refused show must not reach the SDK, and an accepted one must reach it once.
        EXPECT_EQ(Calls("ShowAd("), c.shown ? 1u : 0u);
    }
}

TEST_F(AdControllersTest, TheSdksCallbacksBecomeTheMediatorsAndTheNextLoad) {
    struct Case {
        const char* name;
        AdFormat format;
        std::vector<Step> steps;
        std::vector<std::string> heard;
        std::vector<std::string> events; // after the show's own
        bool backsOff;                   // the next load waits (else it starts at once)
    };
    // A rewarded advert closed early is not watched, whereas a closed interstitial is. A display
    // failure counts as watched for both formats and takes progress back to 0, without a
    // dismissal. The formats differ in what comes next: the rewarded controller loads again at
    // once, the interstitial one backs off.
    const Case cases[] = {
        {"rewarded watched", AdFormat::Rewarded, {Step::Displayed, Step::Reward, Step::Hidden},
         {"AdInProgress(1)", "watched", "dismissed"}, {"ad_displayed", "ad_received_reward", "ad_dismissed", "ad_load"}, false},
        {"rewarded closed early", AdFormat::Rewarded, {Step::Displayed, Step::Hidden},
         {"AdInProgress(1)", "dismissed"}, {"ad_displayed", "ad_dismissed", "ad_load"}, false},
        {"rewarded display failed", AdFormat::Rewarded, {Step::DisplayFailed},
         {"AdInProgress(1)", "AdInProgress(0)", "watched"}, {"ad_failed_to_display", "ad_load"}, false},
        {"interstitial closed", AdFormat::Interstitial, {Step::Displayed, Step::Hidden},
         {"AdInProgress(1)", "watched", "dismissed"}, {"ad_displayed", "ad_dismissed", "ad_load"}, false},
        {"interstitial display failed", AdFormat::Interstitial, {Step::DisplayFailed},
         {"AdInProgress(1)", "AdInProgress(0)", "watched"}, {"ad_failed_to_display", "ad_exp_backoff"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads = std::make_shared<platform::ads::ScriptedAdMediation>();
        platform::ads::AdMediationSdk::Install(ads);
        heard.clear();
        ads->QueueLoad(c.format, Load::Filled("NetA"));
        // The second load stays unanswered, so a controller that reloads at once is still in
        // LoadingAd when the state is compared.
        ads->QueueLoad(c.format, Load::NeverAnswered());
        ads->ScriptShow(c.format, Script{c.steps, false});
        std::unique_ptr<AdController> controller;
        if (c.format == AdFormat::Rewarded)
            controller = Make<RewardedAdController>();
        else
            controller = Make<InterstitialAdController>();
        // This frame delivers the queued fill. The one after the show plays the scripted steps,
        // and the show's own events are discarded between the two.
        fx.Frame();
        ASSERT_TRUE(controller->AdReady());
        ASSERT_TRUE(controller->Show(""));
        (void)NewEvents();
        fx.Frame();
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(NewEvents(), c.events);
        EXPECT_EQ(controller->State(), c.backsOff ? ControllerState::ExpBackoffDelay : ControllerState::LoadingAd);
        // Each of these endings has to stop the stopwatch, including a display failure where
        // nothing was watched.
        EXPECT_FALSE(static_cast<AdController&>(*controller).IsWatchingAd());
    }
}

TEST_F(AdControllersTest, TheBannerIsCreatedShownRefreshedAndHidden) {
    auto banner = std::make_unique<BannerAdController>(Ids());
    // Compares the last two calls, so what was called on the SDK before them does not matter. The
    // order counts: the banner must exist before its background is set.
    EXPECT_EQ(std::vector<std::string>(ads->Calls().end() - 2, ads->Calls().end()),
              (std::vector<std::string>{"CreateBanner(b1,BottomCenter)", "SetBannerBackgroundColor(b1)"}));
    ASSERT_TRUE(ads->Banner("b1"));
    EXPECT_EQ(ads->Banner("b1")->background, (platform::ads::Color{1, 1, 1, 0}));
    EXPECT_EQ(banner->State(), ControllerState::LoadingAd);

    // Loaded, shown; a refresh that fails while it is shown changes nothing.
    ASSERT_TRUE(ads->RefreshBanner("b1", Load::Filled("NetB")));
    EXPECT_TRUE(banner->AdReady());
    (void)NewEvents();
    ASSERT_TRUE(banner->Show(""));
    EXPECT_TRUE(banner->AdVisible());
    EXPECT_TRUE(ads->Banner("b1")->shown);
    ASSERT_TRUE(ads->RefreshBanner("b1", Load::NotFilled()));
    EXPECT_EQ(banner->State(), ControllerState::Ready);
    // The failed refresh is still sent as an event, but no ad_exp_backoff follows it while the
    // banner is on screen.
    EXPECT_EQ(NewEvents(), (std::vector<std::string>{"ad_show", "ad_failed_to_load"}));

    // Hidden: taken down and destroyed, and the next one created at once.
    const size_t created = Calls("CreateBanner(");
    banner->Hide();
    EXPECT_FALSE(banner->AdVisible());
    EXPECT_EQ(Calls("HideBanner(b1)"), 1u);
    EXPECT_EQ(Calls("DestroyBanner(b1)"), 1u);
    // Measured against the count taken before hiding, so the banner made by the constructor is not
    // mistaken for the new one.
    EXPECT_EQ(Calls("CreateBanner("), created + 1);
    EXPECT_EQ(NewEvents(), (std::vector<std::string>{"ad_dismissed", "ad_load"}));
    banner->Hide(); // not shown: nothing
    EXPECT_EQ(Calls("HideBanner(b1)"), 1u);

    // Not loaded yet: not shown, and a failure off screen backs off.
    EXPECT_FALSE(banner->Show(""));
    EXPECT_EQ(banner->State(), ControllerState::ExpBackoffDelay);
    // Just the back-off is sent. A refused show leaves no ad_show behind.
    EXPECT_EQ(NewEvents(), std::vector<std::string>{"ad_exp_backoff"});
}

TEST_F(AdControllersTest, AControllerIsRefusedWhatItCannotWorkWith) {
    auto progress = [](int) {};
    auto nothing = [] {};
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* param;
        // Also tells the catch blocks below which kind of exception the case expects.
        const char* message; // nullptr: an argument-null failure
    };
    // An empty id refuses the whole set, even when the controller being made uses another one: the
    // banner has a valid id here and fails because the interstitial id is empty. "NA" is a
    // different refusal, with a message that points to the banned controller.
    const Case cases[] = {
        {"no ids", [&] { RewardedAdController(nullptr, progress, nothing, nothing); }, "adUnits", nullptr},
        {"no progress", [&] { RewardedAdController(Ids(), nullptr, nothing, nothing); }, "adInProgress", nullptr},
        {"no watched", [&] { InterstitialAdController(Ids(), progress, nullptr, nothing); }, "watched", nullptr},
        {"no dismissed", [&] { InterstitialAdController(Ids(), progress, nothing, nullptr); }, "adDismissed", nullptr},
        {"empty ids", [&] { BannerAdController(Ids("r1", "", "b1")); }, "adUnits", "ad unit ids empty"},
        {"rewarded NA", [&] { RewardedAdController(Ids("NA"), progress, nothing, nothing); }, "adUnits",
         "rewarded ad unit id is NA, use BannedAdController instead"},
        {"interstitial NA", [&] { InterstitialAdController(Ids("r1", "NA"), progress, nothing, nothing); }, "adUnits",
         "interstitial ad unit id is NA, use BannedAdController instead"},
        {"banner NA", [&] { BannerAdController(Ids("r1", "i1", "NA")); }, "adUnits",
         "banner ad unit id is NA, use BannedAdController instead"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.make();
            // Reached only when the constructor did not throw, so a missing refusal is reported
            // rather than passed over.
            ADD_FAILURE() << "made";
        } catch (const rt::ArgumentNullException& e) {
            // The argument-null handler stands before the general one. A case that expects a
            // message but lands here fails on this line.
            EXPECT_EQ(c.message, nullptr);
            EXPECT_EQ(e.ParamName(), c.param);
        } catch (const rt::ArgumentException& e) {
            // Has to be an assertion that ends the test, because the search below would otherwise
            // read a null pointer.
            ASSERT_NE(c.message, nullptr);
            EXPECT_EQ(e.ParamName(), c.param);
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
    }
    // Asking a rewarded controller whether its advert is visible is a failure, not a false answer.
    // The temporary controller lives until the whole expression ends.
    EXPECT_THROW((void)Make<RewardedAdController>()->AdVisible(), rt::NotImplementedException);
}

TEST_F(AdControllersTest, TheJournalCountsTrimsAndRatesTheLoads) {
    // The journal takes a null controller here, which lets its arithmetic be tested without loads
    // or an SDK.
    Data::Model::AdMetrics journal(AdType::Rewarded, nullptr);
    std::vector<Data::Model::IAdMetrics::MetricEventType> raised;
    auto subscription = journal.OnMetricEvent().Subscribe(
        Data::Model::IAdMetrics::AdMetricEvent::Handler([&](IAdController*, AdType, Data::Model::IAdMetrics::MetricEventType type,
                                                            const platform::ads::AdInfo*, const platform::ads::ErrorInfo*) {
            raised.push_back(type);
        }));
    // Before the first load the ratio is 1 and the average 0, so an empty journal gives plain
    // numbers. The "100.00%" and "0.00s" in the interstitial's not-ready line above are these
    // starting values.
    EXPECT_EQ(journal.SuccessRatio(), 1.0f);
    EXPECT_EQ(journal.AverageLoadTime(), 0.0f);
    platform::ads::AdInfo info;
    for (int i = 1; i <= 3; ++i) journal.LogLoadSuccess(&info, static_cast<float>(i));
    platform::ads::ErrorInfo error;
    journal.LogLoadFailure(&error, 4);
    journal.LogNotReady();
    journal.LogNotReady();
    // Three successes out of four loads give 0.75. The average is (1 + 2 + 3) / 3 = 2, so the
    // failure's time of 4 stays out of it and shows up as the longest failure instead.
    EXPECT_EQ(journal.SuccessRatio(), 0.75f);
    EXPECT_EQ(journal.AverageLoadTime(), 2.0f);
    EXPECT_EQ(journal.MaxFailTime(), 4.0f);
    EXPECT_EQ(journal.ConsecutiveNotReadyCount(), 2);
    // A ready show ends the streak of not-ready answers but keeps their total at 2.
    journal.LogShowReady();
    EXPECT_EQ(journal.ConsecutiveNotReadyCount(), 0);
    EXPECT_EQ(journal.NotReadyCount(), 2);
    // Three successes, one failure and two not-ready answers make six. The ready show adds none.
    EXPECT_EQ(raised.size(), 6u);

    // The twentieth load time trims the list to the newest ten.
    for (int i = 4; i <= 20; ++i) journal.LogLoadSuccess(&info, static_cast<float>(i));
    // The three earlier times and these seventeen make twenty, which triggers the trim. Times 11
    // to 20 remain, and the average covers just those: (11 + 20) / 2 = 15.5.
    EXPECT_EQ(journal.LoadTimes(), (std::vector<float>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(journal.AverageLoadTime(), 15.5f);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "Rewarded: AdMetrics: Success - have 20 entries, trimming"));
    // A listener's failure is logged; the journal carries on.
    auto failing = journal.OnMetricEvent().Subscribe(Data::Model::IAdMetrics::AdMetricEvent::Handler(
        [](IAdController*, AdType, Data::Model::IAdMetrics::MetricEventType, const platform::ads::AdInfo*,
           const platform::ads::ErrorInfo*) { throw rt::InvalidOperationException("listener failed"); }));
    // The throwing listener is subscribed by now. The exception must not reach this caller, and
    // the count below shows that the failure was still recorded.
    journal.LogDisplayFailure(&info, &error);
    EXPECT_EQ(journal.DisplayFailureCount(), 1);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Exception, "listener failed") || fx.HasLine(engine::LogType::Error, "listener failed"));
}

} // namespace
} // namespace VantorSDK::Scripts::Integrations::Ad
