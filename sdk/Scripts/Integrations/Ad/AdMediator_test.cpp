/*
 * Drives the advert mediator through its public calls against a scripted advert SDK, a scripted
 * backend and recorded analytics, then checks what it returns, raises, logs and stores. Most tests
 * call Ready, which boots a run, lets a policy be made first, loads the adverts and hooks the two
 * watch events into a list. ShowAd then starts an advert, and one frame lets the scripted SDK
 * close it, so results are read after that frame. Tests about initialisation boot by hand instead,
 * because the order of policy, terms and ad unit ids is what they vary. A loop that needs a fresh
 * run shuts the old one down and installs a new scripted SDK, so call counts start again. The last
 * test borrows the user data fixture to check how the mediator's watching flag holds back a focus
 * refresh.
 */
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

#include "sdk/Scripts/Data/Model/AdMetrics.h"
#include "sdk/Scripts/Integrations/Ad/AdMetricMonitor.h"

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "sdk/Scripts/Android/AppStatusPlugin.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Data/UserDataManagerTestFixture.h"
#include "sdk/Scripts/Integrations/Ad/AdvertBackendTestFixture.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Integrations::Ad {

// A game's policy for these tests: free plays and the SDK's initialisation as the test says.
class TestAdPolicy : public AdMediator::DefaultConfiguration<TestAdPolicy> {
public:
    // Counts the calls, so a test can check that the mediator told the policy exactly once.
    void OnAdMediatorCreated(AdMediator*) override { ++told; }
    bool NextPlayIsFree() override { return freePlays > 0; }
    // Has no floor of its own: it relies on NextPlayIsFree having been true. With freePlays at 1,
    // one deduction gives 0 and the next play is no longer free.
    void DeductFreePlay() override { --freePlays; }
    bool AllowInitialization() const override { return allowInitialization; }
    int told = 0;
    int freePlays = 0;
    bool allowInitialization = true;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::TestAdPolicy, "VantorSDK.Scripts.Integrations.Ad.TestAdPolicy")

namespace VantorSDK::Scripts::Integrations::Ad {
namespace {

using platform::ads::AdFormat;
using platform::backend::FirebaseAnalytics;
using Json = nlohmann::ordered_json;

// Tests here either call Ready or boot the run themselves; the second kind takes the mediator from
// Instance() and leaves the members below unused.
class AdMediatorTest : public FirebaseScripts::backendtest::AdvertBackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // Room for 1,048,576 events. Last and Count read the recorded events, so an event pushed
        // out of a smaller window would look as if it had never been logged.
        FirebaseAnalytics::SetRecordWindowForTesting(1 << 20);
    }
    // Booted and ready, the mediator's adverts loaded; with a policy made before the mediator starts.
    AdMediator* Ready(const std::function<void()>& beforeMediator = {}) {
        BootReady();
        // The policy has to exist before ReadyAdverts and Instance() below, since the mediator
        // tells its policy at start-up.
        if (beforeMediator) beforeMediator();
        EXPECT_TRUE(ReadyAdverts());
        mediator = AdMediator::Instance();
        // Both events get the same handler, and the pointer compared in the loop decides the name
        // it records. The events belong to the run, so a test that shuts down and calls Ready
        // again has one handler on each, not two.
        for (auto* event : {&AdMediator::AdWatchComplete, &AdMediator::AdWatchDismissed}) {
            const std::string name = event == &AdMediator::AdWatchComplete ? "AdWatchComplete" : "AdWatchDismissed";
            *event += rt::Delegate<>([this, name] { raised.push_back(name); });
        }
        return mediator;
    }
    // The last event of that name, its parameters as "name=value".
    std::vector<std::string> Last(const std::string& name) const {
        // The list is cleared at each match, so the last matching event wins. An empty result
        // means either no such event or one without parameters; tests that expect a missing event
        // rely on this.
        std::vector<std::string> parameters;
        for (const auto& record : FirebaseAnalytics::Events()) {
            if (record.Name != name) continue;
            parameters.clear();
            for (const auto& p : record.Parameters) {
                std::string value;
                if (auto* text = std::get_if<std::string>(&p.Value)) value = *text;
                if (auto* integer = std::get_if<std::int64_t>(&p.Value)) value = std::to_string(*integer);
                // A double is a measured value such as a wait time, so only its kind is kept and
                // the expected strings stay stable.
                if (std::holds_alternative<double>(p.Value)) value = "double";
                parameters.push_back(p.Name + "=" + value);
            }
        }
        return parameters;
    }
    int Count(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& record : FirebaseAnalytics::Events()) n += record.Name == name;
        return n;
    }

    // Set by Ready and valid for that run; after fx.Shutdown it must be fetched again, as the live
    // build test does by calling Ready for each case.
    AdMediator* mediator = nullptr;
    std::vector<std::string> raised;
};

TEST_F(AdMediatorTest, CheckAdFinishGrantsAFinishedAdvertOrOneThePlayerStayedFor) {
    struct Case {
        const char* name;
        bool finished;
        bool wentHome;
        bool noPlugin;
        std::vector<std::string> check;
        const char* event;
        bool advances;
    };
    // A reported completion wins even when the player went home. Without one, staying in the app
    // grants the play, and with no plugin to tell whether the player stayed the advert counts as
    // skipped. The plugin case must stay last, because it destroys the plugin for the rest of the
    // run.
    const Case cases[] = {
        {"finished", true, true, false, {"watched_ad=1", "ad_check_result=Successful rewarded ad callback"}, "AdWatchComplete", true},
        {"went home", false, true, false, {"watched_ad=0", "ad_check_result=Ad was skipped"}, "AdWatchDismissed", false},
        {"stayed", false, false, false,
         {"watched_ad=1", "ad_check_result=No rewarded ad callback, but did not go home"}, "AdWatchComplete", true},
        {"no plugin", false, false, true, {"watched_ad=0", "ad_check_result=Ad was skipped"}, "AdWatchDismissed", false},
    };
    Ready();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        platform::android::AndroidNative::Host()->SetUserWentHome(c.wentHome);
        if (c.noPlugin) engine::Object::DestroyImmediate(Android::AppStatusPlugin::Instance()->gameObject());
        const int position = mediator->Cycle()->Position();
        // The flag is true before any advert, so without this reset the cases with no completion
        // would pass as finished.
        mediator->SetAdFinished(false);
        if (c.finished) mediator->ReportAdCompletion();
        mediator->CheckAdFinish();
        EXPECT_EQ(Last("check_ad_watch"), c.check);
        EXPECT_EQ(raised, std::vector<std::string>{c.event});
        // A granted advert moves the cycle on, while a dismissed one leaves the same slot for the
        // next play.
        EXPECT_EQ(mediator->Cycle()->Position() != position, c.advances);
        EXPECT_EQ(Last("ad_skipped"), c.advances ? std::vector<std::string>{} : std::vector<std::string>{"ad_network_name=ScriptedNetwork"})
            << "a skip names the network of the advert shown";
        // Drops this case's ad_skipped event. Otherwise "stayed", which follows "went home", would
        // find the old event where it expects none.
        if (!c.advances) FirebaseAnalytics::ResetForTesting();
    }
}

TEST_F(AdMediatorTest, AnAdvertInProgressWhenTheAppDiedBypassesTheNextPlayOnce) {
    Ready();
    // Leaves the same stored mark as an advert that was on screen when the app died, so no real
    // restart is needed.
    mediator->SkipNextAd(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdMediator::kAdInProgressPref), 1);
    EXPECT_FALSE(mediator->ShowAd());
    EXPECT_EQ(Last("ad_bypass"), std::vector<std::string>{"generic_string_param=1"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdMediator::kAdInProgressPref), 0);
    EXPECT_EQ(ads->ShowCalls(), 0);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "Player had a previous ad in progress. Skipping ad..."));

    // The bypass put the mark back to 0, so this second call shows an advert and sets it to 1
    // again. The third call meets that 1 as well, but the advert is still on screen, so it is
    // refused without being logged as a bypass.
    EXPECT_TRUE(mediator->ShowAd());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdMediator::kAdInProgressPref), 1) << "on screen";
    EXPECT_FALSE(mediator->ShowAd()) << "one advert at a time, and no bypass of it";
    EXPECT_EQ(Count("ad_bypass"), 1);
    fx.Frame();
    EXPECT_EQ(raised, std::vector<std::string>{"AdWatchComplete"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdMediator::kAdInProgressPref), 0);
}

TEST_F(AdMediatorTest, ANotReadyPreferredAdvertSwapsAndTheCycleKeepsItsSlot) {
    // Must come before Ready, which boots the run that reads it. The rate gives the two-slot cycle
    // asserted below.
    backend->SetRemoteConfig(Json{{"interstitial_rate", "50"}});
    Ready();
    ASSERT_EQ(mediator->Cycle()->Slots().size(), 2u);
    const AdType preferred = mediator->Cycle()->Peek();
    // Worked out from the cycle's head, so the test does not depend on which format comes first.
    // If Rewarded heads the cycle, the swap event names Rewarded and the finish event names
    // Interstitial.
    const AdType other = preferred == AdType::Rewarded ? AdType::Interstitial : AdType::Rewarded;
    const int position = mediator->Cycle()->Position();
    ads->SetReady(preferred == AdType::Rewarded ? AdFormat::Rewarded : AdFormat::Interstitial, false);

    ASSERT_TRUE(mediator->ShowAd());
    EXPECT_EQ(Last("ad_not_ready_swap"),
              (std::vector<std::string>{std::string("ad_type=") + ToString(preferred), "preferred_ad_wait_time=double"}));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, std::string(ToString(preferred)) + " was not ready but " + ToString(other) + " is"));
    fx.Frame();
    EXPECT_EQ(raised, std::vector<std::string>{"AdWatchComplete"});
    // The completion names the advert shown, not the slot the swap stepped back to.
    EXPECT_EQ(Last("ad_finish"), (std::vector<std::string>{std::string("ad_type=") + ToString(other), "ad_network_name=ScriptedNetwork"}));
    // A watched advert normally moves the cycle on; the swap's step back cancels that move, so the
    // position ends where it began.
    EXPECT_EQ(mediator->Cycle()->Position(), position);
    EXPECT_EQ(mediator->Cycle()->Peek(), preferred) << "the preferred slot is tried again next time";
}

TEST_F(AdMediatorTest, TheSdkStartsOnlyWhenNothingStandsAgainstIt) {
    struct Case {
        const char* name;
        std::function<void(AdMediatorTest&)> arrange; // after the boot, before the ids come
        const char* ids;                              // the server's ids: "r,i,b"
        bool agree;
        const char* line;                             // why it did not start (null: it starts)
    };
    const Case cases[] = {
        {"a test run", [](AdMediatorTest&) { TestScenarios::TestLoops::IsTestScenario = true; }, "r-1,i-1,NA", true,
         "not starting max; in a test scenario"},
        {"empty ids", [](AdMediatorTest&) {}, "r-1,,NA", true, "AdMediator:UpdateAdUnitIds: received empty ad units"},
        {"all NA", [](AdMediatorTest&) {}, "NA,NA,NA", true, "mediator not ready - empty or NA ad units"},
        {"terms not agreed", [](AdMediatorTest&) {}, "r-1,i-1,NA", false, "not starting max; user hasn't agreed to terms"},
        {"the policy forbids it", [](AdMediatorTest&) { TestAdPolicy::Instance()->allowInitialization = false; },
         "r-1,i-1,NA", true, nullptr},
        {"everything in place", [](AdMediatorTest&) {}, "r-1,i-1,NA", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the previous run, so that each case builds its own mediator and policy; the new
        // scripted SDK below starts with no attempts counted.
        fx.Shutdown();
        ads = std::make_shared<platform::ads::ScriptedAdMediation>();
        platform::ads::AdMediationSdk::Install(ads);
        std::string ids = c.ids;
        // Cuts out the i-th field between commas. For "r-1,,NA", part(1) starts at 4 and finds a
        // comma there, giving an empty id; part(2) starts at 5, finds no comma and takes the rest,
        // "NA".
        auto part = [&](int i) {
            size_t start = 0;
            for (int k = 0; k < i; ++k) start = ids.find(',', start) + 1;
            return ids.substr(start, ids.find(',', start) - start);
        };
        backend->SetReply(AdMediator::kGET_AD_UNIT_ID_LIST_FUNCTION_NAME,
                          Json{{"rewarded", part(0)}, {"interstitial", part(1)}, {"banner", part(2)}});
        backend->SetReply("termsAgreement", Json{{"ok", true}});
        BootReady();
        engine::PlayerPrefs::DeleteAll(); // each case starts as a fresh install: no stored ids, no terms
        // Made before the mediator, so that its start-up finds the policy, and before arrange,
        // which may change its settings.
        TestAdPolicy::Instance();
        c.arrange(*this);
        if (c.agree) AgreeToTerms();
        auto* started = AdMediator::Instance();
        fx.Frames(10);
        // This case has no log line to check, and a null line otherwise means that the SDK starts.
        // It is therefore picked out by its name, which must match the table's text exactly.
        const bool forbidden = std::string(c.name) == "the policy forbids it";
        const bool starts = !c.line && !forbidden;
        EXPECT_EQ(AdMediator::IsReady(), starts);
        EXPECT_EQ(ads->InitializationAttempts(), starts ? 1 : 0);
        // The answer is dropped: the call is made for what the mediator logs when asked. The line
        // is accepted at either level, since the table does not say which one it uses.
        if (c.line) {
            (void)started->IsAbleToShowAd(AdType::Rewarded);
            EXPECT_TRUE(fx.HasLine(engine::LogType::Log, c.line) || fx.HasLine(engine::LogType::Error, c.line)) << c.line;
        }
        // ShowAd runs in all cases, but a true result fails only where the SDK must not have
        // started.
        EXPECT_FALSE(started->ShowAd() && !starts);
        if (starts) {
            EXPECT_TRUE(ads->HasSdkKey(Data::GameConfig::MaxSDKKey()));
            EXPECT_FALSE(ads->IsAgeRestrictedUser());
            // The banner's NA id is left out of what the SDK is given.
            EXPECT_EQ(ads->InitializedWith(), (std::vector<std::string>{"r-1", "i-1"}));
            for (const auto& line : fx.Messages())
                EXPECT_EQ(line.find(Data::GameConfig::MaxSDKKey()), std::string::npos) << "the key is never logged";
        }
        // Put back so that the test run case does not stop the SDK in the cases after it.
        TestScenarios::TestLoops::IsTestScenario = false;
    }
}

TEST_F(AdMediatorTest, EachInitialisationAttemptHearsOnlyItsOwnEndAndTheControllersAreBuiltOnce) {
    ads->ScriptInitialization(platform::ads::ScriptedAdMediation::Initialization::Fails);
    BootReady();
    backend->SetReply("termsAgreement", Json{{"ok", true}});
    AgreeToTerms();
    auto* started = AdMediator::Instance();
    // The cycle exists once start-up has made it. Waiting for it means the ids given by hand below
    // arrive at a mediator that has started.
    ASSERT_TRUE(RunUntil([&] { return started->Cycle() != nullptr; }));
    EXPECT_EQ(ads->InitializationAttempts(), 0) << "no ids yet";
    // Terms are agreed, so the ids were the last thing missing and this call starts the first
    // attempt, which the script fails.
    started->OnAdUnitsReceived(std::make_shared<const AdUnitConfig>("r-1", "i-1", "NA"));
    fx.Frames(3);
    EXPECT_EQ(started->State(), AdMediator::MediatorState::Uninitialized);
    EXPECT_EQ(Count("max_initialization_failed"), 1);

    // A second attempt, held; the SDK then reports the first one's end late, and the second's.
    ads->ScriptInitialization(platform::ads::ScriptedAdMediation::Initialization::Held);
    // The ids and the terms still hold after the failure, so signing in is enough to start the
    // second attempt.
    started->OnUserSignedIn();
    EXPECT_EQ(started->State(), AdMediator::MediatorState::Initializing);
    started->OnUserSignedIn(); // nothing while one is in progress
    EXPECT_EQ(ads->InitializationAttempts(), 2);
    ASSERT_TRUE(ads->FinishInitialization(1, true));
    EXPECT_TRUE(AdMediator::IsReady());
    IAdController* rewarded = started->Controller(AdType::Rewarded);
    ASSERT_NE(rewarded, nullptr);
    Logging::AdMetricMonitor* monitor = started->MetricMonitor();
    ASSERT_NE(monitor, nullptr);
    // Raised past the scripted attempts, straight on the SDK's event. A subscription left over
    // would rebuild the controllers on the first and log a second failure on the second; the
    // unchanged pointers and the counts of 1 below rule out both.
    ads->OnSdkInitialized().Raise(platform::ads::SdkConfiguration{true}); // a stray end: heard by nobody
    ads->OnSdkInitialized().Raise(platform::ads::SdkConfiguration{false});
    EXPECT_EQ(started->Controller(AdType::Rewarded), rewarded);
    EXPECT_EQ(started->MetricMonitor(), monitor);
    // The monitor hears each journal once: the full-screen journals' failures, not the banner's.
    const int failuresBefore = monitor->ConsecutiveLoadFailures();
    platform::ads::ErrorInfo noFill;
    // Three failures are logged, one in each journal, and the monitor's count rises by 2. Had it
    // subscribed twice to the full-screen journals, the rise would be 4.
    for (auto type : {AdType::Rewarded, AdType::Interstitial, AdType::Banner})
        static_cast<Data::Model::AdMetrics&>(started->Controller(type)->Metrics()).LogLoadFailure(&noFill, 1);
    EXPECT_EQ(monitor->ConsecutiveLoadFailures(), failuresBefore + 2);
    EXPECT_TRUE(AdMediator::IsReady());
    int complete = 0;
    for (const auto& line : fx.Messages()) complete += line.find("initialization complete") != std::string::npos;
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(Count("max_initialization_failed"), 1);

    // A throwing SDK leaves the mediator usable and uninitialised.
    fx.Shutdown();
    ads = std::make_shared<platform::ads::ScriptedAdMediation>();
    platform::ads::AdMediationSdk::Install(ads);
    ads->ScriptInitialization(platform::ads::ScriptedAdMediation::Initialization::Throws);
    BootReady();
    AgreeToTerms();
    auto* again = AdMediator::Instance();
    // The SDK throws inside this call, so the mediator has to catch it; an exception that got out
    // would fail the test here. The state is checked at once, with no frame in between.
    again->OnAdUnitsReceived(std::make_shared<const AdUnitConfig>("r-1", "i-1", "NA"));
    EXPECT_EQ(again->State(), AdMediator::MediatorState::Uninitialized);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "InitMaxSDK: failed to initialize SDK"));
    EXPECT_FALSE(again->ShowAd());
}

TEST_F(AdMediatorTest, AFreePlayAndABlockedRewardedSlotShowNothing) {
    Ready([] { TestAdPolicy::Instance()->freePlays = 1; });
    auto* policy = TestAdPolicy::Instance();
    EXPECT_EQ(policy->told, 1);
    EXPECT_TRUE(mediator->IsNextPlayFree());
    EXPECT_FALSE(mediator->ShowAd());
    // The refused show used up the one free play, so the calls below go on to the advert checks.
    EXPECT_EQ(policy->freePlays, 0);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "skipping ad: User was allowed a free play"));
    EXPECT_TRUE(mediator->AdFinished()) << "nothing shown: the last completion stands";

    // The cycle's skip looks only at NA ids, so a blocked rewarded slot is not stepped over.
    policy->BlockAdType(AdType::Rewarded, true);
    // Guards the premise: blocking Rewarded proves nothing unless Rewarded heads the cycle. The
    // block then refuses the play outright, with no swap to the interstitial.
    ASSERT_EQ(mediator->Cycle()->Peek(), AdType::Rewarded);
    EXPECT_FALSE(mediator->ShowAd());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "Failed - ad 'Rewarded' not allowed"));
    EXPECT_EQ(ads->ShowCalls(), 0);
    policy->BlockAdType(AdType::Rewarded, false);
    // Unblocking alone makes the same call succeed, so the block was what stood in the way.
    EXPECT_TRUE(mediator->ShowAd());
}

TEST_F(AdMediatorTest, TheLiveBuildDecidesAndAnUncomparableOneShowsNothing) {
    struct Case {
        const char* live;
        bool shows;
        const char* line;
    };
    // The table keeps a bare pointer into this string, so it must outlive the cases.
    const std::string version = fx.options().version; // the running build's
    // Adverts run when the live build equals the running one or is newer, as with 99.0.0. A live
    // build older than the running one, 0.0.1, refuses them, and so does text that cannot be
    // compared.
    const Case cases[] = {
        {version.c_str(), true, nullptr},
        {"99.0.0", true, nullptr},
        {"0.0.1", false, "Failed - Reason: Latest live version"},
        {"not.a.version", false, "IsAbleToShowAd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.live);
        fx.Shutdown();
        ads = std::make_shared<platform::ads::ScriptedAdMediation>();
        platform::ads::AdMediationSdk::Install(ads);
        raised.clear();
        // Set between the shutdown and Ready, so that the new run boots with this live build.
        backend->SetRemoteConfig(Json{{"latest_live_build", c.live}});
        Ready();
        EXPECT_EQ(mediator->IsAbleToShowAd(AdType::Rewarded), c.shows);
        if (c.line) { EXPECT_TRUE(fx.HasLine(engine::LogType::Error, c.line) || fx.HasLine(engine::LogType::Exception, c.line)); }
        // Matters most for "not.a.version": the failed comparison must not escape through the
        // banner call.
        EXPECT_NO_THROW(mediator->ShowBanner());
        EXPECT_EQ(mediator->ShowAd(), c.shows);
        fx.Frame(); // the advert closes
    }
}

// --- the user data's focus refresh, which skips a return from an advert ---

using Data::testing::UserDataManagerTest;

TEST_F(UserDataManagerTest, FocusRefreshesFromTheSecondGainAndNotAfterAnAdvert) {
    auto* udm = SignedInWithConfig();
    // The advert mediator's start-up fetches the reward configuration once of its own.
    Integrations::Ad::AdMediator::Instance();
    // Waits for the mediator's own fetch to be made, so that it cannot be mistaken for a refresh.
    // It also keeps the subtraction in refreshes from going below zero, as the count is unsigned.
    ASSERT_TRUE(RunUntil([&] { return backend->CallsTo(kUrcFunc).size() == 1; }));
    fx.Frames(10);
    // Forgets the update from start-up, so the count of 1 awaited below can come only from the
    // refresh.
    events.clear();
    auto refreshes = [&] { return backend->CallsTo(kUrcFunc).size() - 1; };
    // The first gain of the run only arms the refresh.
    fx.Focus(false);
    fx.Focus(true);
    fx.Frames(10);
    EXPECT_EQ(refreshes(), 0u);

    fx.Focus(false);
    fx.Focus(true);
    ASSERT_TRUE(RunUntil([&] { return Count("UserRewardConfigUpdated(100)") == 1; }));
    EXPECT_EQ(refreshes(), 1u) << "a forced fetch";

    // Stands in for an advert just watched. The third gain then leaves the count at 1, and the ten
    // frames give a wrong fetch time to show up.
    Integrations::Ad::AdMediator::Instance()->SetWasWatchingAd(true);
    fx.Focus(false);
    fx.Focus(true);
    fx.Frames(10);
    EXPECT_EQ(refreshes(), 1u);
    // Cleared by hand rather than by waiting out the mediator's delay. The fourth gain refreshes
    // again and brings the count to 2, so the skipped gain did not disarm the refresh.
    Integrations::Ad::AdMediator::Instance()->SetWasWatchingAd(false);
    fx.Focus(false);
    fx.Focus(true);
    ASSERT_TRUE(RunUntil([&] { return refreshes() == 2u; }));
    (void)udm;
}

} // namespace
} // namespace VantorSDK::Scripts::Integrations::Ad
