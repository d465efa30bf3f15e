/*
 * Checks the settings panel in both directions: stored values in, toggles and volumes out, then
 * toggles in, stored values and clicks out. Panel() builds a complete panel, a frame lets its
 * Start run, and the tests read the player preferences, the mute flag and the clips recorded for
 * the interface sounds. A last test covers a different component, which hides the developer
 * entries whenever its object is shown again.
 */
#include "sdk/Scripts/Account/GameSettings.h"
#include "sdk/Scripts/Account/DevSettingsHandler.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/UI/SoundEffectsTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Account {
namespace {

class GameSettingsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // The panel as the editor sets it up: its fields in place before it wakes.
    GameSettings* Panel() {
        auto* object = engine::GameObject::Create("Settings");
        // While the object is inactive the component does not wake; SetActive(true) below runs
        // Awake and OnEnable with the fields filled in.
        object->SetActive(false);
        auto* panel = object->AddComponent<GameSettings>();
        panel->music = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
        // Neither 0 nor 1, the two volumes the panel sets, so the test sees whether the volume was
        // written.
        panel->music->SetVolume(0.5f);
        panel->musicToggle = engine::GameObject::Create("Music Toggle")->AddComponent<engine::Toggle>();
        panel->effectsToggle = engine::GameObject::Create("Effects Toggle")->AddComponent<engine::Toggle>();
        object->SetActive(true);
        return panel;
    }
};

TEST_F(GameSettingsTest, TheSwitchesStartFromTheStoredValuesWithoutPlayingOrStoring) {
    struct Case {
        int storedMusic; // -1: none stored
        bool muted, musicOn;
        float musicVolume;
    };
    const Case cases[] = {{0, false, false, 0.0f}, {1, true, true, 1.0f}, {-1, false, true, 1.0f}};
    auto* sounds = UI::testing::AddSoundEffects();
    sounds->uiSwitch = engine::AudioClip::Create("switch", 0.1f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedMusic);
        // Removes the level the previous panel wrote back on waking; otherwise the -1 case would
        // find a stored 1.
        engine::PlayerPrefs::DeleteAll();
        if (c.storedMusic >= 0) engine::PlayerPrefs::SetInt("Music", c.storedMusic);
        UI::SoundEffects::SetMuted(c.muted);
        const auto playedBefore = UI::testing::PlayedClips(sounds).size();
        auto* panel = Panel();
        fx.Frame();
        EXPECT_EQ(panel->musicToggle->isOn(), c.musicOn);
        EXPECT_EQ(panel->effectsToggle->isOn(), !c.muted);
        EXPECT_EQ(panel->music->volume(), c.musicVolume);
        // The interface sounds' own source, silent while muted.
        EXPECT_EQ(panel->sound.Get(), sounds->gameObject()->GetComponent<engine::AudioSource>());
        EXPECT_EQ(UI::testing::PlayedClips(sounds).size(), playedBefore);
        // The default of -1 tells absent from stored: in the third case nothing was stored, yet 1
        // is expected, since waking writes the level back.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), c.musicOn ? 1 : 0);
        EXPECT_EQ(UI::SoundEffects::IsMuted(), c.muted);
        engine::Object::DestroyImmediate(panel->gameObject());
    }
}

TEST_F(GameSettingsTest, TheTogglesStoreTheirValueSetTheVolumeAndClick) {
    auto* sounds = UI::testing::AddSoundEffects();
    sounds->uiSwitch = engine::AudioClip::Create("switch", 0.1f);
    auto* panel = Panel();
    // Start finds the effects source in this frame; panel->sound is read below.
    fx.Frame();
    panel->musicToggle->SetIsOn(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_EQ(panel->music->volume(), 0.0f);
    panel->effectsToggle->SetIsOn(false);
    EXPECT_TRUE(UI::SoundEffects::IsMuted());
    EXPECT_EQ(panel->sound->volume(), 0.0f);
    // The second click is recorded although the effects were muted just before it: PlaySwitch runs
    // after the flag is set and does not check it.
    EXPECT_EQ(UI::testing::PlayedClips(sounds), (std::vector<std::string>{"switch", "switch"}));
    // Disabled, the panel hears its switches no more.
    panel->SetEnabled(false);
    panel->musicToggle->SetIsOn(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 0);
}

TEST_F(GameSettingsTest, TheDeveloperEntriesAreHiddenEveryTimeThePanelShows) {
    auto* object = engine::GameObject::Create("Dev Settings");
    auto* panel = object->AddComponent<DevSettingsHandler>();
    panel->devSettingsContainer = engine::GameObject::Create("Dev");
    panel->mediationDebuggerContainer = engine::GameObject::Create("Debugger");
    // Two rounds, because hiding the entries just the first time would pass a single one.
    for (int shown = 0; shown < 2; ++shown) {
        panel->devSettingsContainer->SetActive(true);
        panel->mediationDebuggerContainer->SetActive(true);
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_FALSE(panel->devSettingsContainer->activeSelf());
        EXPECT_FALSE(panel->mediationDebuggerContainer->activeSelf());
    }
    EXPECT_FALSE(DevSettingsHandler::IsMediationDebuggerAvailable());
}

} // namespace
} // namespace VantorSDK::Scripts::Account
