/*
 * Tests the splash from the start of its animation to the terms popup or the "loading" scene.
 * BootSplash stores the wanted agreement and test-lab flag and then builds the scene by hand;
 * PlayThroughTheAnimation steps frames until the gate has decided. Results are read from the
 * popup's visibility, the counters loadingLoads and agreeRaises, and the captured log lines.
 * BootSplash comes first in each test, and a test that boots more than once shuts the fixture down
 * between rounds.
 */
#include "sdk/Scripts/UI/SplashHandler.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/UI/TermsAgreement.h"
#include "sdk/Scripts/TestLab/TestLoops.h"
#include "sdk/Scripts/General/LoadingAnimation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace VantorSDK::Scripts;
using engine::LogType;
using engine::PlayerPrefs;
using General::TermsAgreement;
using UI::SplashHandler;

namespace {

// Used both as the clip's length and as the time of its event, so the event sits at the clip's
// very end.
constexpr float kClipSeconds = 0.5f;

// A splash as the scene places it: a clip that reports its end through the relay, a hidden popup.
class SplashHandlerTest : public engine::testing::EngineTest {
protected:
    // version: the stored agreement's terms version (none without); testLab: a device test-lab run.
    void BootSplash(std::optional<std::string> version, bool testLab = false) {
        // The order matters: the preferences and the test-lab flag are in place before Boot builds
        // the splash, so the gate reads this case's values.
        fx.Create();
        engine::SceneManager::RegisterScene("loading", [](engine::Scene) {});
        engine::SceneManager::sceneLoaded() += rt::Delegate<engine::Scene, engine::LoadSceneMode>(
            [this](engine::Scene scene, engine::LoadSceneMode) {
                // The name filter keeps other scenes, the splash included, out of the count.
                if (scene.name() == "loading") ++loadingLoads;
            },
            "count loads");
        // Assigned on every boot because the flag is static: a true left by one case would carry
        // into the next.
        TestScenarios::TestLoops::IsTestScenario = testLab;
        if (version) {
            // Both keys are written because HasAgreedToTerms needs a non-empty timestamp as well
            // as a matching version.
            PlayerPrefs::SetString(Constants::Prefs::TERMS_AGREEMENT_TIMESTAMP, "1700000000000");
            PlayerPrefs::SetString(Constants::Prefs::TERMS_AGREEMENT_VERSION, *version);
        } else {
            // The folders outlive a restart: an earlier run's agreement goes.
            PlayerPrefs::DeleteKey(Constants::Prefs::TERMS_AGREEMENT_TIMESTAMP);
            PlayerPrefs::DeleteKey(Constants::Prefs::TERMS_AGREEMENT_VERSION);
        }
        fx.Boot(
            [this](engine::Scene) {
                auto* animated = engine::GameObject::Create("Splash Animation");
                animated->AddComponent<Verification::LoadingAnimation>();
                auto* animator = animated->AddComponent<engine::Animator>();
                auto* clip = engine::AnimationClip::Create("Splash", kClipSeconds);
                clip->AddEvent({kClipSeconds, "SplashAnimationDone"});
                const int layer = animator->AddLayer("Base Layer");
                // Idle holds no clip, so the end event can come only from Splash, which is reached
                // by the transition out of Idle.
                animator->AddState(layer, "Idle", {}, 0.0f);
                animator->AddState(layer, "Splash", {clip});
                animator->AddTransition(layer, "Idle", "Splash", "Splash");
                popup = engine::Ref<engine::GameObject>(engine::GameObject::Create("Terms Popup"));
                popup->SetActive(false);
                // Both references are assigned after AddComponent returns, so code that runs
                // inside that call cannot use them yet.
                splash = engine::Ref<SplashHandler>(engine::GameObject::Create("Splash")->AddComponent<SplashHandler>());
                splash->TermsPopup = popup;
                splash->SplashAnimator = engine::Ref<engine::Animator>(animator);
            },
            "splash");
        SplashHandler::AgreedToTerms() += rt::Delegate<>([this] { ++agreeRaises; }, "count agrees");
    }
    // The reference is tested first because the popup is gone once "loading" has replaced the
    // splash; a destroyed popup counts as not showing.
    bool PopupShows() const { return popup && popup->activeInHierarchy(); }
    // Frames until the gate has decided (the popup shows or "loading" opened), then a few more.
    void PlayThroughTheAnimation() {
        // The limit of 300 frames makes a gate that never decides fail here instead of hanging;
        // the 3 extra frames let an unwanted second load be counted.
        EXPECT_TRUE(fx.RunUntil([this] { return PopupShows() || loadingLoads > 0; }, 300));
        fx.Frames(3);
    }

    engine::Ref<engine::GameObject> popup;
    engine::Ref<SplashHandler> splash;
    int loadingLoads = 0;
    int agreeRaises = 0;
};

} // namespace

// With "1.0.2" stored against the current "1.0.3" the popup shows and loadingLoads stays 0; with
// "1.0.3" stored the popup stays hidden and loadingLoads becomes 1.
TEST_F(SplashHandlerTest, TheEndOfTheAnimationShowsThePopupUnlessTheCurrentTermsWereAgreedTo) {
    struct Case {
        std::optional<std::string> version;
        bool popup;
    };
    const Case cases[] = {
        {std::nullopt, true},
        {"1.0.2", true}, // an agreement to older terms counts as none
        {TermsAgreement::TermsAgreementVersion, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version.value_or("<none>"));
        BootSplash(c.version);
        // Nothing moves before the animation ends.
        fx.Frames(2);
        EXPECT_FALSE(PopupShows());
        EXPECT_EQ(loadingLoads, 0);
        PlayThroughTheAnimation();
        EXPECT_TRUE(fx.HasLine(LogType::Log, "LoadingAnimation: Splash animation is done."));
        EXPECT_EQ(PopupShows(), c.popup);
        EXPECT_EQ(loadingLoads, c.popup ? 0 : 1);
        EXPECT_EQ(fx.HasLine(LogType::Log, "FirstOpenTermsHandler: Terms not agreed to. Showing agreement."), c.popup);
        EXPECT_EQ(fx.HasLine(LogType::Log, "FirstOpenTermsHandler: Terms already agreed to. Continue to game."), !c.popup);
        // The backend never became ready: the gate did not wait for it.
        EXPECT_FALSE(fx.HasLine(LogType::Log, "SplashHandler: --- Game is initializing ---"));
        EXPECT_EQ(agreeRaises, 0);
        // Every case needs a clean start: old log lines would distort the next HasLine checks, and
        // a leftover load would end the next wait at once. agreeRaises needs no reset, as it stays
        // 0 here.
        fx.Shutdown();
        fx.ClearLines();
        loadingLoads = 0;
    }
}

TEST_F(SplashHandlerTest, AgreeingRecordsTheTermsAndLoadsLoadingOnceHoweverOftenItIsPressed) {
    BootSplash(std::nullopt);
    PlayThroughTheAnimation();
    ASSERT_TRUE(PopupShows());
    splash->OnAgreeButtonPressed();
    // No frame runs between the two presses, so the second one comes before the scene change has
    // been counted.
    splash->OnAgreeButtonPressed();
    EXPECT_TRUE(fx.RunUntil([this] { return loadingLoads > 0; }, 10));
    fx.Frames(3);
    // Each press raises the event, so the agreement is recorded again with the same version; only
    // the load is limited to one.
    EXPECT_EQ(agreeRaises, 2);
    EXPECT_EQ(loadingLoads, 1);
    EXPECT_TRUE(TermsAgreement::Instance()->HasAgreedToTerms());
    EXPECT_EQ(PlayerPrefs::GetString(Constants::Prefs::TERMS_AGREEMENT_VERSION), TermsAgreement::TermsAgreementVersion);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "FirstOpenTermsHandler: OnAgreeButtonPressed()"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "FirstOpenTermsHandler: ContinueToGame()"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "FirstOpenTermsHandler: Simulating loading screen"));
    // "loading" took the splash's place.
    EXPECT_FALSE(splash);
}

TEST_F(SplashHandlerTest, TheInitializingLineWaitsForTheBackendConnection) {
    BootSplash(std::nullopt);
    fx.Frames(3);
    EXPECT_FALSE(fx.HasLine(LogType::Log, "SplashHandler: --- Game is initializing ---"));
    // Setting the flag by hand stands in for a real connection; the line that was absent for three
    // frames then appears within two.
    FirebaseScripts::FirebaseManager::Instance()->isReady = true;
    fx.Frames(2);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "SplashHandler: --- Game is initializing ---"));
}

TEST_F(SplashHandlerTest, TheEngineLoggerIsOnAfterTheSplashOnlyInADeviceTestLabRun) {
    for (bool testLab : {false, true}) {
        SCOPED_TRACE(testLab ? "test lab" : "player");
        BootSplash(std::nullopt, testLab);
        // Checked straight after boot, before the animation ends: LogEnabled has to equal the
        // flag, false for a player and true in the test lab.
        EXPECT_EQ(engine::Console::LogEnabled(), testLab);
        // The capture goes on either way.
        PlayThroughTheAnimation();
        EXPECT_TRUE(fx.HasLine(LogType::Log, "LoadingAnimation: Splash animation is done."));
        fx.Shutdown();
        fx.ClearLines();
    }
}
