/*
 * Checks when the app asks whether it runs on a physical device and what it does with the answer.
 * Each test first sets the answer or failure on the ads fake where it needs one, then boots,
 * agrees to the terms and steps frames by hand. Results are read back from the recorded analytics
 * events, log lines and crash records. The query count shows that the question waits for consent
 * and the connection, and is not repeated.
 */
#include "sdk/Scripts/FirebaseScripts/EmulatorChecker.h"

#include "sdk/Scripts/UI/TermsBackendTestFixture.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using engine::LogType;
using platform::backend::FirebaseAnalytics;
using platform::backend::FirebaseCrashlytics;

namespace {

class EmulatorCheckerTest : public FirebaseScripts::backendtest::TermsBackendTestFixture {
protected:
    static size_t Reports() {
        size_t n = 0;
        for (const auto& e : FirebaseAnalytics::Events())
            if (e.Name == "app_emulated") {
                EXPECT_TRUE(e.Parameters.empty());
                ++n;
            }
        return n;
    }
    // Frames until the backend connection is ready; the device is not asked before.
    void RunUntilReady(FirebaseScripts::FirebaseManager* manager) {
        // A failed ASSERT leaves only this helper, so the calling test still runs on after a
        // timeout.
        ASSERT_TRUE(RunUntil([&] {
            // Readiness is tested before the count, because the query may already have been made
            // in the frame that turns the connection ready.
            if (manager->isReady) return true;
            EXPECT_EQ(ads->PhysicalDeviceQueries(), 0) << "asked before the connection was ready";
            return false;
        }));
    }
};

TEST_F(EmulatorCheckerTest, AnEmulatorIsReportedOncePerRunOnceTheConnectionIsReady) {
    ads->SetPhysicalDevice(false);
    Boot();
    AgreeToTerms(); // tracking allowed from the start
    auto* manager = FirebaseScripts::FirebaseManager::Instance();
    ASSERT_TRUE(General::EmulatorChecker::IsCreated());
    RunUntilReady(manager);
    fx.Frame(); // the routine looks once per frame
    EXPECT_EQ(ads->PhysicalDeviceQueries(), 1);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "[WARNING]: User might be running this app using an emulator"));
    // Thirty more frames would expose a check that keeps running: both counts must stay at 1.
    fx.Frames(30);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(ads->PhysicalDeviceQueries(), 1);
}

TEST_F(EmulatorCheckerTest, TheReportWaitsForTheTermsAndThenForTheConnection) {
    ads->SetPhysicalDevice(false);
    auto* manager = BootReady();
    fx.Frames(10);
    EXPECT_EQ(ads->PhysicalDeviceQueries(), 0); // no consent, no question
    AgreeToTerms();
    // One frame is enough here, as the ten before it were held back only by the missing consent.
    fx.Frame();
    EXPECT_EQ(Reports(), 1u);
    EXPECT_TRUE(manager->isReady);
}

TEST_F(EmulatorCheckerTest, APhysicalDeviceIsNotReported) {
    Boot();
    AgreeToTerms();
    RunUntilReady(FirebaseScripts::FirebaseManager::Instance());
    fx.Frame();
    EXPECT_EQ(ads->PhysicalDeviceQueries(), 1);
    EXPECT_EQ(Reports(), 0u);
    // Verbose logging is off by default: the line is written muted.
    EXPECT_TRUE(fx.HasLine(LogType::Log, "[VERBOSE (muted)] User appears to be using a physical device"));
}

TEST_F(EmulatorCheckerTest, AFailingQueryIsLoggedAndReportedAsACrash) {
    ads->SetPhysicalDeviceFailure("device query broke");
    Boot();
    AgreeToTerms();
    RunUntilReady(FirebaseScripts::FirebaseManager::Instance());
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(LogType::Error, "CheckForEmulator: exception type AdMediationException: device query broke"));
    EXPECT_EQ(Reports(), 0u);
    // Other records may exist, so the search looks for an exception whose text is the bare
    // message, without the prefix seen in the log line.
    bool crashReported = false;
    for (const auto& record : FirebaseCrashlytics::Records())
        if (record.Kind == FirebaseCrashlytics::RecordKind::Exception && record.Text == "device query broke")
            crashReported = true;
    EXPECT_TRUE(crashReported);
    fx.Frames(10);
    EXPECT_EQ(ads->PhysicalDeviceQueries(), 1); // no retry
}

} // namespace
