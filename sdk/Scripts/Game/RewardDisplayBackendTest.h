#pragma once
// Test support: the scripted backend with a signed-in player (or none) and the reward display, plus
// level results built by hand as the user data manager announces them.
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Game/RewardDisplayTestSupport.h"

#include <memory>

namespace VantorSDK::Scripts::Game::testing {

class RewardDisplayBackendTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    using Json = nlohmann::ordered_json;

    // The signed-in reply with the reward display's fields: the next reward, full party power, no multiplier.
    static Json UrcReply(int vantorPoints, int nextReward = 10) {
        Json reply = Data::testing::UrcReply(vantorPoints);
        reply["nextReward"] = nextReward;
        reply["partyPower"] = 5;
        reply["maxPartyPower"] = 5;
        reply["multiplier"] = 1;
        return reply;
    }

    void SetUp() override {
        BackendTestFixture::SetUp();
        backend->SetReply("vantorsdk-userRewardConfig", UrcReply(1000));
        backend->SetReply("termsAgreement", Json{{"ok", true}});
    }

    // Booted and connected; signed in (terms agreed, first configuration fetched) unless told otherwise;
    // then the reward display, started.
    RewardDisplay Start(bool signIn = true, RewardDisplayOptions options = {}) {
        BootReady();
        auto* udm = Data::UserDataManager::Instance();
        if (signIn) {
            AgreeToTerms();
            SignIn(FirebaseScripts::FirebaseManager::Instance());
            EXPECT_TRUE(RunUntil([&] { return udm->IsSignedIn(); }));
            auto fetch = udm->GetUserRewardConfig();
            EXPECT_TRUE(Settle(fetch));
        }
        display = MakeRewardDisplay(options);
        fx.Frames(3);
        return display;
    }

    struct Level {
        int awarded = 40;
        float multiplier = 1;
        int balance = 1040; // after the level
        int celebration = 1;
        int partyPower = 4;
        int maxPartyPower = 5;
        int streakPoints = 0;
        int nextReward = 10;
    };
    static Data::UserDataManager::LevelCompletedResultPtr Result(Level level) {
        auto config = std::make_shared<Data::Model::UserRewardConfig>();
        config->VantorPoints = level.balance;
        config->Multiplier = level.multiplier;
        config->PartyPower = level.partyPower;
        config->MaxPartyPower = level.maxPartyPower;
        config->NextReward = level.nextReward;
        config->IsSignedIn = true;
        auto result = std::make_shared<Data::Model::LevelCompletedResult>();
        result->RewardConfig = config;
        result->PointsAwarded = level.awarded;
        result->EarnedLoyaltyPoints = level.awarded > 0;
        result->CelebrationLevel = level.celebration;
        result->StreakPointsAwarded = level.streakPoints;
        return result;
    }

    RewardDisplay display;
};

} // namespace VantorSDK::Scripts::Game::testing
