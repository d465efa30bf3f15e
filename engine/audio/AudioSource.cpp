/*
 * Models playback as timestamps instead of sound: Play stores a start time, and isPlaying() and
 * time() compare it with the clock when asked. Nothing ticks per frame, so _playing stays set
 * after a clip runs out. One-shots share a single end time, apart from the main clip's state.
 */
#include "engine/audio/AudioSource.h"

#include "engine/RunStatic.h"
#include "engine/Time.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace engine {

namespace {
struct ListenerState {
    float volume = 1;
    bool paused = false;
};
RunStatic<ListenerState> g_listener;

double Now() { return Time::unscaledTimeAsDouble(); }
} // namespace

float AudioListener::volume() { return g_listener->volume; }
void AudioListener::SetVolume(float volume) { g_listener->volume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::pause() { return g_listener->paused; }
void AudioListener::SetPause(bool paused) { g_listener->paused = paused; }

void AudioSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { _playing = _paused = false; }

void AudioSource::Play() {
    if (!_clip) return;
    _playing = true;
    _paused = false;
    _startedAt = Now();
    _record.Add({_clip->name(), _volume, false, false, Time::frameCount()});
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    // Keeps the later end, so a short one-shot doesn't cut off a longer one: with ends at 5.0 and
    // then 4.2, it stays 5.0.
    _oneShotsUntil = std::max(_oneShotsUntil, Now() + clip->length());
    _record.Add({clip->name(), _volume * volumeScale, true, false, Time::frameCount()});
}

void AudioSource::Stop() {
    // Must be read before the fields below are cleared, or no stop would ever be recorded.
    bool wasPlaying = isPlaying();
    _playing = _paused = false;
    _oneShotsUntil = 0;
    if (wasPlaying) _record.Add({_clip ? _clip->name() : std::string(), _volume, false, true, Time::frameCount()});
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    _paused = true;
    _pausedAt = Now();
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    // Shifts the start by the paused span so the position is kept: started at 10, paused at 12 and
    // resumed at 15, the start becomes 13 and time() still gives 2.
    _startedAt += Now() - _pausedAt;
}

float AudioSource::time() const {
    if (!_playing || !_clip) return 0;
    double elapsed = (_paused ? _pausedAt : Now()) - _startedAt;
    float length = _clip->length();
    // Subtracts the whole loops played: 5 seconds into a 2-second clip gives 5 - 2 * 2 = 1. The
    // length check avoids dividing by zero.
    if (loop && length > 0) return static_cast<float>(elapsed - length * static_cast<long long>(elapsed / length));
    return static_cast<float>(std::min<double>(elapsed, length));
}

bool AudioSource::isPlaying() const {
    if (_paused) return false;
    if (_playing && _clip && (loop || Now() - _startedAt < _clip->length())) return true;
    return Now() < _oneShotsUntil;
}

const std::deque<AudioSource::Played>& AudioSource::record() const { return _record.View("the audio source"); }

void AudioSource::ClearRecord() { _record.Clear(); }

void AudioSource::SetRecordWindowForTesting(std::size_t plays) { _record.SetWindow(plays); }

} // namespace engine
