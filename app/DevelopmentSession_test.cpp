#include "app/DevelopmentSession.h"

#include "engine/testing/EngineFixture.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/deployment/DeploymentSettings.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using VantorSDK::Scripts::Data::UserDataManager;

namespace {

// The whole road of a finished level: the SDK's start-up, the gateway and the development backend.
class DevelopmentRoadTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        platform::deployment::DeploymentSettings::Reset();
        backendFolder = fx.DataPath() / "backend";
        fx.WriteResource("VantorSDK_version.json", R"({"SDKversion": "0.1.0", "buildNumber": 1})");
        fx.WriteResource("SharedSDK_version.json", R"({"SDKversion": "0.1.0", "buildNumber": 1})");
    }
    void TearDown() override {
        platform::backend::FirebaseApp::ResetForTesting();
        platform::deployment::DeploymentSettings::Reset();
    }

    // One run of the program: a backend on the shared folder, an engine, the session until it is done.
    app::DevelopmentSession::Outcome RunSession(bool restart, std::function<void()> afterBoot = {}) {
        platform::backend::FirebaseApp::ResetForTesting();
        platform::backend::DevelopmentBackend::Options options;
        options.DataFolder = backendFolder;
        options.SigningKey = platform::deployment::DeploymentSettings::Current()->SigningKey();
        options.Rules.PointsPerLevel = 10;
        backend = std::make_shared<platform::backend::DevelopmentBackend>(options);
        platform::backend::FirebaseApp::Create(backend);
        auto build = [this](engine::Scene) {
            session = engine::GameObject::Create("session")->AddComponent<app::DevelopmentSession>();
            session->email = "road@tessary.test";
            session->password = "road-test-password";
            session->quitWhenDone = false;
        };
        if (restart)
            fx.Restart(build);
        else
            fx.Boot(build);
        // Statics start afresh at every boot: listeners subscribe after it, before the first frame.
        if (afterBoot) afterBoot();
        EXPECT_TRUE(fx.RunUntil([this] { return session && session->Finished(); }, 3000));
        return session ? session->Result() : app::DevelopmentSession::Outcome{};
    }

    std::filesystem::path backendFolder;
    std::shared_ptr<platform::backend::DevelopmentBackend> backend;
    engine::Ref<app::DevelopmentSession> session;
};

} // namespace

TEST_F(DevelopmentRoadTest, AWonLevelEarnsPointsThatTheNextRunStillSees) {
    std::vector<std::string> events;
    UserDataManager::LevelCompletedEvent fetchReward([&](UserDataManager::LevelCompletedResultPtr r) {
        events.push_back(r ? "fetch-reward(result)" : "fetch-reward");
    });
    UserDataManager::LevelCompletedEvent complete([&](UserDataManager::LevelCompletedResultPtr r) {
        events.push_back(r ? "complete(" + std::to_string(r->PointsAwarded) + ")" : "complete(null)");
    });
    UserDataManager::UserRewardConfigEvent updated([&](UserDataManager::UserRewardConfigPtr c) {
        events.push_back(c ? "updated(" + std::to_string(c->VantorPoints) + ")" : "updated(null)");
    });
    auto first = RunSession(false, [&] {
        UserDataManager::OnLevelFetchReward += fetchReward;
        UserDataManager::OnLevelComplete += complete;
        UserDataManager::UserRewardConfigUpdated += updated;
    });
    UserDataManager::OnLevelFetchReward -= fetchReward;
    UserDataManager::OnLevelComplete -= complete;
    UserDataManager::UserRewardConfigUpdated -= updated;
    // The fetch before the level, then the level's own three events in their order.
    auto start = std::find(events.begin(), events.end(), "fetch-reward");
    ASSERT_NE(start, events.end());
    EXPECT_EQ(std::vector<std::string>(start, events.end()),
              (std::vector<std::string>{"fetch-reward", "complete(10)", "updated(10)"}));
    EXPECT_EQ(std::count(events.begin(), start, "updated(0)"), 1);

    ASSERT_EQ(first.error, "");
    ASSERT_TRUE(first.pointsBefore && first.pointsAfter && first.pointsAwarded);
    EXPECT_EQ(*first.pointsBefore, 0);
    EXPECT_EQ(*first.pointsAwarded, 10);
    EXPECT_EQ(*first.pointsAfter, 10);

    auto second = RunSession(true);
    ASSERT_EQ(second.error, "");
    EXPECT_EQ(*second.pointsBefore, 10);
    EXPECT_EQ(*second.pointsAfter, 20);
}
