/*
 * Follows one text queued on a worker thread through the pump: it shows on the console at once,
 * stays pending until the connection is ready, and is then sent by the next frame.
 */
#include "sdk/Scripts/General/QueuedLogMessages.h"

#include "sdk/Scripts/Logging/ULogTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace VantorSDK::Scripts::Logging;
using engine::LogType;

namespace {

// The connection's start makes the pump, as the start-up's linked singleton does.
class QueuedLogMessagesTest : public VantorSDK::Scripts::Logging::testing::ULogTest {
protected:
    void OnBackendStart() override { ULog::QueuedLogMessages::Instance(); }
};

} // namespace

TEST_F(QueuedLogMessagesTest, QueuedFormsShowAtOnceAndReachAnalyticsThroughThePump) {
    // The join ends the worker before the checks, so the pending count is settled when it is read.
    std::thread([] { ULog::LogErrorThreadSafeQueued("from worker"); }).join();
    EXPECT_TRUE(fx.HasLine(LogType::Error, "ERROR: from worker"));
    EXPECT_EQ(ULog::QueuedLogMessages::PendingCount(), 1u);
    ULog::Log("creates the connection and its pump");
    ASSERT_TRUE(ULog::QueuedLogMessages::IsCreated());
    fx.Frame();
    EXPECT_EQ(ULog::QueuedLogMessages::PendingCount(), 1u); // not ready yet: kept
    MakeReady();
    // Drops the earlier lines, so the match below must stem from the frame that follows.
    fx.ClearLines();
    fx.Frame();
    EXPECT_EQ(ULog::QueuedLogMessages::PendingCount(), 0u);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "[ERROR]: from worker"));
    EXPECT_EQ(Sent(), std::vector<std::string>{"[ERROR]: from worker"});
}

