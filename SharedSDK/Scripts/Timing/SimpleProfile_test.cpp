/*
 * Checks the logged lines rather than the profile's state, since the log is the only output. The
 * helper tells no line, one line and several lines apart, so a single comparison covers both the
 * time and the line count.
 */
#include "SharedSDK/Scripts/Timing/SimpleProfile.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using SharedSDK::Scripts::Timing::SimpleProfile;

namespace {
class SimpleProfileTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }

    // The milliseconds of the one "<name>: <ms> ms" line, -1 without one.
    long long LoggedMilliseconds(const std::string& name) const {
        long long found = -1;
        int count = 0;
        for (const auto& message : fx.Messages(engine::LogType::Log)) {
            if (!rt::StartsWith(message, name + ": ") || !rt::EndsWith(message, " ms")) continue;
            ++count;
            // For "Load: 12 ms" the number begins at index 6, after the name and ": "; parsing
            // stops at the space.
            found = std::stoll(message.substr(name.size() + 2));
        }
        // Several matching lines give -2, which fails every check below.
        return count == 1 ? found : (count == 0 ? -1 : -2);
    }
};
} // namespace

TEST_F(SimpleProfileTest, LogsTheElapsedTimeOnceUnderTheDefaultName) {
    auto profile = SimpleProfile::Create();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    profile.Dispose();
    long long ms = LoggedMilliseconds("SimpleProfile");
    EXPECT_GE(ms, 50);
    EXPECT_LT(ms, 60000); // only a sanity bound: a loaded machine may sleep far longer than asked
    profile.Dispose();
    profile.Stop();
    EXPECT_EQ(LoggedMilliseconds("SimpleProfile"), ms) << "a second dispose logs nothing";
}

TEST_F(SimpleProfileTest, WithoutStartNowItLogsZero) {
    auto profile = SimpleProfile::Create("Load", false);
    // The wait would show up as at least 5 ms if the stopwatch were running.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    profile.Stop();
    EXPECT_EQ(LoggedMilliseconds("Load"), 0);
}

TEST_F(SimpleProfileTest, AScopeLogsWhenItEnds) {
    {
        auto scope = SimpleProfile::Create("StreakWindow.CreateInterface");
        // Both objects end with this block, but the moved-from one is no longer running and stays
        // silent.
        auto moved = std::move(scope);
    }
    EXPECT_GE(LoggedMilliseconds("StreakWindow.CreateInterface"), 0) << "exactly one line, from the moved-to scope";
}
