/*
 * Drives the sound service through its static switch, its plays, the event channel, the settings
 * panel and the components that play clips. Results are read from three places: what the audio
 * source recorded, the logged lines and the stored preferences. Stored preferences outlive a
 * restart of the engine while scene objects do not, so table-driven tests restart for each case
 * and clear the preferences where the starting state matters.
 */
#include "sdk/Scripts/UI/SoundEffects.h"

#include "engine/PlayerPrefs.h"
#include "engine/ScriptableObject.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/UI/SoundEffectsChannel.h"
#include "sdk/Scripts/UI/PlayAudio.h"
#include "sdk/Scripts/UI/PlayAudioOnEnable.h"
#include "sdk/Scripts/UI/PopupSound.h"
#include "sdk/Scripts/UI/SoundEffectsTestSupport.h"
#include "sdk/Scripts/UI/SoundHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace VantorSDK::Scripts;
using Channels::SoundEffectsChannel;
using UI::SoundEffects;
using UI::testing::AddSoundEffects;
using UI::testing::PlayedClips;
using engine::AudioListener;
using engine::LogType;
using engine::PlayerPrefs;
using ::testing::ElementsAre;

namespace {

class SoundEffectsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // An empty result means the key was never stored, which a plain read with a default could not
    // tell apart from a stored value.
    static std::optional<int> StoredSound() {
        if (!PlayerPrefs::HasKey(SoundEffects::SOUND_EFFECTS_PREFS_KEY)) return std::nullopt;
        return PlayerPrefs::GetInt(SoundEffects::SOUND_EFFECTS_PREFS_KEY);
    }
};

} // namespace

// Each case sets the switch with no service present, checks the answer, then adds a service and
// checks again. The first answer comes from the preference and the second from the flag that the
// new service's Awake has set.
TEST_F(SoundEffectsTest, TheMuteSwitchIsStoredWorksWithoutAServiceAndCarriesIntoTheNextService) {
    struct Case {
        const char* name;
        std::function<void()> before; // run before the service exists
        bool mutedWithout;
        bool mutedWith;
        float sourceVolume;
    };
    // Toggling twice from an absent key stores 0 and then 1, so it ends unmuted. A stored 2 is not
    // 1, so the new service's Awake calls Mute, which replaces the 2 with 0.
    const Case cases[] = {
        {"never stored", [] {}, false, false, 1},
        {"muted without a service", [] { SoundEffects::Mute(); }, true, true, 0},
        {"stored as 1", [] { PlayerPrefs::SetInt("Sound", 1); }, false, false, 1},
        {"any other stored value counts as muted", [] { PlayerPrefs::SetInt("Sound", 2); }, true, true, 0},
        {"toggled twice", [] { SoundEffects::ToggleMuted(); SoundEffects::ToggleMuted(); }, false, false, 1},
        {"disabled", [] { SoundEffects::SetSoundEnabled(false); }, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The restart removes the previous case's service, so the switch is really used without
        // one. Clearing the preferences afterwards drops the value that service stored back.
        fx.Restart();
        PlayerPrefs::DeleteAll();
        c.before();
        EXPECT_EQ(SoundEffects::IsMuted(), c.mutedWithout);
        auto* sounds = AddSoundEffects();
        EXPECT_EQ(SoundEffects::IsMuted(), c.mutedWith);
        EXPECT_EQ(SoundEffects::IsNotMuted(), !c.mutedWith);
        EXPECT_EQ(SoundEffects::VolumeLevel(), c.mutedWith ? 0 : 1);
        EXPECT_EQ(sounds->audioSource()->volume(), c.sourceVolume);
        EXPECT_EQ(StoredSound(), c.mutedWith ? 0 : 1); // the new service stores the state back
    }
}

// Muting touches only the service's source, so the listener stays at 0.25 until Unmute sets it to
// 1.
TEST_F(SoundEffectsTest, UnmuteRestoresTheListenerVolumeAndMuteLeavesIt) {
    auto* sounds = AddSoundEffects();
    AudioListener::SetVolume(0.25f);
    SoundEffects::Mute();
    EXPECT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_EQ(sounds->audioSource()->volume(), 0);
    SoundEffects::Unmute();
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(sounds->audioSource()->volume(), 1);
    EXPECT_EQ(StoredSound(), 1);
    fx.Restart();
    EXPECT_EQ(StoredSound(), 1); // saved at once
}

TEST_F(SoundEffectsTest, PlaysStartWhateverTheMuteStateAndMutingOnlyLowersTheVolume) {
    auto* sounds = AddSoundEffects();
    SoundEffects::Mute();
    sounds->PlaySound(sounds->uiButton1.Get());
    SoundEffects::Unmute();
    SoundEffects::PlayClip(sounds->uiAlert.Get());
    // This is a reference to the source's own record, so the size read further down includes the
    // plays made after this line.
    const auto& record = sounds->audioSource()->record();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].clip, "click");
    EXPECT_EQ(record[0].volume, 0);
    EXPECT_TRUE(record[0].oneShot);
    EXPECT_EQ(record[1].clip, "alert");
    EXPECT_EQ(record[1].volume, 1);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "SoundEffects: Playing click"));

    auto* music = engine::AudioClip::Create("music", 30);
    sounds->audioSource()->SetClip(music);
    sounds->audioSource()->Play();
    sounds->PlaySingleSound(sounds->uiAlert.Get()); // stops the music first
    EXPECT_FALSE(sounds->audioSource()->record().back().stop);
    // PlaySingleSound stops the source and then starts the clip, so the stop is the entry just
    // before the last one.
    EXPECT_TRUE(sounds->audioSource()->record()[record.size() - 2].stop);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "SoundEffects: Playing single sound alert"));
}

// With frames 0.05 s apart the first click is still held and the second is dropped. At 0.15 s the
// 0.1 s hold has run out, the coroutine has removed the entry, and the click starts again.
TEST_F(SoundEffectsTest, ALimitedPlayStartsAClipAtMostOncePerTenthOfASecondOfGameTime) {
    struct Case {
        double apart;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {0.05, {"click", "alert"}},
        {0.15, {"click", "alert", "click"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apart);
        // A new service begins with an empty list of held clips, so no hold carries over from the
        // previous case.
        fx.Restart();
        auto* sounds = AddSoundEffects();
        sounds->PlayLimitSound(sounds->uiButton1.Get());
        sounds->PlayLimitSound(sounds->uiAlert.Get()); // other clips are not held back
        fx.Frame(c.apart);
        sounds->PlayLimitSound(sounds->uiButton1.Get());
        EXPECT_EQ(PlayedClips(sounds), c.played);
    }
    // Game time: a paused game keeps the clip held.
    fx.Restart();
    auto* sounds = AddSoundEffects();
    // At time scale 0 the half-second frame adds no game time, so the wait of 0.1 s does not end
    // and the second play is dropped.
    engine::Time::SetTimeScale(0);
    sounds->PlayTestClip();
    fx.Frame(0.5);
    sounds->PlayTestClip();
    EXPECT_THAT(PlayedClips(sounds), ElementsAre("play"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "playing test clip"));
}

TEST_F(SoundEffectsTest, PlayClipAndTheOtherPlaysReportWhatIsMissing) {
    auto* clip = engine::AudioClip::Create("chime");
    SoundEffects::PlayClip(clip);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "No SoundEffects instance is created; cannot play 'chime'"));

    auto* bare = engine::GameObject::Create("No source")->AddComponent<SoundEffects>();
    EXPECT_NO_THROW(bare->PlaySound(clip)); // logs, plays nothing
    EXPECT_NO_THROW(bare->PlaySingleSound(clip));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "SoundEffects: Playing chime"));
    // PlayClip and PlaySoundsRandom go through Instance(), so the service without a source is
    // removed before the next one is added; the plays below then reach a service that can record
    // them.
    engine::Object::DestroyImmediate(bare->gameObject());

    auto* sounds = AddSoundEffects();
    // A null clip is refused before the service is looked up, so this error appears even though a
    // service exists. The empty record checked below covers this call as well as the empty list.
    SoundEffects::PlayClip(nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "cannot play a null AudioClip"));
    sounds->PlaySoundsRandom({});
    EXPECT_TRUE(PlayedClips(sounds).empty());
    // The pick is random, so the test checks only that exactly one clip started and that it came
    // from the list.
    sounds->PlaySoundsRandom({clip, sounds->uiAlert.Get()});
    ASSERT_EQ(PlayedClips(sounds).size(), 1u);
    EXPECT_THAT(PlayedClips(sounds)[0], ::testing::AnyOf("chime", "alert"));
}

// The two recorded ticks are the channel's plain play and its first limited one. A plain play does
// not enter the list of held clips, so it does not block the limited play after it. The third tick
// falls within the hold, and both plays after Mute stop at the channel's own check.
TEST_F(SoundEffectsTest, TheChannelPlaysUnlessMutedAndNotifiesNoSubscriber) {
    auto* channel = engine::ScriptableObject::CreateInstance<SoundEffectsChannel>();
    int heard = 0;
    channel->AddOnEventRaised(rt::Delegate<engine::AudioClip*>([&](engine::AudioClip*) { ++heard; }));
    auto* clip = engine::AudioClip::Create("tick");
    channel->PlayLimitSound(clip); // no service: nothing, no error
    EXPECT_EQ(fx.CountLines(LogType::Error), 0u);

    auto* sounds = AddSoundEffects();
    channel->PlaySound(clip);
    channel->PlayLimitSound(clip);
    channel->PlayLimitSound(clip); // held by the limit
    SoundEffects::Mute();
    channel->PlaySound(clip);
    channel->PlayLimitSound(sounds->uiAlert.Get());
    EXPECT_THAT(PlayedClips(sounds), ElementsAre("tick", "tick"));
    EXPECT_EQ(heard, 0);
}

TEST_F(SoundEffectsTest, TheSettingsPanelFollowsAndFlipsTheStoredSwitches) {
    struct Case {
        std::optional<int> storedMusic;
        bool soundMuted;
        float musicVolumeAtStart;
        bool musicOffAtStart;
        int musicAfterPress;
        float musicVolumeAfterPress;
        bool musicOffAfterPress;
    };
    // A stored 5 is handed to the source as volume 5 and reads back as 1, so the source caps it.
    // Awake stores the 5 back unchanged; the press then treats it as on and stores 0.
    const Case cases[] = {
        {std::nullopt, false, 1, false, 0, 0, true},
        {1, true, 1, false, 0, 0, true},
        {0, false, 0, true, 1, 1, false},
        {5, false, 1, false, 0, 0, true}, // any value but 0 is on: the press silences it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedMusic ? *c.storedMusic : -1);
        fx.Restart();
        PlayerPrefs::DeleteAll();
        if (c.storedMusic) PlayerPrefs::SetInt("Music", *c.storedMusic);
        if (c.soundMuted) SoundEffects::Mute();
        engine::GameObject* soundOff = nullptr;
        engine::GameObject* musicOff = nullptr;
        engine::AudioSource* musicSource = nullptr;
        engine::AudioSource* soundSource = nullptr;
        UI::SoundHandler* handler = nullptr;
        // The scene is built inside the restart, so the handler's references are already set when
        // its Awake reads them. The preferences were written before this second restart because
        // Awake takes the starting volumes and indicators from them.
        fx.Restart([&](engine::Scene) {
            soundOff = engine::GameObject::Create("SoundOff");
            musicOff = engine::GameObject::Create("MusicOff");
            soundOff->SetActive(false);
            musicOff->SetActive(false);
            musicSource = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
            soundSource = engine::GameObject::Create("Sound")->AddComponent<engine::AudioSource>();
            handler = engine::GameObject::Create("Settings")->AddComponent<UI::SoundHandler>();
            handler->SoundOff = soundOff;
            handler->MusicOff = musicOff;
            handler->Music = musicSource->gameObject();
            handler->Sound = soundSource->gameObject();
        });
        EXPECT_EQ(musicSource->volume(), c.musicVolumeAtStart);
        EXPECT_EQ(soundSource->volume(), c.soundMuted ? 0 : 1);
        EXPECT_EQ(musicOff->activeSelf(), c.musicOffAtStart);
        EXPECT_EQ(soundOff->activeSelf(), c.soundMuted);
        EXPECT_TRUE(fx.HasLine(LogType::Log, "SoundHandler: Sound level is " + std::string(c.soundMuted ? "0" : "1")));
        // The fallback of -1 matches none of the expected values, so a key that was not written
        // fails the check.
        EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), c.storedMusic.value_or(1)); // stored back

        handler->OnMusicButtonPressed();
        EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), c.musicAfterPress);
        EXPECT_EQ(musicSource->volume(), c.musicVolumeAfterPress);
        EXPECT_EQ(musicOff->activeSelf(), c.musicOffAfterPress);

        // This scene has no SoundEffects service, so the press changes the stored preference alone
        // and IsMuted reads it back from there.
        handler->OnSoundButtonPressed();
        EXPECT_EQ(SoundEffects::IsMuted(), !c.soundMuted);
        EXPECT_EQ(soundOff->activeSelf(), !c.soundMuted);
    }
    // With the key gone vibration counts as on, so the first press stores 0 and the second stores
    // 1. The handler has no objects assigned here, and its Awake skips each missing one.
    PlayerPrefs::DeleteKey(UI::SoundHandler::VIBRATION_PREFS_KEY);
    auto* handler = engine::GameObject::Create("Settings")->AddComponent<UI::SoundHandler>();
    handler->OnVibrationButtonPressed();
    EXPECT_EQ(PlayerPrefs::GetInt("Vibration", -1), 0);
    handler->OnVibrationButtonPressed();
    EXPECT_EQ(PlayerPrefs::GetInt("Vibration", -1), 1);
}

TEST_F(SoundEffectsTest, ClipPlayersPlayOnDemandOrWhenShown) {
    auto* sounds = AddSoundEffects();
    auto* popup = engine::GameObject::Create("Popup");
    // The popup is inactive while its components are added, so nothing plays until it is shown and
    // the clip can be set first.
    popup->SetActive(false);
    popup->AddComponent<UI::PopupSound>();
    auto* onEnable = popup->AddComponent<UI::PlayAudioOnEnable>();
    onEnable->clip = engine::AudioClip::Create("whoosh");
    auto* onDemand = engine::GameObject::Create("Button")->AddComponent<UI::PlayAudio>();
    onDemand->clip = sounds->uiButton1;

    popup->SetActive(true);
    onDemand->PlaySound();
    popup->SetActive(false);
    popup->SetActive(true);
    // Each showing plays the popup sound and then the whoosh, in the order the components were
    // added. The button's click falls between the two showings, and hiding the popup plays
    // nothing.
    EXPECT_THAT(PlayedClips(sounds), ElementsAre("alert", "whoosh", "click", "alert", "whoosh"));

    engine::Object::DestroyImmediate(sounds->gameObject());
    // The button keeps its own reference to the clip, so the error can still name it after the
    // service is gone.
    onDemand->PlaySound();
    popup->SetActive(false);
    popup->SetActive(true);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "No SoundEffects instance is created; cannot play 'click'"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "No SoundEffects instance is created; cannot play the popup sound"));
}
