#include "sdk/Scripts/Dashboard/PlayHandler.h"

#include "engine/SceneManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Game/PlatformGameManager.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using Dashboard::PlayHandler;
using Game::PlatformGameManager;
using Game::PlatformGameState;
using Integrations::Ad::AdMediator;
using ::testing::ElementsAre;

namespace {

class PlayHandlerTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void BootIn(const char* scene) {
        platform::backend::FirebaseApp::Create(backend);
        fx.Create();
        Popups::testing::RegisterAlertTemplate();
        engine::SceneManager::RegisterScene(scene, [](engine::Scene) {});
        fx.Boot({}, scene);
        play = engine::GameObject::Create("Play Entry")->AddComponent<PlayHandler>();
        for (auto* event : {&PlayHandler::PostAdWatch, &PlayHandler::OnAdDismissed}) {
            const std::string name = event == &PlayHandler::PostAdWatch ? "PostAdWatch" : "OnAdDismissed";
            *event += rt::Delegate<>([this, name] { raised.push_back(name); });
        }
    }
    PlayHandler* play = nullptr;
    std::vector<std::string> raised;
};

} // namespace

TEST_F(PlayHandlerTest, AnAdvertNotShownEndsTheStepAtOnceWhereThePlayGoesOn) {
    struct Case {
        const char* scene;
        bool fromDashboard;
        bool postAdWatch;
    };
    const Case cases[] = {{"loading", false, true},
                          {"game", false, true},
                          {"game1", false, true},
                          {"dashboard", false, false},
                          {"dashboard", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.fromDashboard ? " (post from dashboard)" : ""));
        fx.Shutdown();
        raised.clear();
        BootIn(c.scene);
        play->PostAdWatchFromDashboard = c.fromDashboard;
        play->ShowAd();
        EXPECT_FALSE(PlayHandler::WaitingForAdCallback());
        EXPECT_EQ(raised, c.postAdWatch ? std::vector<std::string>{"PostAdWatch"} : std::vector<std::string>{});
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "ad was not shown"));
        EXPECT_EQ(AdMediator::AdWatchComplete->Count(), 1u); // unsubscribed again: only the empty handler
    }
}

TEST_F(PlayHandlerTest, AShownAdvertEndsByItsOutcome) {
    BootIn("game");
    auto* lifecycle = engine::GameObject::Create("Lifecycle")->AddComponent<PlatformGameManager>();
    lifecycle->SetGameStatus(PlatformGameState::Playing);
    AdMediator::ShowAdsForTesting(true);
    auto* mediator = AdMediator::Instance();

    play->ShowAd();
    EXPECT_TRUE(PlayHandler::WaitingForAdCallback());
    EXPECT_FALSE(mediator->AdFinished());
    EXPECT_TRUE(raised.empty());
    mediator->EndAdForTesting(true);
    EXPECT_THAT(raised, ElementsAre("PostAdWatch"));
    EXPECT_TRUE(mediator->AdFinished());
    EXPECT_FALSE(PlayHandler::WaitingForAdCallback());

    play->ShowAd();
    mediator->EndAdForTesting(false);
    EXPECT_THAT(raised, ElementsAre("PostAdWatch", "OnAdDismissed"));
    EXPECT_EQ(lifecycle->GameStatus(), PlatformGameState::Pause); // paused before the dismissal is told
    EXPECT_FALSE(mediator->EndAdForTesting(true)); // nothing on screen
    EXPECT_THAT(raised, ElementsAre("PostAdWatch", "OnAdDismissed"));

    EXPECT_TRUE(mediator->WasWatchingAd());
    fx.Frames(5 * 60 + 2);
    EXPECT_FALSE(mediator->WasWatchingAd()); // 5 s after the advert ended
}
