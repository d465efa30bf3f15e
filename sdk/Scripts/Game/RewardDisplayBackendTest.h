#pragma once
// Test support: the scripted backend with a signed-in player (or none) and the shipped reward display
// (its clips fire the components' animation events as frames pass), plus level results built by hand as
// the user data manager announces them.
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/UI/TermsBackendTestFixture.h"
#include "sdk/Scripts/Game/LevelRewardQuote.h"
#include "sdk/Scripts/Game/PartyPower.h"
#include "sdk/Scripts/Game/PointsAnimation.h"
#include "sdk/Scripts/Game/RewardDisplayTemplate.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/TargetTracking/StreakCoinTarget.h"
#include "sdk/Scripts/UI/TargetTracking/VantorCoinTarget.h"

#include <memory>

namespace VantorSDK::Scripts::Game::testing {

// The shipped overlay's components.
struct RewardDisplay {
    engine::GameObject* root = nullptr;
    PointsAnimation* points = nullptr;
    PartyPower* party = nullptr;
    LevelRewardQuote* quote = nullptr;
    UI::TargetTracking::VantorCoinTarget* pointsTarget = nullptr;
    UI::TargetTracking::StreakCoinTarget* streakTarget = nullptr;
    UI::SoundEffects* sounds = nullptr;
};

// What a test changes in the shipped overlay before it wakes; the defaults are the shipped values.
struct RewardDisplayOptions {
    bool offScreen = true;        // the points counter slides in and out
    bool showOnSceneLoad = false; // the quote fetches and shows when it is enabled and on a scene load
};

class RewardDisplayBackendTest : public FirebaseScripts::backendtest::TermsBackendTestFixture {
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

    // The shipped overlay, made under an inactive holder so that the options are in place before its
    // components wake.
    static RewardDisplay MakeRewardDisplay(RewardDisplayOptions options) {
        if (!engine::Prefab::IsRegistered(kRewardDisplayTemplate)) RegisterRewardDisplayTemplates();
        auto* holder = engine::GameObject::Create("Reward Display Holder");
        holder->SetActive(false);
        RewardDisplay made;
        made.root = engine::Object::Instantiate(engine::Prefab(kRewardDisplayTemplate), holder->transform());
        made.points = made.root->GetComponentInChildren<PointsAnimation>(true);
        made.party = made.root->GetComponentInChildren<PartyPower>(true);
        made.quote = made.root->GetComponentInChildren<LevelRewardQuote>(true);
        made.pointsTarget = made.root->GetComponentInChildren<UI::TargetTracking::VantorCoinTarget>(true);
        made.streakTarget = made.root->GetComponentInChildren<UI::TargetTracking::StreakCoinTarget>(true);
        made.sounds = made.root->GetComponentInChildren<UI::SoundEffects>(true);
        made.points->OffScreen = options.offScreen;
        made.quote->ShowOnSceneLoad = options.showOnSceneLoad;
        holder->SetActive(true);
        return made;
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
