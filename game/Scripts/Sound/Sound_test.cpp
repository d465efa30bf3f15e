// The game's sound service, its clip table and the settings toggles: mixer values from the stored
// switches, the limited path that never overlaps one clip, and the toggles of each type.
#include "game/Scripts/Sound/SoundBase.h"
#include "game/Scripts/Sound/SoundMute.h"
#include "game/Scripts/Sound/SoundProfile.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"
#include "sdk/Scripts/UI/SoundEffects.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace Tessary::Testing {
namespace {

using Scripts::Sound::SoundBase;
using Scripts::Sound::SoundMute;
using Scripts::Sound::SoundProfiles;
using VantorSDK::Scripts::UI::SoundEffects;
using engine::LogType;
using engine::PlayerPrefs;

// "Soft" leaves out the bomb sound that "Classic" has, which shows whether a switch clears old
// clips. The lengths 0.5 and 1.2 set the timing of the limited-path test.
const char* kTable = R"({"clips": [{"name": "pop", "length": 0.5}, {"name": "boom", "length": 1.2},
    {"name": "wheel_1", "length": 0.3}, {"name": "wheel_2", "length": 0.3}, {"name": "coins", "length": 1}],
    "profiles": [{"name": "Classic", "itemExplosion": "pop", "bombExplosion": "boom", "pinWheelSound": ["wheel_1", "wheel_2"]},
                 {"name": "Soft", "itemExplosion": "wheel_1"}],
    "cash": "coins", "music": ["boom"]})";

// Reads a mixer parameter and fails the test if it is not exposed. The start value 1 differs from
// both expected values, 0 and -80, so a failed read cannot pass for a good one.
float Mixer(const engine::AudioMixer* mixer, const char* parameter) {
    float value = 1;
    EXPECT_TRUE(mixer->GetFloat(parameter, value)) << parameter;
    return value;
}

// The pointers are null until Boot runs and belong to the latest boot, so a test that boots again
// must read them afresh.
class SoundTest : public ::testing::Test {
protected:
    engine::testing::EngineFixture fx;
    SoundBase* sound = nullptr;
    engine::AudioMixer* mixer = nullptr;

    // Boots a scene with the sound service, after storing the switches (empty: not stored).
    void Boot(std::optional<int> soundSwitch = std::nullopt, std::optional<int> musicSwitch = std::nullopt,
              const std::function<void()>& extras = {}) {
        fx.WriteResource("Settings/SoundProfiles.json", kTable);
        fx.Create();
        // Clears what an earlier case stored, so a switch passed as nullopt is really absent.
        PlayerPrefs::DeleteAll();
        if (soundSwitch) PlayerPrefs::SetInt("Sound", *soundSwitch);
        if (musicSwitch) PlayerPrefs::SetInt("Music", *musicSwitch);
        // The service is wired up completely inside this callback, so its sources, mixer and clips
        // are in place before the frame below.
        fx.Boot([&](engine::Scene) {
            auto* object = engine::GameObject::Create("Sound");
            sound = object->AddComponent<SoundBase>();
            sound->_soundAudioSource = object->AddComponent<engine::AudioSource>();
            sound->_prioritySoundAudioSource = object->AddComponent<engine::AudioSource>();
            mixer = engine::AudioMixer::Create("Game");
            // 5 is neither the on value 0 nor the off value -80, so a later reading of 0 or -80
            // proves that the service set it.
            mixer->ExposeParameter("soundVolume", 5);
            mixer->ExposeParameter("musicVolume", 5);
            sound->audioMixer = mixer;
            auto* table = engine::Resources::Load<SoundProfiles>(SoundProfiles::kPath);
            // A failed ASSERT leaves just this lambda, so the profiles and the extras are skipped
            // but Boot goes on.
            ASSERT_NE(table, nullptr);
            sound->LoadProfiles(*table);
            if (extras) extras();
        });
        // The service's Start must have run before a test looks at the mixer; this frame sees to
        // that.
        fx.Frame();
    }
    // Counts the clip's plays on the ordinary source since boot, leaving out stop records. Counts
    // add up through a test, and plays on the priority source do not appear.
    int Plays(const char* clip) const {
        int n = 0;
        for (const auto& played : sound->_soundAudioSource->record())
            if (played.clip == clip && !played.stop) ++n;
        return n;
    }
};

TEST_F(SoundTest, TheMixerFollowsTheStoredSwitchesAtStart) {
    struct Case {
        const char* name;
        std::optional<int> sound, music;
        float soundVolume, musicVolume;
    };
    // Each row gives the stored switches and then the expected decibels. The values 2 and 7 show
    // that only 1 means on, so not just 0 turns the sound off.
    const Case cases[] = {
        {"both on", 1, 1, 0, 0},
        {"sound off", 0, 1, -80, 0},
        {"music off", 1, 0, 0, -80},
        {"both off", 0, 0, -80, -80},
        {"a value other than 1 is off", 2, 7, -80, -80},
        {"never stored: on, as the toggles show it", std::nullopt, std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the previous case's run so that each row boots a new service, whose Start reads
        // that row's switches.
        fx.Shutdown();
        Boot(c.sound, c.music);
        EXPECT_EQ(Mixer(mixer, "soundVolume"), c.soundVolume);
        EXPECT_EQ(Mixer(mixer, "musicVolume"), c.musicVolume);
        // The default 1 is no expected value, so a volume that Start failed to store would show up
        // here.
        EXPECT_EQ(PlayerPrefs::GetFloat("soundVolume", 1), c.soundVolume);
        EXPECT_EQ(PlayerPrefs::GetFloat("musicVolume", 1), c.musicVolume);
    }
    // Uses the service of the last row, where both switches count as on: the music starts at 0,
    // goes to -80 and comes back.
    sound->MuteMusic(true);
    EXPECT_EQ(Mixer(mixer, "musicVolume"), -80);
    sound->MuteMusic(false);
    EXPECT_EQ(Mixer(mixer, "musicVolume"), 0);
}

// Follows one clip's entry in the busy list: added by the first play, still there at 0.45 s, gone
// after 0.5 s. The longer clip runs alongside to show that each clip is tracked by itself.
TEST_F(SoundTest, TheLimitedPathNeverOverlapsOneClipAndDropsTheRepeat) {
    Boot();
    auto* pop = sound->itemExplosion.Get();   // 0.5 s
    auto* boom = sound->bombExplosion.Get();  // 1.2 s
    ASSERT_TRUE(pop && boom);
    sound->PlayLimitSound(pop);
    // Dropped, not queued: the count stays 1 here and no late play turns up after the wait.
    sound->PlayLimitSound(pop);
    sound->PlayLimitSound(boom);
    EXPECT_EQ(Plays("pop"), 1);
    EXPECT_EQ(Plays("boom"), 1);
    fx.Frames(27); // 0.45 s: pop still plays
    sound->PlayLimitSound(pop);
    EXPECT_EQ(Plays("pop"), 1);
    // 27 + 6 = 33 frames make 0.55 s, past the 0.5 s of pop but well within the 1.2 s of boom. So
    // the next pop plays and the next boom is dropped.
    fx.Frames(6); // past 0.5 s
    sound->PlayLimitSound(pop);
    sound->PlayLimitSound(boom);
    EXPECT_EQ(Plays("pop"), 2);
    EXPECT_EQ(Plays("boom"), 1);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "SoundBase: Playing pop"));
    // The other paths always play; a missing clip plays nothing.
    sound->PlayOneShot(pop);
    sound->PlayOneShot(nullptr);
    sound->PlayLimitSound(nullptr);
    // The third play is the PlayOneShot, which ignores the busy list although pop had just started
    // through the limited path. The two null calls add nothing.
    EXPECT_EQ(Plays("pop"), 3);
    sound->PlayOneShotPriority(boom);
    // Plays does not see this source, so its record is read directly.
    ASSERT_EQ(sound->_prioritySoundAudioSource->record().size(), 1u);
    EXPECT_EQ(sound->_prioritySoundAudioSource->record()[0].volume, 1);
    sound->PlaySoundsRandom(sound->pinWheelSound);
    sound->PlaySoundsRandom({});
    // Either wheel clip may be picked, so the sum is checked: one play from the list of two and
    // none from the empty list.
    EXPECT_EQ(Plays("wheel_1") + Plays("wheel_2"), 1);
}

TEST_F(SoundTest, TheTableGivesTheFirstProfileAndTheServiceOutlivesItsSceneAlone) {
    Boot();
    EXPECT_EQ(sound->profileName, "Classic");
    EXPECT_EQ(sound->soundProfiles.size(), 2u);
    EXPECT_EQ(sound->cash->name(), "coins");
    // "Classic" names no click sound, which gives an empty reference and not a refused table.
    EXPECT_FALSE(sound->click);
    EXPECT_FLOAT_EQ(sound->bombExplosion->length(), 1.2f);
    sound->UseProfile(sound->soundProfiles[1]);
    EXPECT_EQ(sound->itemExplosion->name(), "wheel_1");
    // "Soft" has no bomb sound, so the one from "Classic" must be gone: a switch replaces the
    // whole profile and does not merge.
    EXPECT_FALSE(sound->bombExplosion);

    auto* copy = engine::GameObject::Create("Sound again")->AddComponent<SoundBase>();
    // This reference is taken while the object still exists and turns false once it is destroyed,
    // which the check after the frame relies on.
    engine::Ref<engine::GameObject> copyObject(copy->gameObject());
    fx.Frame();
    EXPECT_FALSE(copyObject);
    // Also covers OnDestroy: the copy's removal must not clear the registered service.
    EXPECT_EQ(SoundBase::Instance(), sound);
}

// Each table holds one fault, and loading it must give null, not a partly filled table.
TEST(SoundProfilesTest, ABrokenTableIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        const char* json;
    };
    // In the list case "pop" is a known clip, so the refusal must come from "roar": every entry is
    // checked, not just the first.
    const Case cases[] = {
        {"a profile naming a clip the table lacks", R"({"clips": [{"name": "pop", "length": 1}], "profiles": [{"click": "bang"}]})"},
        {"a list naming a clip the table lacks", R"({"clips": [{"name": "pop", "length": 1}], "profiles": [{"monster": ["pop", "roar"]}]})"},
        {"a clip named twice", R"({"clips": [{"name": "pop", "length": 1}, {"name": "pop", "length": 2}]})"},
        {"a negative length", R"({"clips": [{"name": "pop", "length": -1}]})"},
        {"a clip without a name", R"({"clips": [{"length": 1}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop so that each case has its own engine and resource file, and nothing
        // loaded for one table reaches the next.
        engine::testing::EngineFixture fx;
        fx.WriteResource("Settings/SoundProfiles.json", c.json);
        fx.Create();
        fx.Boot([](engine::Scene) {});
        EXPECT_EQ(engine::Resources::Load<SoundProfiles>(SoundProfiles::kPath), nullptr);
    }
}

// Adds a settings toggle to the sound scene. The toggle's own mixer stays unset, so these tests
// also cover the fallback to the service's mixer.
class SoundToggleTest : public SoundTest {
protected:
    engine::Toggle* toggle = nullptr;
    SoundMute* mute = nullptr;
    engine::Image* image = nullptr;
    engine::AudioSource* sdkSource = nullptr;

    void BootToggle(bool music, bool effects) {
        Boot(1, 1, [&] {
            auto* object = engine::GameObject::CreateUI("Toggle");
            // The object is inactive while it is put together, so OnEnable first runs at
            // SetActive(true) below, with the type flags and references set. Otherwise it would
            // see neither type ticked and never subscribe.
            object->SetActive(false);
            toggle = object->AddComponent<engine::Toggle>();
            image = object->AddComponent<engine::Image>();
            mute = object->AddComponent<SoundMute>();
            mute->Music = music;
            mute->SoundEffect = effects;
            mute->canvasRenderer = image;
            sdkSource = engine::GameObject::Create("SDK audio")->AddComponent<engine::AudioSource>();
            mute->vantorAudioSource = sdkSource;
            object->SetActive(true);
        });
    }
};

// Runs the same steps for both types: off, on, then off again with a disable and enable. The other
// type's volume is checked too, since a toggle must leave it alone.
TEST_F(SoundToggleTest, EachToggleStoresItsSwitchSetsTheMixerAndDimsWhileOff) {
    struct Case {
        const char* name;
        bool music;
        const char* switchKey;
        const char* volumeKey;
        const char* otherVolumeKey;
    };
    const Case cases[] = {{"the music toggle", true, "Music", "musicVolume", "soundVolume"},
                          {"the effects toggle", false, "Sound", "soundVolume", "musicVolume"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.Shutdown();
        BootToggle(c.music, !c.music);
        EXPECT_TRUE(toggle->isOn());
        EXPECT_EQ(image->color().a, 1);

        // SetIsOn notifies the listeners, unlike SetIsOnWithoutNotify, so this goes the way a
        // user's change would.
        toggle->SetIsOn(false);
        // The default 9 tells a stored 0 from a switch that was never written.
        EXPECT_EQ(PlayerPrefs::GetInt(c.switchKey, 9), 0);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.volumeKey, 9), -80);
        EXPECT_EQ(Mixer(mixer, c.volumeKey), -80);
        EXPECT_EQ(Mixer(mixer, c.otherVolumeKey), 0);
        EXPECT_FLOAT_EQ(image->color().a, 0.3f);
        // Only the effects toggle mutes the interface sounds and the SDK source; for the music
        // toggle both must stay unmuted.
        EXPECT_EQ(SoundEffects::IsMuted(), !c.music);
        EXPECT_EQ(sdkSource->mute, !c.music);

        toggle->SetIsOn(true);
        EXPECT_EQ(PlayerPrefs::GetInt(c.switchKey, 9), 1);
        EXPECT_EQ(Mixer(mixer, c.volumeKey), 0);
        EXPECT_EQ(image->color().a, 1);
        EXPECT_FALSE(SoundEffects::IsMuted());
        EXPECT_FALSE(sdkSource->mute);

        // Shown from the stored switch the next time.
        toggle->SetIsOn(false);
        toggle->gameObject()->SetActive(false);
        // Makes the toggle show the wrong state while disabled. Nothing is stored by this, since
        // OnDisable has unsubscribed and the call does not notify, so OnEnable must bring back the
        // stored off state.
        toggle->SetIsOnWithoutNotify(true);
        toggle->gameObject()->SetActive(true);
        EXPECT_FALSE(toggle->isOn());
    }
}

// Both wrong set-ups must log their own line and leave the toggle without a listener.
TEST_F(SoundToggleTest, AToggleOfBothTypesOrNeitherSaysSoAndChangesNothing) {
    struct Case {
        const char* name;
        bool music, effects;
        const char* line;
    };
    const Case cases[] = {{"both", true, true, "SoundMute: Only check one type."},
                          {"neither", false, false, "SoundMute: Please check the type of audio."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.Shutdown();
        BootToggle(c.music, c.effects);
        EXPECT_TRUE(fx.HasLine(LogType::Log, c.line));
        // Flips the toggle from whatever state it has, so a real change takes place. The values
        // below must still be the ones from boot: switches 1 and volumes 0.
        toggle->SetIsOn(!toggle->isOn());
        EXPECT_EQ(PlayerPrefs::GetInt("Music", 9), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Sound", 9), 1);
        EXPECT_EQ(Mixer(mixer, "musicVolume"), 0);
        EXPECT_EQ(Mixer(mixer, "soundVolume"), 0);
        EXPECT_FALSE(sdkSource->mute);
    }
}

} // namespace
} // namespace Tessary::Testing
