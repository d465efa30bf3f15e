// A whole battle through the gateway against the development backend.
#include "sdk/Scripts/Battle/BattleModeManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FunctionsException.h"
#include "sdk/Scripts/Battle/BattleConfig.h"
#include "sdk/Scripts/Battle/BattleTestSupport.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Battle {
namespace {

using engine::LogType;
using platform::backend::DevelopmentBackend;
using testing::BattleScene;

// Runs the real manager against the development backend instead of canned replies, so the
// opponent, the level, the score and the payment come from the backend's own rules.
class BattleAgainstTheDevelopmentBackendTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        DevelopmentBackend::Options options;
        options.SigningKey = kSigningKey;
        // A won battle is expected to pay this amount, so the 10 points checked in the test come
        // from here.
        options.Rules.PointsPerLevel = 10;
        development = std::make_shared<DevelopmentBackend>(options);
        // The app is created over this backend during set-up, before the test boots the managers
        // that call it.
        platform::backend::FirebaseApp::Create(development);
    }

    std::shared_ptr<DevelopmentBackend> development;
};

TEST_F(BattleAgainstTheDevelopmentBackendTest, ABattleIsConfiguredPlayedEndedOnceAndPaidLikeALevel) {
    Boot(false);
    auto* manager = FirebaseScripts::FirebaseManager::Instance();
    // The battle manager's start routine waits for UserDataManager::IsCreated(), so the user data
    // manager is asked for before the battle scene is built.
    Data::UserDataManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return manager->isReady; }));
    ASSERT_NE(SignIn(manager, "duelist@example.com"), nullptr);
    std::vector<BattleModeManager::BattleResultPtr> received;
    // The delegate is kept in a named variable because the same one has to be removed from the
    // event at the end.
    rt::Delegate<BattleModeManager::BattleResultPtr> listener(
        [&](BattleModeManager::BattleResultPtr r) { received.push_back(r); });
    BattleModeManager::BattleResultReceived += listener;

    auto scene = BattleScene::Build();
    // Configured: the backend's opponent shown, play enabled, its level loaded.
    ASSERT_TRUE(RunUntil([&] { return scene.manager->CurrentBattleConfig() != nullptr; }));
    auto config = scene.manager->CurrentBattleConfig();
    EXPECT_FALSE(config->BattleId.empty());
    // The name shown is the part of the signed-in address before the @ sign, in place of the
    // placeholder used without a user.
    EXPECT_EQ(scene.pre->_playerName->text(), "duelist");
    EXPECT_EQ(scene.pre->_opponentName->text(), config->OpponentName);
    EXPECT_NE(config->OpponentName, "Searching...");
    EXPECT_TRUE(scene.pre->_playButton->interactable());
    // The level is chosen by the backend, so the expected call is built from the configuration
    // that arrived.
    EXPECT_EQ(scene.controller->calls,
              (std::vector<std::string>{"Initialize", "LoadLevel(" + std::to_string(config->Level) + ")"}));

    // Begun from the play button; ended by the game with a score above the opponent's.
    ASSERT_TRUE(scene.pre->_playButton->Click());
    EXPECT_EQ(scene.controller->calls.back(), "StartGame");
    // The opponent's score follows from the seed alone, so the test can work it out before the
    // backend reports it. One point more is the narrowest win.
    const int opponent = DevelopmentBackend::BattleOpponentScore(config->Seed);
    scene.controller->playerResult.TotalScore = opponent + 1;
    rt::Forget(scene.manager->EndBattle(), "BattleModeManager.EndBattle");
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
    ASSERT_EQ(received.size(), 1u);
    auto won = received[0];
    EXPECT_TRUE(won->DidWin);
    EXPECT_EQ(won->BattleId, config->BattleId);
    EXPECT_EQ(won->OpponentScore, opponent);
    ASSERT_NE(won->LevelResult, nullptr);
    EXPECT_EQ(won->LevelResult->PointsAwarded, 10);
    // This is the balance after payment, while PointsAwarded is the payment itself. Both are 10
    // here because this is the first win; they part in the lost battle below.
    EXPECT_EQ(won->LevelResult->RewardConfig->VantorPoints, 10);
    EXPECT_EQ(scene.post->_opponentScore->text(), std::to_string(opponent));
    EXPECT_EQ(scene.post->_playerTotalScore->text(), std::to_string(opponent + 1));
    EXPECT_TRUE(scene.post->_playerWins->activeSelf());
    EXPECT_FALSE(scene.post->_opponentWins->activeSelf());
    EXPECT_TRUE(fx.HasLine(LogType::Log, "BattleModeManager: results received, player did win battle"));

    // The manager refuses a second end; the backend refuses one too.
    rt::Forget(scene.manager->EndBattle(), "BattleModeManager.EndBattle");
    EXPECT_TRUE(fx.HasLine(LogType::Error, "already ended battle or waiting on results"));
    // Calling the function directly goes past the manager's own finished flag, which would
    // otherwise stop the request before it reached the backend.
    nlohmann::ordered_json again = {{"score", opponent + 1}, {"battleId", config->BattleId}};
    auto repeat = manager->CallHttpsFunctionAsync("endBattle", again);
    ASSERT_TRUE(Settle(repeat));
    ASSERT_TRUE(repeat.IsFaulted());
    // GetResult rethrows the failure of a faulted task, so reaching FAIL means that the second end
    // was accepted.
    try {
        repeat.GetResult();
        FAIL() << "a battle ends once";
    } catch (const platform::backend::FunctionsException& e) {
        EXPECT_EQ(e.ErrorCode(), platform::backend::FunctionsErrorCode::FailedPrecondition);
        EXPECT_EQ(e.Message(), "This battle has already ended.");
    }
    // A few more frames give a wrongly raised second result the time to arrive before the count is
    // checked.
    fx.Frames(3);
    EXPECT_EQ(received.size(), 1u);

    // The next battle is lost: nothing is paid.
    rt::Forget(scene.manager->ConfigureBattle(), "BattleModeManager.ConfigureBattle");
    // ConfigureBattle clears the old configuration and the finished flag. Waiting for a different
    // battle id, not just for a configuration, makes sure that the new battle is the one being
    // ended.
    ASSERT_TRUE(RunUntil([&] {
        return scene.manager->CurrentBattleConfig() &&
               scene.manager->CurrentBattleConfig()->BattleId != config->BattleId;
    }));
    scene.controller->playerResult.TotalScore = 0;
    rt::Forget(scene.manager->EndBattle(), "BattleModeManager.EndBattle");
    ASSERT_TRUE(RunUntil([&] { return received.size() == 2; }));
    EXPECT_FALSE(received[1]->DidWin);
    EXPECT_EQ(received[1]->LevelResult->PointsAwarded, 0);
    // The balance stays at the 10 points of the first win, although this battle awarded 0.
    EXPECT_EQ(received[1]->LevelResult->RewardConfig->VantorPoints, 10);
    EXPECT_TRUE(scene.post->_opponentWins->activeSelf());
    // The refused second end and the lost battle are ordinary outcomes, so neither may have left
    // an alert on the screen.
    EXPECT_FALSE(Popups::AlertManager::IsCreated() && Popups::AlertManager::Instance()->CurrentAlert());
    // The listener writes to a local vector, so it must leave the static event before the test
    // returns.
    BattleModeManager::BattleResultReceived -= listener;
}

} // namespace
} // namespace VantorSDK::Scripts::Battle
