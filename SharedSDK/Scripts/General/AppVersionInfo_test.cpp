#include "SharedSDK/Scripts/General/AppVersionInfo.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"

#include <gtest/gtest.h>

#include <thread>

using SharedSDK::Scripts::General::AppVersionInfo;

namespace {

std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const rt::Exception& e) {
        return e.Message();
    }
    return "nothing raised";
}

TEST(AppVersionInfoTest, VersionsComeFromTheTextResources) {
    engine::testing::EngineFixture fx;
    fx.options().version = "1.0.7";
    fx.WriteResource("SharedSDK_version.json", R"({"SDKversion": "3.1.0", "buildNumber": 412})");
    fx.WriteResource("VantorSDK_version.json", R"({"SDKversion": "5.2.0", "buildNumber": 9})");
    fx.Boot();
    EXPECT_EQ(AppVersionInfo::AppVersion(), "1.0.7");
    EXPECT_EQ(AppVersionInfo::BuildNumber(), 412);
    EXPECT_EQ(AppVersionInfo::SharedSdkVersion(), "3.1.0");
    EXPECT_EQ(AppVersionInfo::VantorSdkVersion(), "5.2.0");
    EXPECT_EQ(AppVersionInfo::FullVersion(), "1.0.7 (412)");

    // Loaded once: a later change of the resource is not seen in this run.
    fx.WriteResource("SharedSDK_version.json", R"({"SDKversion": "3.1.1", "buildNumber": 413})");
    EXPECT_EQ(AppVersionInfo::BuildNumber(), 412);
}

TEST(AppVersionInfoTest, MissingRecordsFailEveryTimeAndIndependently) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(MessageOf([] { AppVersionInfo::BuildNumber(); }), "Shared SDK is not present");
        EXPECT_EQ(MessageOf([] { AppVersionInfo::FullVersion(); }), "Shared SDK is not present");
        EXPECT_EQ(MessageOf([] { AppVersionInfo::VantorSdkVersion(); }), "Vantor SDK is not present");
    }
    // The outcome is kept: the resource appearing later changes nothing in this run.
    fx.WriteResource("SharedSDK_version.json", R"({"SDKversion": "1.0.0", "buildNumber": 1})");
    EXPECT_EQ(MessageOf([] { AppVersionInfo::SharedSdkVersion(); }), "Shared SDK is not present");

    // Only the shared record present: the build number works, the rewards SDK still fails.
    fx.Restart();
    EXPECT_EQ(AppVersionInfo::BuildNumber(), 1);
    EXPECT_EQ(MessageOf([] { AppVersionInfo::VantorSdkVersion(); }), "Vantor SDK is not present");
}

TEST(AppVersionInfoTest, AFirstReadOffTheMainThreadIsServedByTheMainThread) {
    engine::testing::EngineFixture fx;
    fx.WriteResource("SharedSDK_version.json", R"({"SDKversion": "3.1.0", "buildNumber": 77})");
    fx.Boot();
    auto read = rt::Run([] { return AppVersionInfo::BuildNumber(); });
    // Each frame starts once the reader has either finished or is waiting for the main thread.
    ASSERT_TRUE(fx.RunUntil([&] { return read.IsCompleted(); }, 3));
    EXPECT_EQ(read.GetResult(), 77);
}

} // namespace
