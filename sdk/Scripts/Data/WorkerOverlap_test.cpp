// The SDK's hand-overs from other threads with workers and frames overlapping, as on a device: the
// backend's replies (answered on pool workers) and the push service's callbacks (raised on a worker) while
// the real clock runs frames beside them. Each test asserts only what holds whatever the interleaving; CI
// runs these repeated under ThreadSanitizer (their names hold "WorkerOverlap").
#include "engine/PlayerPrefs.h"
#include "platform/backend/FirebaseMessage.h"
#include "platform/backend/FirebaseMessaging.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using VantorSDK::Scripts::FirebaseScripts::FirebaseManager;

class BackendWorkerOverlapTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        fx.options().clock = engine::ClockMode::Real;
    }

    // What the log says, line by line, that many times.
    size_t Lines(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : fx.Messages())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
};

// Calls one function and gives the points of its reply; counts a resumption off the main thread.
rt::Task<int> PointsOf(FirebaseManager* manager, std::atomic<int>* offMain) {
    auto call = manager->CallHttpsFunctionAsync("vantorsdk-userRewardConfig");
    auto reply = co_await call;
    if (!rt::IsMainThread()) ++*offMain;
    co_return reply.Data().at("vantorPoints").get<int>();
}

} // namespace

TEST_F(BackendWorkerOverlapTest, BackendRepliesArrivingBesideTheFramesResumeEachCallerOnceOnTheMainThread) {
    backend->SetReply("vantorsdk-userRewardConfig", VantorSDK::Scripts::Data::testing::UrcReply(1200));
    auto* manager = BootReady();
    constexpr int kCalls = 12;
    std::atomic<int> offMain{0};
    std::vector<rt::Task<int>> calls;
    for (int i = 0; i < kCalls; ++i) {
        calls.push_back(PointsOf(manager, &offMain));
        if (i % 3 == 0) fx.Frame(); // later calls start while earlier replies are on their way
    }
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& call : calls)
            if (!call.IsCompleted()) return false;
        return true;
    }));
    for (const auto& call : calls) {
        ASSERT_TRUE(call.IsCompletedSuccessfully());
        EXPECT_EQ(call.Result(), 1200);
    }
    EXPECT_EQ(offMain.load(), 0);
}

TEST_F(BackendWorkerOverlapTest, PushCallbacksRaisedOnWorkersBesideTheFramesAreEachLoggedOnce) {
    // The device registers for push once the player has agreed to the terms.
    fx.Create();
    engine::PlayerPrefs::SetString("termsAgreementTimestamp", "1700000000000");
    engine::PlayerPrefs::SetString("termsAgreementVersion", VantorSDK::Scripts::General::TermsAgreement::TermsAgreementVersion);
    BootReady();
    auto messaging = platform::backend::FirebaseMessaging::DefaultInstance();
    ASSERT_TRUE(messaging);
    constexpr int kMessages = 10;
    for (int i = 0; i < kMessages; ++i) {
        auto message = std::make_shared<platform::backend::FirebaseMessage>();
        message->From = "sender " + std::to_string(i);
        message->Data = {{"n", std::to_string(i)}};
        messaging->DeliverMessage(message);
        if (i % 2 == 0) fx.Frame();
    }
    messaging->RefreshToken();
    ASSERT_TRUE(RunUntil([&] {
        return Lines("Received a new message from: ") == kMessages && Lines("Received a registration token") >= 1;
    }));
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(Lines("Received a new message from: sender " + std::to_string(i)), 1u) << i;
    EXPECT_FALSE(FirebaseManager::firebaseiid->empty());
}
