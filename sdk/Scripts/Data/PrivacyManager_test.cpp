/*
 * Drives the consent gate through a booted engine and the real terms service, from two starting
 * points: an agreement stored in the preferences, or none. Recorder actions append their names to
 * ran, so each expectation checks which actions ran as well as their order. StartTermsAgreement
 * stands for the player's acceptance and empties both queues before it returns, which is why the
 * tests check right after it without running frames.
 */
#include "sdk/Scripts/Data/PrivacyManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using VantorSDK::Scripts::Data::PrivacyManager;
using VantorSDK::Scripts::General::TermsAgreement;
using engine::LogType;

namespace {

class PrivacyManagerTest : public engine::testing::EngineTest {
protected:
    // An action that records its name when it runs.
    PrivacyManager::Action Recorder(std::string name) {
        // The action captures the fixture, so it may only run while its test is alive.
        return PrivacyManager::Action([this, name] { ran.push_back(name); }, name);
    }
    // The preferences are written between Create and Boot, so the start-up code already finds the
    // agreement when it asks.
    void BootWithEarlierAgreement() {
        fx.Create();
        engine::PlayerPrefs::SetString("termsAgreementTimestamp", "1718000000000");
        engine::PlayerPrefs::SetString("termsAgreementVersion", TermsAgreement::TermsAgreementVersion);
        fx.Boot();
    }
    std::vector<std::string> ran;
};

} // namespace

TEST_F(PrivacyManagerTest, TermsAgreedInAnEarlierRunAllowTrackingAtStartAndActionsRunAtOnce) {
    BootWithEarlierAgreement();
    EXPECT_TRUE(PrivacyManager::AreTermsAgreed());
    EXPECT_TRUE(PrivacyManager::IsTrackingAllowed());
    EXPECT_TRUE(PrivacyManager::TermsStatusObservers().empty());

    // Nothing is dispatched after this point: both actions run inside the registration itself,
    // because start-up has already found the agreement.
    PrivacyManager::WhenTermsAgreed += Recorder("terms");
    PrivacyManager::WhenTrackingAllowed += Recorder("tracking");
    EXPECT_EQ(ran, (std::vector<std::string>{"terms", "tracking"}));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "PrivacyManager.WhenTermsAgreed, already agreed so invoking action"));
    EXPECT_TRUE(PrivacyManager::TrackingStatusObservers().empty());
}

TEST_F(PrivacyManagerTest, WithoutAgreementActionsQueueAndRunInOrderWhenTheTermsAreAccepted) {
    fx.Boot();
    EXPECT_FALSE(PrivacyManager::AreTermsAgreed());
    EXPECT_FALSE(PrivacyManager::IsTrackingAllowed());

    // Three registrations of the same action less one removal leave two, so "twice" appears two
    // times in the expected order, between "terms 1" and "terms 2".
    auto twice = Recorder("twice");
    PrivacyManager::WhenTrackingAllowed += Recorder("tracking 1");
    PrivacyManager::WhenTermsAgreed += Recorder("terms 1");
    PrivacyManager::WhenTermsAgreed += twice;
    PrivacyManager::WhenTermsAgreed += twice;
    PrivacyManager::WhenTermsAgreed += twice;
    PrivacyManager::WhenTermsAgreed -= twice; // one registration fewer
    PrivacyManager::WhenTrackingAllowed += Recorder("tracking 2");
    PrivacyManager::WhenTermsAgreed += Recorder("terms 2");
    EXPECT_TRUE(ran.empty());

    TermsAgreement::Instance()->StartTermsAgreement();
    // The start-up's tracking action was queued first: it lets the tracking queue go before the rest.
    EXPECT_EQ(ran, (std::vector<std::string>{"tracking 1", "tracking 2", "terms 1", "twice", "twice", "terms 2"}));
    EXPECT_TRUE(PrivacyManager::AreTermsAgreed());
    EXPECT_TRUE(PrivacyManager::IsTrackingAllowed());
    EXPECT_TRUE(PrivacyManager::TermsStatusObservers().empty());
    EXPECT_TRUE(PrivacyManager::TrackingStatusObservers().empty());

    // From now on registrations run at once, and a second acceptance runs nothing again.
    ran.clear();
    PrivacyManager::WhenTrackingAllowed += Recorder("late");
    // The queues were emptied by the first acceptance, so this one finds no action to repeat and
    // ran keeps only "late".
    TermsAgreement::Instance()->StartTermsAgreement();
    EXPECT_EQ(ran, std::vector<std::string>{"late"});
}

TEST_F(PrivacyManagerTest, AFailingActionIsLoggedAndTheActionsAfterItStillRun) {
    fx.Boot();
    PrivacyManager::WhenTermsAgreed += Recorder("before");
    PrivacyManager::WhenTermsAgreed += PrivacyManager::Action([] { throw std::runtime_error("consumer broke"); });
    PrivacyManager::WhenTermsAgreed += Recorder("after");
    // This failure happens inside a nested dispatch: the start-up's terms action releases the
    // tracking queue. "tracking after" therefore comes first, and "before" and "after" show that
    // the outer terms queue went on.
    PrivacyManager::WhenTrackingAllowed += PrivacyManager::Action([] { throw std::runtime_error("tracker broke"); });
    PrivacyManager::WhenTrackingAllowed += Recorder("tracking after");
    // Drops the start-up output, so the lines checked below come from the acceptance.
    fx.ClearLines();

    TermsAgreement::Instance()->StartTermsAgreement();
    EXPECT_EQ(ran, (std::vector<std::string>{"tracking after", "before", "after"}));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "consumer broke"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "tracker broke"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Finished Terms agreement")); // the acceptance itself went through
    EXPECT_TRUE(PrivacyManager::IsTrackingAllowed());
}

TEST_F(PrivacyManagerTest, InitializeOutsidePlayDoesNothing) {
    fx.Create(); // not booted: the application is not playing
    PrivacyManager::Initialize();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "not initializing -- app isn't running"));
    // Shows that Initialize returned before it asked for the terms service, since asking would
    // have created it.
    EXPECT_FALSE(TermsAgreement::IsCreated());
}
