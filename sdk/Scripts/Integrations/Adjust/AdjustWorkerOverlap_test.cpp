// The attribution SDK's answers with its worker and the frames overlapping, as on a device: the real
// clock runs frames while the SDK's worker reports successes and failures. Asserts only what holds
// whatever the interleaving; CI runs it repeated under ThreadSanitizer (its name holds "WorkerOverlap").
#include "sdk/Scripts/Integrations/Adjust/AdjustTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace VantorSDK::Scripts::Integrations::Adjust {
namespace {

using platform::attribution::AttributionEvent;
using platform::attribution::ScriptedAttribution;

class AdjustWorkerOverlapTest : public testing::AdjustTestFixture {
protected:
    void SetUp() override {
        AdjustTestFixture::SetUp();
        fx.options().clock = engine::ClockMode::Real;
    }
};

TEST_F(AdjustWorkerOverlapTest, AnswersFromTheSdksWorkerAreRaisedOnceEachOnTheMainThread) {
    Boot();
    AgreeToTerms();
    PlaceHandler();
    std::map<std::string, int> raised;
    int offMain = 0;
    AdjustHandler::OnEventSuccess->Add(rt::Delegate<AdjustHandler::EventSuccess>([&](AdjustHandler::EventSuccess s) {
        ++raised[s.EventToken];
        if (!rt::IsMainThread()) ++offMain;
    }));
    AdjustHandler::OnEventFailure->Add(rt::Delegate<AdjustHandler::EventFailure>([&](AdjustHandler::EventFailure f) {
        ++raised[f.EventToken];
        if (!rt::IsMainThread()) ++offMain;
    }));
    constexpr int kEvents = 24;
    for (int i = 0; i < kEvents; ++i) {
        sdk->SetAnswer(i % 2 ? ScriptedAttribution::Answer::Success : ScriptedAttribution::Answer::FailureWithRetry);
        AdjustHandler::TrackEvent(AttributionEvent("tok" + std::to_string(i)));
        if (i % 4 == 0) fx.Frame(); // later events are tracked while earlier answers are on their way
    }
    ASSERT_TRUE(RunUntil([&] { return raised.size() == kEvents; }));
    fx.Frame();
    for (const auto& [token, times] : raised) EXPECT_EQ(times, 1) << token;
    EXPECT_EQ(offMain, 0);
}

} // namespace
} // namespace VantorSDK::Scripts::Integrations::Adjust
