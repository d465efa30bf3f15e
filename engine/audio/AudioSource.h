#pragma once
// An audio source: a clip, a volume (0..1) and the other settings a scene sets. Playing is kept as
// state on the engine's unscaled clock (a clip plays for its length, or until stopped; a looping one
// until stopped), and every play and stop is recorded in order, so tests see what would be heard: the
// latest ones, up to a window a test may raise, so a source that lives through a long session holds
// flat memory.
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "runtime/RecentRecords.h"

#include <cstddef>
#include <deque>
#include <string>

namespace engine {

class AudioSource : public Component {
public:
    struct Played {
        std::string clip;     // the clip's name
        float volume = 0;     // the source's volume times the one-shot scale
        bool oneShot = false;
        bool stop = false;    // a Stop, not a play
        long long frame = 0;
    };

    AudioClip* clip() const { return _clip.Get(); }
    void SetClip(AudioClip* clip) { _clip = clip; }
    float volume() const { return _volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    AudioMixerGroup* outputAudioMixerGroup() const { return _output.Get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { _output = group; }

    // Starts the clip from the beginning (nothing without a clip).
    void Play();
    // Plays a clip once over whatever plays; nothing for a missing clip.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the current clip.
    float time() const;

    // Every play and stop since the last ClearRecord; an InvalidOperationException once some no longer
    // fit the window, so no check passes on plays it never saw.
    const std::deque<Played>& record() const;
    void ClearRecord();
    static constexpr std::size_t kDefaultRecordWindow = rt::RecentRecords<Played>::kDefaultWindow;
    // How many of the latest plays and stops are kept (at least one).
    void SetRecordWindowForTesting(std::size_t plays);

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<AudioClip> _clip;
    Ref<AudioMixerGroup> _output;
    float _volume = 1;
    bool _playing = false, _paused = false;
    double _startedAt = 0, _pausedAt = 0;
    double _oneShotsUntil = 0;
    rt::RecentRecords<Played> _record;
};

// The listener: its static volume scales everything heard (1 by default, reset at every boot).
class AudioListener : public Component {
public:
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
};

} // namespace engine
