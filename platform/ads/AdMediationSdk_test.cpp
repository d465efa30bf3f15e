#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/ScriptedAdMediation.h"

#include "runtime/Threading.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using platform::ads::AdEnding;
using platform::ads::AdMediationException;
using platform::ads::AdMediationSdk;
using platform::ads::ScriptedAdMediation;

namespace {

class AdMediationSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::SetMainThread();
        rt::ClearFrameCallbacks();
        AdMediationSdk::ResetForTesting();
    }
    void TearDown() override {
        AdMediationSdk::ResetForTesting();
        rt::ClearFrameCallbacks();
    }
};

TEST_F(AdMediationSdkTest, TheLocalSdkShowsNoAdvertAndAnswersTheDevelopmentSetting) {
    EXPECT_TRUE(AdMediationSdk::IsPhysicalDevice());
    AdMediationSdk::SetPhysicalDevice(false);
    EXPECT_FALSE(AdMediationSdk::IsPhysicalDevice());
    bool ended = false;
    EXPECT_FALSE(AdMediationSdk::Current()->ShowRewardedAd([&](AdEnding) { ended = true; }));
    rt::RunFrameCallbacks();
    EXPECT_FALSE(ended);

    // A test's SDK takes the calls while it is installed; the local one keeps its setting meanwhile.
    auto scripted = std::make_shared<ScriptedAdMediation>();
    AdMediationSdk::Install(scripted);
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
    EXPECT_EQ(scripted->PhysicalDeviceQueries(), 4);
}

TEST_F(AdMediationSdkTest, ScriptedAdvertsEndAsScripted) {
    using Ending = ScriptedAdMediation::Ending;
    struct Case {
        const char* name;
        Ending ending;
        bool shown;
        std::optional<AdEnding> nextFrame; // what the frame after the show brings
    };
    for (const Case& c : {Case{"not shown", Ending::NotShown, false, std::nullopt},
                          Case{"held", Ending::Held, true, std::nullopt},
                          Case{"watched", Ending::Watched, true, AdEnding::Watched},
                          Case{"dismissed", Ending::Dismissed, true, AdEnding::Dismissed}}) {
        SCOPED_TRACE(c.name);
        ScriptedAdMediation ads;
        ads.ScriptEnding(c.ending);
        std::vector<AdEnding> endings;
        EXPECT_EQ(ads.ShowRewardedAd([&](AdEnding ending) { endings.push_back(ending); }), c.shown);
        EXPECT_EQ(ads.IsAdOnScreen(), c.shown);
        EXPECT_FALSE(ads.ShowRewardedAd([&](AdEnding ending) { endings.push_back(ending); })) << "one at a time";
        EXPECT_TRUE(endings.empty()) << "never inside the show";
        rt::RunFrameCallbacks();
        EXPECT_EQ(endings, c.nextFrame ? std::vector<AdEnding>{*c.nextFrame} : std::vector<AdEnding>{});
        if (c.ending == Ending::Held) {
            EXPECT_TRUE(ads.EndAd(false));
            EXPECT_EQ(endings, std::vector<AdEnding>{AdEnding::Dismissed});
        }
        EXPECT_FALSE(ads.EndAd(true)) << "nothing on screen";
        EXPECT_EQ(ads.ShowCalls(), 2);
    }

    ScriptedAdMediation ads;
    ads.ScriptEnding(Ending::Throws);
    EXPECT_THROW((void)ads.ShowRewardedAd([](AdEnding) {}), rt::InvalidOperationException);

    // An abandoned advert brings no ending, and one whose SDK is gone before its frame brings none either.
    int endings = 0;
    ads.ScriptEnding(Ending::Held);
    ASSERT_TRUE(ads.ShowRewardedAd([&](AdEnding) { ++endings; }));
    ads.AbandonAd();
    EXPECT_FALSE(ads.IsAdOnScreen());
    EXPECT_FALSE(ads.EndAd(true));
    {
        ScriptedAdMediation gone;
        gone.ScriptEnding(Ending::Watched);
        ASSERT_TRUE(gone.ShowRewardedAd([&](AdEnding) { ++endings; }));
    }
    rt::RunFrameCallbacks();
    EXPECT_EQ(endings, 0);
}

} // namespace
