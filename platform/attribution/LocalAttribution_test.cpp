#include "platform/attribution/LocalAttribution.h"

#include "engine/Console.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "runtime/Threading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace platform::attribution {
namespace {

// Confirmations as the callback saw them, from the SDK's worker.
struct Confirmations {
    std::mutex mutex;
    std::vector<std::string> tokens;
    bool offMainThread = true;

    AttributionConfig Config() {
        AttributionConfig config("apptoken0001", Environment::Sandbox);
        config.SetEventSuccessDelegate([this](const EventSuccess& success) {
            std::lock_guard lock(mutex);
            tokens.push_back(success.EventToken);
            offMainThread = offMainThread && !rt::IsMainThread();
        });
        return config;
    }
    std::vector<std::string> Seen() {
        std::lock_guard lock(mutex);
        return tokens;
    }
};

class LocalAttributionTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }

    std::filesystem::path QueueFile() const { return fx.DataPath() / LocalAttribution::kQueueFile; }
    std::string QueueText() const {
        std::ifstream in(QueueFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteQueue(const std::string& text) const {
        std::filesystem::create_directories(QueueFile().parent_path());
        std::ofstream(QueueFile()) << text;
    }

    LocalAttribution sdk;
    Confirmations seen;
};

// The confirmation comes once the drawn delay has passed on the engine clock, whatever the draw, and the
// queue file holds the event until then.
TEST_F(LocalAttributionTest, ConfirmsAfterTheDrawnDelayAndKeepsTheEventQueuedUntilThen) {
    for (int delay : {LocalAttribution::kMinConfirmationMs, 700, LocalAttribution::kMaxConfirmationMs}) {
        SCOPED_TRACE(delay);
        LocalAttribution fresh;
        Confirmations confirmations;
        fresh.SetConfirmationDelay([delay] { return delay; });
        fresh.Start(confirmations.Config());
        fresh.TrackEvent(AttributionEvent("evt" + std::to_string(delay)));
        EXPECT_EQ(QueueText(), "{\"pending\":[\"evt" + std::to_string(delay) + "\"]}\n");

        fx.Frame(delay / 1000.0 - 0.02);
        fx.Frame(0.001);
        EXPECT_TRUE(confirmations.Seen().empty());
        fx.Frame(0.04);
        fx.Frame(0.001); // the worker's answer is in before this frame starts
        EXPECT_EQ(confirmations.Seen(), std::vector<std::string>{"evt" + std::to_string(delay)});
        EXPECT_TRUE(confirmations.offMainThread);
        EXPECT_TRUE(fresh.Pending().empty());
        EXPECT_EQ(QueueText(), "{\"pending\":[]}\n");
    }
}

TEST_F(LocalAttributionTest, DrawsOutsideTheRangeAreClamped) {
    sdk.SetConfirmationDelay([] { return 5; });
    sdk.Start(seen.Config());
    sdk.TrackEvent(AttributionEvent("early"));
    fx.Frame(0.1);
    fx.Frame(0.001);
    EXPECT_TRUE(seen.Seen().empty());
    fx.Frame(0.1);
    fx.Frame(0.001);
    EXPECT_EQ(seen.Seen(), std::vector<std::string>{"early"});
}

// What an earlier run left unconfirmed is confirmed after the next start, in its order.
TEST_F(LocalAttributionTest, ConfirmsTheQueueAnEarlierRunLeftAfterTheStart) {
    WriteQueue(R"({"pending":["left1","left2"]})");
    sdk.Start(seen.Config());
    EXPECT_TRUE(fx.RunUntil([&] { return seen.Seen().size() == 2; }, 200));
    EXPECT_EQ(seen.Seen(), (std::vector<std::string>{"left1", "left2"}));
    EXPECT_EQ(QueueText(), "{\"pending\":[]}\n");
}

TEST_F(LocalAttributionTest, ADamagedQueueIsReportedAndStartsEmpty) {
    for (const char* text : {"not json", R"({"pending":"x"})", R"({"pending":[1]})", "[]"}) {
        SCOPED_TRACE(text);
        WriteQueue(text);
        fx.ClearLines();
        LocalAttribution fresh;
        fresh.Start(seen.Config());
        EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "is damaged and starts empty"));
        EXPECT_TRUE(fresh.Pending().empty());
    }
}

TEST_F(LocalAttributionTest, NothingIsTrackedBeforeTheStartOrWhileDisabled) {
    sdk.TrackEvent(AttributionEvent("before"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "not started, event before dropped"));
    sdk.Start(seen.Config());
    sdk.SetEnabled(false);
    sdk.TrackEvent(AttributionEvent("off"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "disabled, event off dropped"));
    EXPECT_TRUE(sdk.Pending().empty());
    EXPECT_FALSE(fx.RunUntil([&] { return !seen.Seen().empty(); }, 120));
}

// The confirmations with the SDK's worker and the frames overlapping, as on a device: the real clock runs
// frames while the worker confirms and rewrites the queue. Asserts only what holds whatever the
// interleaving; CI runs it repeated under ThreadSanitizer (its name holds "WorkerOverlap").
class LocalAttributionWorkerOverlapTest : public LocalAttributionTest {
protected:
    void SetUp() override {
        fx.options().clock = engine::ClockMode::Real;
        LocalAttributionTest::SetUp();
    }
};

TEST_F(LocalAttributionWorkerOverlapTest, EveryTrackedEventIsConfirmedOnceAndLeavesTheQueue) {
    sdk.SetConfirmationDelay([] { return LocalAttribution::kMinConfirmationMs; });
    sdk.Start(seen.Config());
    constexpr int kEvents = 16;
    for (int i = 0; i < kEvents; ++i) {
        sdk.TrackEvent(AttributionEvent("evt" + std::to_string(i)));
        if (i % 4 == 0) fx.Frame(); // later events are tracked while earlier ones are being confirmed
    }
    // Bounded only by a wall-clock time no confirmation comes near.
    ASSERT_TRUE(engine::testing::PumpFramesUntil(fx, [&] { return seen.Seen().size() >= kEvents; }, 120));
    auto confirmed = seen.Seen();
    std::sort(confirmed.begin(), confirmed.end());
    EXPECT_EQ(std::unique(confirmed.begin(), confirmed.end()), confirmed.end());
    EXPECT_EQ(confirmed.size(), size_t(kEvents));
    EXPECT_TRUE(seen.offMainThread);
    EXPECT_TRUE(sdk.Pending().empty());
    EXPECT_EQ(QueueText(), "{\"pending\":[]}\n");
}

} // namespace
} // namespace platform::attribution
