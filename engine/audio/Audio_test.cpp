/*
 * Checks audio state through a booted engine, with no sound involved. The tests create clips,
 * sources and mixers, step frames to move the clock, then compare the playing state and the
 * recorded plays. They also cover the record's window, which throws on reading after an entry is
 * dropped, and the listener volume across a restart.
 */
#include "engine/audio/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class AudioTest : public engine::testing::EngineTest {
protected:
    // Boots before each test body, since clips and mixers are created through the current engine.
    void SetUp() override { fx.Boot(); }
};

TEST_F(AudioTest, SourcesPlayForTheClipsLengthAndRecordWhatWasPlayed) {
    auto* click = AudioClip::Create("click", 0.5f);
    auto* music = AudioClip::Create("theme", 2.0f);
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    EXPECT_FALSE(source->isPlaying()); // no clip: play on awake does nothing
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetVolume(0.5f);
    source->PlayOneShot(click, 0.5f);
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(source->isPlaying());
    // A frame advances 1/60 second here, so 31 frames are about 0.517 seconds, just past the
    // click's 0.5.
    fx.Frames(31);
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(music);
    source->Play();
    fx.Frames(60);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.0f, 1e-3f);
    source->Stop();
    source->Stop(); // not playing: not recorded again
    EXPECT_FALSE(source->isPlaying());
    // The one-shot, the play and the first stop; the null one-shot adds no entry.
    ASSERT_EQ(source->record().size(), 3u);
    EXPECT_EQ(source->record()[0].clip, "click");
    // Source volume 0.5 times the one-shot scale 0.5.
    EXPECT_FLOAT_EQ(source->record()[0].volume, 0.25f);
    EXPECT_TRUE(source->record()[0].oneShot);
    EXPECT_EQ(source->record()[1].clip, "theme");
    EXPECT_TRUE(source->record()[2].stop);

    source->loop = true;
    source->Play();
    // Five seconds, two and a half times the clip's length, so without loop it would have ended.
    fx.Frames(300);
    EXPECT_TRUE(source->isPlaying()); // a looping clip plays until stopped
    // Deactivating the object reaches OnDisable, which clears the playing state without a Stop
    // call.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

// A source keeps its latest plays only; once one was dropped its record refuses to be read until it is
// cleared, and a test that plays more raises the window first.
TEST_F(AudioTest, ASourceKeepsABoundedRecordThatRefusesAReadPastWhatItDropped) {
    auto* click = AudioClip::Create("click", 0.1f);
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    // One more than the window holds, the smallest count that drops an entry.
    const auto plays = AudioSource::kDefaultRecordWindow + 1;
    for (std::size_t i = 0; i < plays; ++i) source->PlayOneShot(click);
    EXPECT_THROW(source->record(), rt::InvalidOperationException);
    source->ClearRecord();
    source->PlayOneShot(click);
    EXPECT_EQ(source->record().size(), 1u);

    source->ClearRecord();
    source->SetRecordWindowForTesting(plays);
    for (std::size_t i = 0; i < plays; ++i) source->PlayOneShot(click);
    EXPECT_EQ(source->record().size(), plays);
    source->SetRecordWindowForTesting(1); // a smaller window drops at once what no longer fits
    EXPECT_THROW(source->record(), rt::InvalidOperationException);
}

TEST_F(AudioTest, MixerParametersMustBeExposedAndTheListenerVolumeResetsAtBoot) {
    auto* mixer = AudioMixer::Create("Master");
    mixer->ExposeParameter("soundVolume", 0);
    // Starts at a value the mixer never holds, so the check below fails if GetFloat returns true
    // without writing.
    float value = 1;
    EXPECT_TRUE(mixer->SetFloat("soundVolume", -80));
    EXPECT_TRUE(mixer->GetFloat("soundVolume", value));
    EXPECT_FLOAT_EQ(value, -80);
    EXPECT_FALSE(mixer->SetFloat("musicVolume", -80));
    EXPECT_FALSE(mixer->GetFloat("musicVolume", value));
    // Restores the value given to ExposeParameter, here 0, and keeps the parameter exposed.
    EXPECT_TRUE(mixer->ClearFloat("soundVolume"));
    mixer->GetFloat("soundVolume", value);
    EXPECT_FLOAT_EQ(value, 0);
    auto* effects = mixer->AddGroup("Effects");
    EXPECT_EQ(effects->audioMixer(), mixer);
    EXPECT_EQ(mixer->FindMatchingGroups("Eff"), std::vector<AudioMixerGroup*>{effects});

    AudioListener::SetVolume(0.2f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.2f);
    // The listener's state belongs to one engine run, so booting again brings back the default of
    // 1.
    fx.Restart();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

} // namespace
