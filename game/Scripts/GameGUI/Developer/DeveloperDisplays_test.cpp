// The developer displays: their wait of at most 3 s for remote configuration and its warning, shown only
// where "enable_level_changer" is on, the randomiser's state text and the toggle that stores it.
#include "game/Scripts/GameGUI/Developer/DeveloperDisplays.h"

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace Tessary::Testing {
namespace {

using Scripts::GameGUI::Developer::FPSCounter;
using Scripts::GameGUI::Developer::RandomizeUI;
using Scripts::GameGUI::Developer::ToggleBlockSpawn;
using engine::LogType;
using engine::PlayerPrefs;

// Builds both displays the way a scene would and keeps raw pointers to their parts. The engine
// holds the objects, so after fx.Shutdown() the pointers must not be used until MakeDisplays has
// filled them again.
class DeveloperDisplaysTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    FPSCounter* fps = nullptr;
    RandomizeUI* randomize = nullptr;
    engine::GameObject* fpsObject = nullptr;
    engine::GameObject* randomizeObject = nullptr;
    engine::TextLabel* fpsText = nullptr;
    engine::TextLabel* status = nullptr;

    // The two displays, made on inactive objects and switched on together.
    void MakeDisplays() {
        auto* holder = engine::GameObject::CreateUI("Developer");
        // The holder stays inactive while the references are set, so OnEnable, which starts the
        // wait for the configuration, runs only once both displays are fully wired.
        holder->SetActive(false);
        fpsObject = engine::GameObject::CreateUI("FPS", holder->transform());
        // The shown objects start hidden, so finding one active later proves that Show switched it
        // on.
        fpsObject->SetActive(false);
        fpsText = fpsObject->AddComponent<engine::TextLabel>();
        fps = holder->AddComponent<FPSCounter>();
        fps->FPSObject = fpsObject;
        fps->FPSText = fpsText;
        randomizeObject = engine::GameObject::CreateUI("Randomize", holder->transform());
        randomizeObject->SetActive(false);
        status = randomizeObject->AddComponent<engine::TextLabel>();
        randomize = holder->AddComponent<RandomizeUI>();
        randomize->textObject = randomizeObject;
        randomize->status = status;
        holder->SetActive(true);
    }
    // Each display warns under its own Owner() name, so both lines are required; one display
    // timing out alone does not pass.
    bool Warned() const {
        return fx.HasLine(LogType::Warning, "FPSCounter: timed out waiting for remote config to be ready") &&
               fx.HasLine(LogType::Warning, "RandomizeUI: timed out waiting for remote config to be ready");
    }
};

// With no configuration the switch counts as off, so the time-out must end in a warning and leave
// both objects hidden.
TEST_F(DeveloperDisplaysTest, WithoutRemoteConfigurationTheDisplaysWaitThreeSecondsWarnAndStayHidden) {
    Boot(false);
    MakeDisplays();
    fx.Frames(179); // just short of 3 s of game time
    EXPECT_FALSE(fx.HasLine(LogType::Warning, "timed out waiting for remote config"));
    // 179 frames at 60 a second are about 2.98 s; four more make 183 frames, or 3.05 s, just past
    // the limit.
    fx.Frames(4);
    EXPECT_TRUE(Warned());
    EXPECT_FALSE(fpsObject->activeSelf());
    EXPECT_FALSE(randomizeObject->activeSelf());
}

TEST_F(DeveloperDisplaysTest, TheDisplaysShowOnlyWhereRemoteConfigurationSwitchesThemOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        // Each pass needs its own configuration, so the earlier run is ended before the new value
        // is set and the game boots again.
        fx.Shutdown();
        backend->SetRemoteConfig(nlohmann::ordered_json{{"enable_level_changer", on ? "true" : "false"}});
        BootReady();
        // The displays are made only after the configuration has arrived, so two frames are enough
        // for them to decide and no time-out may be logged.
        ASSERT_TRUE(RunUntil([&] { return fx.HasLine(engine::LogType::Log, "Remote data loaded and ready"); }));
        MakeDisplays();
        fx.Frames(2);
        EXPECT_FALSE(fx.HasLine(LogType::Warning, "timed out waiting for remote config"));
        EXPECT_EQ(fpsObject->activeSelf(), on);
        EXPECT_EQ(randomizeObject->activeSelf(), on);
        // The frame rate is expected to be 60 in both passes, so it does not depend on the switch.
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
        if (!on) continue;
        // The rate is written once a second of unscaled time has gone.
        fx.Frames(61);
        EXPECT_EQ(fpsText->text(), "60 FPS");
        // This test stores nothing under togglePref, so "ON" is the state expected when the player
        // has never used the toggle.
        EXPECT_EQ(status->text(), "ON");
    }
}

TEST_F(DeveloperDisplaysTest, TheRandomiserShowsItsStoredStateAndTheToggleStoresIt) {
    struct Case {
        int stored;
        const char* shown;
    };
    for (const Case& c : {Case{1, "ON"}, Case{2, "NULL"}, Case{-1, "NULL"}, Case{0, "OFF"}}) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(RandomizeUI::StateText(c.stored), c.shown);
    }

    backend->SetRemoteConfig(nlohmann::ordered_json{{"enable_level_changer", "true"}});
    BootReady();
    ASSERT_TRUE(RunUntil([&] { return fx.HasLine(engine::LogType::Log, "Remote data loaded and ready"); }));
    // 2 is neither of the two named states, so the label must read "NULL", while the toggle
    // further down must take the same value as on.
    PlayerPrefs::SetInt(ToggleBlockSpawn::togglePref, 2);
    MakeDisplays();
    fx.Frames(2);
    EXPECT_EQ(status->text(), "NULL");

    auto* object = engine::GameObject::CreateUI("Spawn toggle");
    object->SetActive(false);
    auto* toggle = object->AddComponent<engine::Toggle>();
    // toggleOn is set before the object is activated, because OnEnable reads the preference into
    // that toggle and starts listening to it.
    object->AddComponent<ToggleBlockSpawn>()->toggleOn = toggle;
    object->SetActive(true);
    EXPECT_TRUE(toggle->isOn()); // any value but 0 is on
    toggle->SetIsOn(false);
    // The fallback 9 differs from both values the toggle stores, so a missing key cannot pass for
    // a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(ToggleBlockSpawn::togglePref, 9), 0);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "ToggleBlockSpawn: Randomize Block spawn = 0"));
    // The label follows the preference in Update, so a frame must pass before the new text can be
    // read.
    fx.Frame();
    EXPECT_EQ(status->text(), "OFF");
    toggle->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt(ToggleBlockSpawn::togglePref, 9), 1);
    fx.Frame();
    EXPECT_EQ(status->text(), "ON");
}

} // namespace
} // namespace Tessary::Testing
