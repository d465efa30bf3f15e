// The streak points claim through the gateway against the development backend.
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"

#include "platform/backend/DevelopmentBackend.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindow.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButtonTemplate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace VantorSDK::Streak::Scripts::UI {
namespace {

using platform::backend::DevelopmentBackend;
using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::FirebaseScripts::FirebaseManager;
using VantorSDK::Scripts::Popups::AlertManager;
using VantorSDK::Scripts::Popups::RedeemVantorPointGiftWindow;

// Here the numbers come from the development backend's own rules and stored state instead of
// scripted replies, so a claim has to change what the next fetch returns.
class StreakPointClaimAgainstTheDevelopmentBackendTest
    : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The app is created after the base SetUp so that the one over the development backend is in
    // use when the test boots. With 10 points per level, two completed levels give 20.
    void SetUp() override {
        BackendTestFixture::SetUp();
        DevelopmentBackend::Options options;
        options.SigningKey = kSigningKey;
        options.Rules.PointsPerLevel = 10;
        platform::backend::FirebaseApp::Create(std::make_shared<DevelopmentBackend>(options));
    }
    // The configuration after a forced fetch.
    std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig> Fetch() {
        // Passing true asks for a fresh fetch. A fetch that does not settle is only recorded as a
        // failure, and the configuration held at that time is still returned, which may be null.
        auto fetch = UserDataManager::Instance()->GetUserRewardConfig(true);
        EXPECT_TRUE(Settle(fetch));
        return UserDataManager::Instance()->UserRewardConfig;
    }
};

// Earns points, collects them, then tries again at once. The steps build on each other, since each
// one starts from the backend state the previous one left.
TEST_F(StreakPointClaimAgainstTheDevelopmentBackendTest, PointsAreCollectedOnceAndTheNextCollectionIsAnIntervalAway) {
    Boot(false);
    auto* manager = FirebaseManager::Instance();
    UserDataManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return manager->isReady; }));
    ASSERT_NE(SignIn(manager, "streaker@example.com"), nullptr);
    for (int i = 0; i < 2; ++i) {
        auto level = manager->CallHttpsFunctionAsync("vantorsdk-levelComplete");
        ASSERT_TRUE(Settle(level));
        level.GetResult();
    }
    auto before = Fetch();
    ASSERT_TRUE(before && before->StreakConfig);
    // Two levels of 10 points each are counted twice over, as 20 vantor points and as 20 streak
    // points still to be collected.
    EXPECT_EQ(before->VantorPoints, 20);
    EXPECT_EQ(before->StreakConfig->Points, 20);
    EXPECT_TRUE(before->StreakConfig->CanRedeem());

    auto* claim = engine::Object::Instantiate(kStreakPointClaimButtonTemplate)->GetComponent<StreakPointClaimButton>();
    int claimed = 0;
    claim->onStreakPointsClaimed += rt::Delegate<>([&] { ++claimed; });
    claim->SetClaimable(before->StreakConfig->CanRedeem());
    ASSERT_TRUE(claim->ownButton->button->Click());
    ASSERT_TRUE(Settle(claim->PendingClaim()));
    EXPECT_EQ(claimed, 1);
    auto* window = engine::Object::FindObjectOfType<RedeemVantorPointGiftWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PreviousPoints(), 20);
    // The 20 collected streak points are added to the 20 vantor points.
    EXPECT_EQ(window->NewPoints(), 40);

    // The claim's own refresh brings the next configuration: the points moved, the next collection is
    // the interval away.
    ASSERT_TRUE(RunUntil([&] {
        // The pointer is read again on each pass because a refresh replaces the configuration. A
        // balance of 40 shows that the one fetched after the claim has arrived.
        auto config = UserDataManager::Instance()->UserRewardConfig;
        return config && config->VantorPoints == 40;
    }));
    auto after = UserDataManager::Instance()->UserRewardConfig;
    EXPECT_EQ(after->StreakConfig->Points, 0);
    EXPECT_EQ(after->StreakConfig->RedeemIntervalDays, 15);
    const auto wait = after->StreakConfig->NextRedeemableTimeUtc - std::chrono::system_clock::now();
    // The interval started at the claim, a little before now, so the wait is at most 15 days (360
    // hours). The five minutes allow for the time the test has taken since.
    EXPECT_GT(wait, std::chrono::hours(24 * 15) - std::chrono::minutes(5));
    EXPECT_LE(wait, std::chrono::hours(24 * 15));
    EXPECT_FALSE(after->StreakConfig->CanRedeem());

    // A second press asks again and is told it is too soon; nothing more is credited.
    fx.Frames(engine::testing::FramesFor(3.0) + 1);
    // SetClaimable has not been called again, so the button still looks claimable and the press
    // goes through to a request instead of jiggling the lock.
    ASSERT_TRUE(claim->ownButton->button->Click());
    ASSERT_TRUE(Settle(claim->PendingClaim()));
    EXPECT_EQ(claimed, 1);
    auto alert = AlertManager::Instance()->CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Message, StreakPointClaimButton::kTOO_SOON_ERROR);
    // Fetches again so that the balance checked is the backend's, not the copy held from before
    // the second press.
    EXPECT_EQ(Fetch()->VantorPoints, 40);
}

} // namespace
} // namespace VantorSDK::Streak::Scripts::UI
