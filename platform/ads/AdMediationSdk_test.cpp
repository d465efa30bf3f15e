/*
 * Exercises two advert SDKs, the local one that runs on timers and the scripted one that the test
 * steers, and the slot that switches between them. Heard writes an SDK's events as lines stamped
 * with the runtime clock, so a test compares whole sequences. What a load or show brings waits for
 * a frame, so tests act, then run a frame or call Advance. Controls such as EndAd,
 * FinishInitialization and RefreshBanner are heard within the call. The clock moves on only
 * through Advance, which is why the scripted SDK's lines are stamped 0.
 */
#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/ScriptedAdMediation.h"

#include "runtime/Threading.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using platform::ads::AdFormat;
using platform::ads::AdInfo;
using platform::ads::AdNetworkStandIn;
using platform::ads::ErrorInfo;
using platform::ads::LocalAdMediation;
using platform::ads::AdMediationException;
using platform::ads::AdMediationSdk;
using platform::ads::ScriptedAdMediation;

namespace {

class AdMediationSdkTest : public ::testing::Test {
protected:
    // The frame callbacks, the timers and the installed SDK outlive a test, so they are reset on
    // both sides of it. SetMainThread makes the test's thread the one that advert calls are meant
    // for.
    void SetUp() override {
        rt::SetMainThread();
        rt::ClearFrameCallbacks();
        rt::Timers().Reset();
        AdMediationSdk::ResetForTesting();
    }
    void TearDown() override {
        AdMediationSdk::ResetForTesting();
        rt::ClearFrameCallbacks();
        rt::Timers().Reset();
    }

    // The clock moves on a millisecond per frame, so each callback is heard at the time it fell due.
    static void Advance(int ms) {
        // A first frame before the clock moves delivers what is due now, so Advance(0) plays the
        // start of a show at the time of the call. Advance(499) runs 500 frames and ends 499 ms
        // later.
        rt::RunFrameCallbacks();
        for (int i = 0; i < ms; ++i) {
            rt::Timers().AdvanceBy(1);
            rt::RunFrameCallbacks();
        }
    }

    // Every callback of an SDK as "<time> <event> <format> <id>[ <detail>]", in order.
    struct Heard {
        std::vector<std::string> lines;
        // The handlers capture this, so a Heard has to stay where it was built and must not be
        // copied or moved.
        std::vector<rt::Subscription> subscriptions;
        void Add(const std::string& what, AdFormat format, const std::string& id, const std::string& detail = {}) {
            // An event without detail ends at the id, as in "0 displayed Rewarded r"; a fill adds
            // its network, as in "0 loaded Rewarded r NetA". The cast writes the time as a whole
            // number, so lines can be compared as text.
            lines.push_back(std::to_string(static_cast<long long>(rt::Timers().NowMs())) + " " + what + " " +
                            platform::ads::ToString(format) + " " + id + (detail.empty() ? "" : " " + detail));
        }
        explicit Heard(AdNetworkStandIn& sdk) {
            subscriptions.push_back(sdk.OnSdkInitialized().Subscribe(
                rt::Delegate<const platform::ads::SdkConfiguration&>([this](const platform::ads::SdkConfiguration& c) {
                    // Initialisation has no format or id, so its line is written here and not
                    // through Add.
                    lines.push_back(std::to_string(static_cast<long long>(rt::Timers().NowMs())) + " initialized " +
                                    (c.IsSuccessfullyInitialized ? "True" : "False"));
                })));
            for (auto format : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner}) {
                auto& events = sdk.Events(format);
                using InfoHandler = rt::Delegate<const std::string&, const AdInfo&>;
                subscriptions.push_back(events.OnAdLoaded.Subscribe(InfoHandler(
                    [this, format](const std::string& id, const AdInfo& info) { Add("loaded", format, id, info.NetworkName.value_or("<none>")); })));
                subscriptions.push_back(events.OnAdLoadFailed.Subscribe(rt::Delegate<const std::string&, const ErrorInfo&>(
                    [this, format](const std::string& id, const ErrorInfo& e) {
                        // The waterfall's networks and how each answered, when the error brings one.
                        std::string networks;
                        // Each response adds a space, its network, its state and, when it has an
                        // error, the network's code: one failed network gives "204
                        // LocalNetwork:FailedToLoad:204". Without a waterfall the line ends after
                        // the error's own code.
                        if (e.Waterfall)
                            for (const auto& r : e.Waterfall->NetworkResponses)
                                networks += " " + r.MediatedNetworkName + ":" + platform::ads::AdLoadStateName(r.AdLoadState) +
                                            (r.Error ? ":" + std::to_string(r.Error->MediatedNetworkErrorCode) : "");
                        Add("loadFailed", format, id, std::to_string(e.Code) + networks);
                    })));
                subscriptions.push_back(events.OnAdDisplayed.Subscribe(
                    InfoHandler([this, format](const std::string& id, const AdInfo&) { Add("displayed", format, id); })));
                subscriptions.push_back(events.OnAdHidden.Subscribe(
                    InfoHandler([this, format](const std::string& id, const AdInfo&) { Add("hidden", format, id); })));
                subscriptions.push_back(events.OnAdDisplayFailed.Subscribe(
                    rt::Delegate<const std::string&, const ErrorInfo&, const AdInfo&>(
                        [this, format](const std::string& id, const ErrorInfo&, const AdInfo&) { Add("displayFailed", format, id); })));
                subscriptions.push_back(events.OnAdReceivedReward.Subscribe(
                    rt::Delegate<const std::string&, const platform::ads::Reward&, const AdInfo&>(
                        [this, format](const std::string& id, const platform::ads::Reward&, const AdInfo&) { Add("reward", format, id); })));
            }
        }
    };
};

TEST_F(AdMediationSdkTest, TheLocalSdkShowsNoAdvertAndAnswersTheDevelopmentSetting) {
    EXPECT_TRUE(AdMediationSdk::IsPhysicalDevice());
    AdMediationSdk::SetPhysicalDevice(false);
    EXPECT_FALSE(AdMediationSdk::IsPhysicalDevice());

    // A test's SDK takes the calls while it is installed; the local one keeps its setting meanwhile.
    auto scripted = std::make_shared<ScriptedAdMediation>();
    AdMediationSdk::Install(scripted);
    // The scripted SDK answers true unless told otherwise, while the local one would answer false
    // here, so this shows that the call changed its target.
    EXPECT_TRUE(AdMediationSdk::IsPhysicalDevice());
    AdMediationSdk::Install(nullptr);
    EXPECT_FALSE(AdMediationSdk::IsPhysicalDevice());
}

TEST_F(AdMediationSdkTest, TheScriptedDeviceQueryAnswersFailsAndCounts) {
    auto scripted = std::make_shared<ScriptedAdMediation>();
    AdMediationSdk::Install(scripted);
    EXPECT_TRUE(AdMediationSdk::IsPhysicalDevice());
    scripted->SetPhysicalDevice(false);
    EXPECT_FALSE(AdMediationSdk::IsPhysicalDevice());

    scripted->SetPhysicalDeviceFailure("device query unavailable");
    try {
        (void)AdMediationSdk::IsPhysicalDevice();
        FAIL() << "answered";
    } catch (const AdMediationException& e) {
        EXPECT_EQ(e.Message(), "device query unavailable");
    }
    // A new answer replaces the failure.
    scripted->SetPhysicalDevice(true);
    EXPECT_TRUE(AdMediationSdk::IsPhysicalDevice());
    // Two answers, one throw and one more answer: the failing query counts as well.
    EXPECT_EQ(scripted->PhysicalDeviceQueries(), 4);
}

TEST_F(AdMediationSdkTest, TheScriptedEndingsPlayEachFullScreenFormatsShow) {
    using Ending = ScriptedAdMediation::Ending;
    struct Case {
        const char* name;
        Ending ending;
        std::vector<std::string> nextFrame; // what the frame after the show brings
        // How often the player has left after that one frame. The held case expects 0 here,
        // although ending it further down brings one leave.
        int leaves;
    };
    const Case cases[] = {
        {"not shown", Ending::NotShown, {}, 0},
        {"held", Ending::Held, {}, 0},
        {"watched", Ending::Watched, {"0 displayed Rewarded r", "0 reward Rewarded r", "0 hidden Rewarded r"}, 0},
        {"dismissed", Ending::Dismissed, {"0 displayed Rewarded r", "0 hidden Rewarded r"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new SDK for each case keeps endings and loads from carrying over, and lets ShowCalls
        // be checked against 1.
        ScriptedAdMediation ads;
        Heard heard(ads);
        int left = 0;
        ads.SetOnPlayerLeft([&] { ++left; });
        ads.ScriptEnding(c.ending);
        ads.QueueLoad(AdFormat::Rewarded, ScriptedAdMediation::LoadResult::Filled(std::nullopt));
        ads.LoadAd(AdFormat::Rewarded, "r");
        rt::RunFrameCallbacks();
        // Drops the line of the load, so that only what the show brings is compared.
        heard.lines.clear();
        // With NotShown even a filled advert is reported as not ready, and the case ends there
        // because there is nothing to show.
        EXPECT_EQ(ads.IsAdReady(AdFormat::Rewarded, "r"), c.ending != Ending::NotShown);
        if (c.ending == Ending::NotShown) continue;
        ads.ShowAd(AdFormat::Rewarded, "r", std::nullopt, std::nullopt);
        EXPECT_TRUE(ads.IsAdOnScreen());
        EXPECT_TRUE(heard.lines.empty()) << "never inside the show";
        rt::RunFrameCallbacks();
        EXPECT_EQ(heard.lines, c.nextFrame);
        EXPECT_EQ(left, c.leaves);
        if (c.ending == Ending::Held) {
            EXPECT_TRUE(ads.IsAdOnScreen());
            // Ending the held advert without a reward is heard within the call, with no frame in
            // between: displayed, then hidden. It also counts as a leave, just as the dismissed
            // case does.
            EXPECT_TRUE(ads.EndAd(false));
            EXPECT_EQ(heard.lines, (std::vector<std::string>{"0 displayed Rewarded r", "0 hidden Rewarded r"}));
            EXPECT_EQ(left, 1);
        }
        EXPECT_FALSE(ads.IsAdOnScreen());
        EXPECT_FALSE(ads.EndAd(true)) << "nothing held";
        EXPECT_EQ(ads.ShowCalls(), 1);
    }

    ScriptedAdMediation ads;
    ads.ScriptEnding(Ending::Throws);
    // The exception comes straight out of ShowAd, with no load and no frame before it.
    EXPECT_THROW(ads.ShowAd(AdFormat::Rewarded, "r", std::nullopt, std::nullopt), rt::InvalidOperationException);
    // What is still due when the SDK goes brings nothing.
    int endings = 0;
    {
        // This SDK is destroyed between ShowAd and the frame that would play its ending. Had it
        // lived, Dismissed would have raised endings to 1 in that frame, as in the table above.
        // The counter sits outside the block, so it can still be read afterwards.
        ScriptedAdMediation gone;
        gone.SetOnPlayerLeft([&] { ++endings; });
        gone.ScriptEnding(Ending::Dismissed);
        gone.QueueLoad(AdFormat::Rewarded, ScriptedAdMediation::LoadResult::Filled());
        gone.LoadAd(AdFormat::Rewarded, "r");
        rt::RunFrameCallbacks();
        gone.ShowAd(AdFormat::Rewarded, "r", std::nullopt, std::nullopt);
    }
    rt::RunFrameCallbacks();
    EXPECT_EQ(endings, 0);
}

TEST_F(AdMediationSdkTest, TheLocalSdkPlaysItsAdvertsOnTheRuntimesClock) {
    LocalAdMediation sdk;
    Heard heard(sdk);
    int left = 0;
    sdk.SetOnPlayerLeft([&] { ++left; });

    sdk.InitializeSdk({"r", "i"});
    // Stopping 1 ms short of 500 and then taking a single step pins the time from both sides.
    Advance(499);
    EXPECT_TRUE(heard.lines.empty());
    Advance(1);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"500 initialized True"});

    // A load fills within 1 to 3 s; the same seed gives the same times.
    heard.lines.clear();
    rt::Timers().Reset();
    sdk.LoadAd(AdFormat::Rewarded, "r");
    sdk.LoadAd(AdFormat::Interstitial, "i");
    // Nothing after 999 ms shows that neither load ends before 1000; 2001 ms more bring the clock
    // to 3000, the latest time a load may take.
    Advance(999);
    EXPECT_TRUE(heard.lines.empty());
    Advance(2001);
    ASSERT_EQ(heard.lines.size(), 2u);
    // stoll reads the leading time and stops at the space, so the differing formats and ids play
    // no part in this check.
    EXPECT_NE(std::stoll(heard.lines[0]), std::stoll(heard.lines[1])) << "each load draws its own time";
    // The second SDK gets the same loads in the same order, with the clock back at 0, so its log
    // has to match the first one line for line, drawn times included.
    LocalAdMediation twin;
    Heard twinHeard(twin);
    rt::Timers().Reset();
    twin.LoadAd(AdFormat::Rewarded, "r");
    twin.LoadAd(AdFormat::Interstitial, "i");
    Advance(3000);
    EXPECT_EQ(twinHeard.lines, heard.lines);
    EXPECT_TRUE(sdk.IsAdReady(AdFormat::Rewarded, "r"));
    EXPECT_TRUE(sdk.IsAdReady(AdFormat::Interstitial, "i"));

    // An interstitial closes after 5 s, a rewarded advert rewards and closes after 15 s.
    heard.lines.clear();
    rt::Timers().Reset();
    sdk.ShowAd(AdFormat::Interstitial, "i", std::nullopt, std::nullopt);
    // Showing uses up the loaded advert at once, before any frame has displayed it.
    EXPECT_FALSE(sdk.IsAdReady(AdFormat::Interstitial, "i"));
    Advance(0);
    Advance(4999);
    Advance(1);
    // This show starts at 5000, where the interstitial was hidden, so its 15000 ms end at 20000.
    sdk.ShowAd(AdFormat::Rewarded, "r", std::nullopt, std::string("custom"));
    Advance(0);
    Advance(15000);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"0 displayed Interstitial i", "5000 hidden Interstitial i",
                                                     "5000 displayed Rewarded r", "20000 reward Rewarded r",
                                                     "20000 hidden Rewarded r"}));
    // Shown with nothing loaded: a display failure.
    heard.lines.clear();
    // The only rewarded advert was used up by the show before this one, and no load has followed.
    sdk.ShowAd(AdFormat::Rewarded, "r", std::nullopt, std::nullopt);
    Advance(0);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"20000 displayFailed Rewarded r"});

    // A banner loads like an advert and reloads every 30 s until it is destroyed.
    heard.lines.clear();
    rt::Timers().Reset();
    sdk.CreateBanner("b", platform::ads::BannerPosition::BottomCenter);
    Advance(3000);
    ASSERT_EQ(heard.lines.size(), 1u);
    const long long first = std::stoll(heard.lines[0]);
    // The first load lands between 1000 and 3000, and the clock now runs from 3000 to 63000.
    // Reloads at first + 30000 and first + 60000 fit in, the second at 63000 at the latest, while
    // first + 90000 is at least 91000. That makes exactly three lines.
    Advance(60000);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{std::to_string(first) + " loaded Banner b LocalNetwork",
                                                     std::to_string(first + 30000) + " loaded Banner b LocalNetwork",
                                                     std::to_string(first + 60000) + " loaded Banner b LocalNetwork"}));
    sdk.DestroyBanner("b");
    // Three more reloads, at first + 90000, + 120000 and + 150000, would fall due by 153000 if the
    // banner still existed.
    Advance(90000);
    EXPECT_EQ(heard.lines.size(), 3u);

    // No fill: every load fails. Leave: the player leaves during the advert, which ends without a reward.
    heard.lines.clear();
    rt::Timers().Reset();
    sdk.SetMode(LocalAdMediation::Mode::NoFill);
    sdk.LoadAd(AdFormat::Rewarded, "r");
    Advance(3000);
    ASSERT_EQ(heard.lines.size(), 1u);
    // The time of the load is drawn, so only the text after it is searched for.
    EXPECT_NE(heard.lines[0].find("loadFailed Rewarded r 204 LocalNetwork:FailedToLoad:204"), std::string::npos) << heard.lines[0];
    sdk.SetMode(LocalAdMediation::Mode::Leave);
    sdk.LoadAd(AdFormat::Rewarded, "r");
    Advance(3000);
    heard.lines.clear();
    rt::Timers().Reset();
    sdk.ShowAd(AdFormat::Rewarded, "r", std::nullopt, std::nullopt);
    Advance(0);
    // The leave is reported in the frame that displays the advert, while hidden still waits for
    // the full 15 s. The earlier shows ran before the mode became Leave and raised no count, so
    // this one makes it 1.
    EXPECT_EQ(left, 1);
    Advance(15000);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"0 displayed Rewarded r", "15000 hidden Rewarded r"}));
}

TEST_F(AdMediationSdkTest, TheScriptedSdkEndsInitialisationLoadsAndShowsAsScripted) {
    using Init = ScriptedAdMediation::Initialization;
    using Load = ScriptedAdMediation::LoadResult;
    using Step = AdNetworkStandIn::ShowStep;

    // Initialisation: the next frame, thrown, or held per attempt so that an earlier one ends late.
    for (auto [how, expected] : {std::pair{Init::Succeeds, "True"}, std::pair{Init::Fails, "False"}}) {
        ScriptedAdMediation sdk;
        Heard heard(sdk);
        sdk.ScriptInitialization(how);
        sdk.InitializeSdk({"r"});
        EXPECT_TRUE(heard.lines.empty()) << "never inside the call";
        rt::RunFrameCallbacks();
        EXPECT_EQ(heard.lines, std::vector<std::string>{std::string("0 initialized ") + expected});
    }
    {
        ScriptedAdMediation sdk;
        Heard heard(sdk);
        // The thrown attempt still takes number 0, so the two held ones after it are 1 and 2, and
        // three attempts are counted.
        sdk.ScriptInitialization(Init::Throws);
        EXPECT_THROW(sdk.InitializeSdk({"r"}), AdMediationException);
        sdk.ScriptInitialization(Init::Held);
        sdk.InitializeSdk({"r"});
        sdk.InitializeSdk({"r", "i"});
        rt::RunFrameCallbacks();
        EXPECT_TRUE(heard.lines.empty());
        EXPECT_EQ(sdk.InitializationAttempts(), 3);
        EXPECT_FALSE(sdk.FinishInitialization(0, true)) << "the thrown attempt is not held";
        EXPECT_TRUE(sdk.FinishInitialization(2, true));
        EXPECT_TRUE(sdk.FinishInitialization(1, false)); // the earlier attempt ends after the later one
        // Attempt 1 has already ended, so a second ending is refused and adds no line to the two
        // heard.
        EXPECT_FALSE(sdk.FinishInitialization(1, true));
        EXPECT_EQ(heard.lines, (std::vector<std::string>{"0 initialized True", "0 initialized False"}));
        // These are the ids of the latest call, although the attempt before it was the last to
        // end.
        EXPECT_EQ(sdk.InitializedWith(), (std::vector<std::string>{"r", "i"}));
    }

    // Loads take the queued results of their format in order; with none queued they wait for the test.
    ScriptedAdMediation sdk;
    Heard heard(sdk);
    sdk.QueueLoad(AdFormat::Rewarded, Load::Filled("NetA"));
    sdk.QueueLoad(AdFormat::Rewarded, Load::NotFilled());
    sdk.QueueLoad(AdFormat::Rewarded, Load::NeverAnswered());
    // Four loads meet three queued results. The first fills from NetA, the second fails with 204,
    // the third gets no answer, and the fourth finds the queue empty and waits. PendingLoads is
    // therefore 1: the load that is never answered is not counted.
    for (int i = 0; i < 4; ++i) sdk.LoadAd(AdFormat::Rewarded, "r");
    EXPECT_TRUE(heard.lines.empty());
    rt::RunFrameCallbacks();
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"0 loaded Rewarded r NetA", "0 loadFailed Rewarded r 204"}));
    EXPECT_FALSE(sdk.IsAdReady(AdFormat::Rewarded, "r")) << "the failure came last";
    EXPECT_EQ(sdk.PendingLoads(AdFormat::Rewarded), 1u);
    // Ends the one waiting load; the call after it finds none and returns false.
    EXPECT_TRUE(sdk.FinishLoad(AdFormat::Rewarded, Load::Filled(std::nullopt)));
    EXPECT_FALSE(sdk.FinishLoad(AdFormat::Rewarded, Load::Filled()));
    EXPECT_TRUE(sdk.IsAdReady(AdFormat::Rewarded, "r"));
    // A forced readiness covers the real state without changing it: nullopt lifts it, and the
    // advert filled above is ready again.
    sdk.SetReady(AdFormat::Rewarded, false);
    EXPECT_FALSE(sdk.IsAdReady(AdFormat::Rewarded, "r"));
    sdk.SetReady(AdFormat::Rewarded, std::nullopt);
    EXPECT_TRUE(sdk.IsAdReady(AdFormat::Rewarded, "r"));

    // Shows: the default script, a scripted one, and one held until released.
    struct ShowCase {
        const char* name;
        AdFormat format;
        std::optional<ScriptedAdMediation::ShowScript> script;
        std::vector<std::string> heard;
    };
    const ShowCase shows[] = {
        {"rewarded default", AdFormat::Rewarded, std::nullopt,
         {"0 displayed Rewarded r", "0 reward Rewarded r", "0 hidden Rewarded r"}},
        {"interstitial default", AdFormat::Interstitial, std::nullopt, {"0 displayed Interstitial i", "0 hidden Interstitial i"}},
        {"display failed", AdFormat::Interstitial, ScriptedAdMediation::ShowScript{{Step::DisplayFailed}, false},
         {"0 displayFailed Interstitial i"}},
        {"held", AdFormat::Rewarded, ScriptedAdMediation::ShowScript{{Step::Displayed, Step::PlayerLeaves, Step::Hidden}, true},
         {"0 displayed Rewarded r", "0 hidden Rewarded r"}},
    };
    int left = 0;
    sdk.SetOnPlayerLeft([&] { ++left; });
    for (const auto& c : shows) {
        SCOPED_TRACE(c.name);
        const std::string id = c.format == AdFormat::Rewarded ? "r" : "i";
        // Cases without a script rely on the format's default show, and in the table each default
        // comes before the scripted case of its format, so no earlier script can affect it.
        if (c.script) sdk.ScriptShow(c.format, *c.script);
        sdk.QueueLoad(c.format, Load::Filled());
        sdk.LoadAd(c.format, id);
        rt::RunFrameCallbacks();
        heard.lines.clear();
        sdk.ShowAd(c.format, id, std::nullopt, std::nullopt);
        rt::RunFrameCallbacks();
        if (c.script && c.script->held) {
            // The frame has run and brought nothing. ReleaseShow then plays all three steps within
            // the call; PlayerLeaves raises left and writes no line, so three steps give two
            // lines. No other case has that step, which makes the count 1.
            EXPECT_TRUE(heard.lines.empty());
            EXPECT_TRUE(sdk.IsShowHeld());
            EXPECT_TRUE(sdk.ReleaseShow());
            EXPECT_EQ(left, 1);
        }
        // Nothing remains to be released: the shows that were not held played in the frame, and
        // the held one was released just above.
        EXPECT_FALSE(sdk.ReleaseShow());
        EXPECT_EQ(heard.lines, c.heard);
    }

    // The banner is answered when the test says; a second one replaces the first.
    heard.lines.clear();
    // No banner has been created yet, so the refresh is refused and adds no line.
    EXPECT_FALSE(sdk.RefreshBanner("b", Load::Filled()));
    sdk.CreateBanner("b", platform::ads::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor("b", {1, 1, 1, 0});
    sdk.ShowBanner("b");
    // Each refresh is heard within the call, so the lines can be checked without running a frame.
    EXPECT_TRUE(sdk.RefreshBanner("b", Load::Filled("NetB")));
    EXPECT_TRUE(sdk.RefreshBanner("b", Load::NotFilled(-1, "offline")));
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"0 loaded Banner b NetB", "0 loadFailed Banner b -1"}));
    ASSERT_TRUE(sdk.Banner("b"));
    EXPECT_TRUE(sdk.Banner("b")->shown);
    EXPECT_EQ(sdk.Banner("b")->background, (platform::ads::Color{1, 1, 1, 0}));
    sdk.CreateBanner("b2", platform::ads::BannerPosition::BottomCenter);
    EXPECT_FALSE(sdk.Banner("b"));
    sdk.DestroyBanner("b2");
    EXPECT_FALSE(sdk.Banner("b2"));

    // Settings, the data-processing options (which may fail) and the call record; the key is never written.
    sdk.SetSdkKey("secret-key");
    sdk.SetIsAgeRestrictedUser(false);
    sdk.SetUserId("uid-1");
    sdk.SetDataProcessingOptions({"LDU"}, std::nullopt, std::nullopt);
    sdk.SetDataProcessingFailure("no native settings class");
    // The throwing call is still recorded, as the last entry compared below, and settings can
    // still be read after it.
    EXPECT_THROW(sdk.SetDataProcessingOptions({"LDU"}, 1, 1000), AdMediationException);
    EXPECT_TRUE(sdk.HasSdkKey("secret-key"));
    EXPECT_EQ(sdk.UserId(), "uid-1");
    ASSERT_TRUE(sdk.DataProcessingSettings());
    EXPECT_EQ(sdk.DataProcessingSettings()->options, std::vector<std::string>{"LDU"});
    const auto& calls = sdk.Calls();
    // Only the last five entries are compared. SetDataProcessingFailure was called between the
    // last two but is a test control and leaves no entry.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 5, calls.end()),
              (std::vector<std::string>{"SetSdkKey(…)", "SetIsAgeRestrictedUser(False)", "SetUserId(uid-1)",
                                        "SetDataProcessingOptions(LDU)", "SetDataProcessingOptions(LDU,1,1000)"}));
    // The comparison above covers only the end of the record, so the whole of it is searched for
    // the key here.
    for (const auto& call : calls) EXPECT_EQ(call.find("secret-key"), std::string::npos) << call;
}

} // namespace
