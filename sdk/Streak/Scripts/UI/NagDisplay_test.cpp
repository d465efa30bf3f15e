// The nag icon: when a claimable quest turns it on, what the game state, the dashboard and the streak
// window do to it, and its press.
#include "sdk/Streak/Scripts/UI/NagDisplay.h"

#include "SharedSDK/Scripts/Framework/Command.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include <gtest/gtest.h>

namespace VantorSDK::Streak::Scripts::UI {
namespace {

using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Data::Model::IndividualQuestConfig;
using VantorSDK::Scripts::Data::Model::QuestConfig;
using VantorSDK::Scripts::Data::Model::UserRewardConfig;
using VantorSDK::Scripts::Game::PlatformGameManager;
using VantorSDK::Scripts::Game::PlatformGameState;

// A signed-in player's configuration with one quest, claimable or not.
UserDataManager::UserRewardConfigPtr Config(bool claimable, bool signedIn = true) {
    // The claimable quest is created with 5 against 5, the other with 2 against 5, which is what
    // CanBeClaimed tells apart here.
    auto quests = std::make_shared<QuestConfig>();
    quests->Quests.push_back(IndividualQuestConfig::Create("q", claimable ? 5 : 2, 5, "quest", false,
                                                           IndividualQuestConfig::RewardType::StreakTokens, 5,
                                                           IndividualQuestConfig::QuestType::PlayAnyGame));
    auto config = std::make_shared<UserRewardConfig>();
    config->IsSignedIn = signedIn;
    config->QuestConfig = quests;
    return config;
}

// Puts the icon and the receptacle on separate objects, each with its own animator and one bool
// parameter, so a test can check the icon and the nagging apart. Setup runs without a claimable
// quest, so each test starts quiet and drives the component through the events it subscribed to.
class NagDisplayTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        game = engine::GameObject::Create("PlatformGameManager")->AddComponent<PlatformGameManager>();
        auto* receptacle = engine::GameObject::Create("Receptacle");
        auto* icon = engine::GameObject::Create("Nag Icon");
        nag = icon->AddComponent<NagDisplay>();
        nag->ownAnimator = icon->AddComponent<engine::Animator>();
        nag->ownAnimator->AddParameter(NagDisplay::kVisible, engine::Animator::ParameterType::Bool);
        nag->receptacleAnimator = receptacle->AddComponent<engine::Animator>();
        nag->receptacleAnimator->AddParameter(NagDisplay::kNagging, engine::Animator::ParameterType::Bool);
        // Pause is left out on purpose of this list, which gives the tests a state that is neither
        // Playing nor allowed.
        nag->allowedStatesToNag = {PlatformGameState::Win, PlatformGameState::Lose};
        nag->Setup(std::make_shared<SharedSDK::Scripts::Framework::Command>([this] { ++opened; }));
        fx.Frame();
    }

    // Raises the event that Setup subscribed to. The frames are needed because
    // NagWhenReceptacleShows first waits for the end of a frame and then for the receptacle, so
    // the receptacle's bool is not yet set when Raise returns.
    void Update(bool claimable, bool signedIn = true) {
        UserDataManager::UserRewardConfigUpdated->Raise(Config(claimable, signedIn));
        fx.Frames(2);
    }
    bool IconVisible() const { return nag->ownAnimator->GetBool(NagDisplay::kVisible); }
    bool Nagging() const { return nag->receptacleAnimator->GetBool(NagDisplay::kNagging); }
    // Additive loading keeps the fixture's objects alive. The scene can stay empty, since the
    // component looks only at its name.
    void LoadDashboard() {
        engine::SceneManager::RegisterScene("dashboard", [](engine::Scene) {});
        engine::SceneManager::LoadScene("dashboard", engine::LoadSceneMode::Additive);
        fx.Frame();
    }

    PlatformGameManager* game = nullptr;
    NagDisplay* nag = nullptr;
    int opened = 0;
};

TEST_F(NagDisplayTest, AClaimableQuestNagsAndOnlyASignedInOneCounts) {
    EXPECT_FALSE(nag->ShouldNag());
    // The quest is claimable but the player is signed out, so the flag must stay false.
    Update(true, false);
    EXPECT_FALSE(nag->ShouldNag());
    Update(true);
    EXPECT_TRUE(nag->ShouldNag());
    EXPECT_TRUE(IconVisible());
    EXPECT_TRUE(Nagging());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "NagDisplay: nagging enabled"));
    nag->OnPressed();
    EXPECT_EQ(opened, 1);
    // The same quest is no longer claimable, which takes the flag and both animator bools back
    // down.
    Update(false);
    EXPECT_FALSE(nag->ShouldNag());
    EXPECT_FALSE(IconVisible());
    EXPECT_FALSE(Nagging());
}

TEST_F(NagDisplayTest, WhilePlayingItNagsHiddenUntilAnAllowedState) {
    // The state is set before the quest arrives, so EnableNagging takes its Playing branch: the
    // flag goes up while the icon stays hidden.
    game->SetGameStatus(PlatformGameState::Playing);
    Update(true);
    EXPECT_TRUE(nag->ShouldNag());
    EXPECT_FALSE(IconVisible());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "NagDisplay:Nag: game is playing, not nagging even though it was just enabled"));
    game->SetGameStatus(PlatformGameState::Pause); // not allowed
    fx.Frames(2);
    EXPECT_FALSE(IconVisible());
    // No new configuration is raised here; the icon appears from the flag remembered during play.
    game->SetGameStatus(PlatformGameState::Win);
    fx.Frames(2);
    EXPECT_TRUE(IconVisible());
    EXPECT_TRUE(Nagging());
}

TEST_F(NagDisplayTest, TheStreakWindowStopsItAndClosingItDoesNotRestartIt) {
    Update(true);
    // No frame runs before the checks, because hiding clears both bools within the event call.
    StreakWindow::VisibilityChanged->Raise(true);
    EXPECT_FALSE(nag->ShouldNag());
    EXPECT_FALSE(IconVisible());
    EXPECT_FALSE(Nagging());
    StreakWindow::VisibilityChanged->Raise(false);
    fx.Frames(2);
    EXPECT_FALSE(nag->ShouldNag());
    EXPECT_FALSE(IconVisible());
    // Opening the window left the flag false, so this update is a real change and shows the icon
    // again.
    Update(true);
    EXPECT_TRUE(IconVisible());
}

TEST_F(NagDisplayTest, TheDashboardStopsItAndIgnoresPressesAndNewQuests) {
    Update(true);
    LoadDashboard();
    EXPECT_FALSE(nag->ShouldNag());
    EXPECT_FALSE(IconVisible());
    // A claimable quest that arrives in the dashboard is dropped, not stored: the flag itself
    // stays false.
    Update(true);
    EXPECT_FALSE(nag->ShouldNag());
    nag->OnPressed();
    EXPECT_EQ(opened, 0);
}

// The animators can stay unset, because the null command is refused before Setup touches them.
TEST_F(NagDisplayTest, SetupWantsItsCommand) {
    auto* other = engine::GameObject::Create("Other")->AddComponent<NagDisplay>();
    EXPECT_THROW(other->Setup(nullptr), rt::ArgumentNullException);
}

} // namespace
} // namespace VantorSDK::Streak::Scripts::UI
