#pragma once
// Test support for the user data manager: the backend answering the reward functions, every event of the
// manager recorded in order, and the states a test starts from (ready and signed out; signed in with the
// first configuration fetched).
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/UI/TermsBackendTestFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Data::testing {

class UserDataManagerTest : public FirebaseScripts::backendtest::TermsBackendTestFixture {
protected:
    using UserDataManager = Data::UserDataManager;
    using Json = nlohmann::ordered_json;

    static constexpr const char* kUrcFunc = "vantorsdk-userRewardConfig";
    static constexpr const char* kLevelFunc = "vantorsdk-levelComplete";
    static constexpr const char* kTermsFunc = "termsAgreement";

    void SetUp() override {
        BackendTestFixture::SetUp();
        backend->SetReply(kUrcFunc, UrcReply(100));
        backend->SetReply(kLevelFunc, LevelReply(40, false, 1040));
        backend->SetReply(kTermsFunc, Json{{"ok", true}});
    }

    // Every event of the manager, in the order listeners see them.
    void RecordEvents() {
        UserDataManager::UserSignin += [this](std::shared_ptr<const UserEventArgs> args) {
            events.push_back("UserSignin(" + (args ? args->uid() : std::string("null")) + ")");
        };
        UserDataManager::UserSignout += [this](std::shared_ptr<const UserEventArgs> args) {
            events.push_back(std::string("UserSignout(") + (args ? "args" : "null") + ")");
        };
        UserDataManager::UserLoginStatusChanged += [this](bool signedIn) {
            events.push_back(std::string("UserLoginStatusChanged(") + (signedIn ? "true" : "false") + ")");
        };
        UserDataManager::UserRewardConfigUpdated += [this](UserDataManager::UserRewardConfigPtr urc) {
            events.push_back("UserRewardConfigUpdated(" + (urc ? std::to_string(urc->VantorPoints) : "null") + ")");
        };
        UserDataManager::OnLevelComplete += [this](UserDataManager::LevelCompletedResultPtr result) {
            events.push_back("OnLevelComplete(" + (result ? std::to_string(result->PointsAwarded) : "null") + ")");
        };
        UserDataManager::OnLevelFetchReward += [this](UserDataManager::LevelCompletedResultPtr result) {
            events.push_back(std::string("OnLevelFetchReward(") + (result ? "result" : "null") + ")");
        };
    }

    size_t Count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }

    // Booted, connected, and the manager following the authentication client (signed out).
    UserDataManager* Ready() {
        Boot();
        RecordEvents(); // after the boot, which clears the static events
        auto* manager = FirebaseScripts::FirebaseManager::Instance();
        auto* udm = UserDataManager::Instance();
        EXPECT_TRUE(RunUntil([&] { return manager->isReady && Count("UserLoginStatusChanged(false)") > 0; }));
        events.clear();
        return udm;
    }

    bool AnyLine(const std::string& text) const {
        for (const auto& line : fx.Messages())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Ready, signed in, the sign-in accepted and the first configuration fetched.
    UserDataManager* SignedInWithConfig(bool agreeToTerms = true) {
        auto* udm = Ready();
        if (agreeToTerms) AgreeToTerms();
        SignIn(FirebaseScripts::FirebaseManager::Instance());
        EXPECT_TRUE(RunUntil([&] { return udm->IsSignedIn() && Count("UserLoginStatusChanged(true)") > 0; }));
        auto fetch = udm->GetUserRewardConfig();
        EXPECT_TRUE(Settle(fetch));
        EXPECT_NE(fetch.GetResult(), nullptr);
        fx.Frames(3);
        events.clear();
        backend->ClearCalls();
        return udm;
    }

    std::vector<std::string> events;
};

} // namespace VantorSDK::Scripts::Data::testing
