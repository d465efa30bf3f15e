/*
 * Moves a playhead along a timeline, telling clips and firing markers as it passes them. While
 * enabled, the player is registered with the engine, and each Advance handles one stretch of time:
 * clips first, then markers, then the end. Callbacks may change or destroy the player, so Advance
 * checks after each one whether its play still stands. Every jump goes through Rewind, which makes
 * the clips start afresh and marks the play as changed.
 */
#include "engine/TimelinePlayer.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SignalReceiver.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace engine {

void TimelinePlayer::AddSignal(double time, int reaction) {
    if (time < 0) throw rt::ArgumentOutOfRangeException("time", "A marker's time is 0 or more.");
    // Kept in time order; a marker at an existing time goes after the ones there.
    auto at = std::upper_bound(_signals.begin(), _signals.end(), time,
                               [](double t, const Signal& signal) { return t < signal.time; });
    _signals.insert(at, Signal{time, reaction});
}

void TimelinePlayer::AddClip(Clip clip) {
    if (clip.start < 0) throw rt::ArgumentOutOfRangeException("start", "A clip starts at 0 or later.");
    // Written as a negation so that NaN is refused too; the length is later a divisor for the
    // progress.
    if (!(clip.duration > 0)) throw rt::ArgumentOutOfRangeException("duration", "A clip lasts more than 0 seconds.");
    _clips.push_back(std::move(clip));
    _clipStarted.push_back(false);
}

double TimelinePlayer::duration() const {
    if (_duration) return *_duration;
    double end = 0;
    for (const Signal& signal : _signals) end = std::max(end, signal.time);
    for (const Clip& clip : _clips) end = std::max(end, clip.start + clip.duration);
    return end;
}

void TimelinePlayer::SetDuration(double seconds) {
    if (seconds < 0) throw rt::ArgumentOutOfRangeException("seconds", "A duration is 0 or more.");
    _duration = seconds;
}

void TimelinePlayer::Rewind(double seconds) {
    _time = std::clamp(seconds, 0.0, duration());
    std::fill(_clipStarted.begin(), _clipStarted.end(), false);
    _includeFrom = true;
    ++_generation;
}

void TimelinePlayer::SetTime(double seconds) { Rewind(seconds); }

void TimelinePlayer::Play() {
    if (_playing) return;
    Rewind(_time >= duration() ? 0 : _time);
    _playing = true;
}

void TimelinePlayer::Stop() {
    if (!_playing) return;
    Finish();
}

void TimelinePlayer::Finish() {
    // The player is fully reset before the event, so a listener can call Play at once and begin a
    // new run from 0.
    _playing = false;
    Rewind(0);
    stopped.Raise(this);
}

void TimelinePlayer::Advance(double deltaTime) {
    if (!_playing) return;
    const double from = _time, end = duration();
    // A negative delta counts as 0, so time does not run backwards here.
    const double to = std::min(from + std::max(deltaTime, 0.0), end);
    const bool includeFrom = _includeFrom;
    _includeFrom = false;
    _time = to;
    // The playing flag alone would miss a callback that stops the player and plays it again; the
    // changed count reveals it.
    const unsigned long long generation = _generation;
    Ref<TimelinePlayer> self(this);
    auto unchanged = [&] { return self && _playing && _generation == generation; };

    for (size_t i = 0; i < _clips.size(); ++i) {
        const Clip& clip = _clips[i];
        const double clipEnd = clip.start + clip.duration;
        // The stretch [from, to] (from itself only at a play's start) meets the clip.
        const bool meets = to >= clip.start && (from < clipEnd || (includeFrom && from <= clipEnd));
        if (!meets) continue;
        if (!_clipStarted[i]) {
            _clipStarted[i] = true;
            if (clip.started) {
                auto started = clip.started; // the call may add clips
                started();
                if (!unchanged()) return;
            }
        }
        // Indexed anew, because the started call may have added clips and so moved the vector's
        // storage from under the reference above.
        if (_clips[i].processFrame) {
            // A clip from 1 to 2 that the stretch 1.9 to 2.4 runs past gets time 1 and progress 1,
            // so its last frame is not lost.
            const double clipTime = std::clamp(to - _clips[i].start, 0.0, _clips[i].duration);
            auto process = _clips[i].processFrame;
            process(clipTime, clipTime / _clips[i].duration);
            if (!unchanged()) return;
        }
    }

    // The markers due in this stretch, taken before any of them runs (a reaction may add markers).
    std::vector<int> due;
    // A marker at 0.5 fires in the stretch from 0.4 to 0.5 and not again in the next, which leaves
    // out its own start.
    for (const Signal& signal : _signals)
        if ((signal.time > from || (includeFrom && signal.time == from)) && signal.time <= to) due.push_back(signal.reaction);
    for (int reaction : due) {
        // Looked up for each marker, since an earlier reaction may have removed the receiver.
        if (auto* receiver = gameObject()->GetComponent<SignalReceiver>()) receiver->Notify(reaction);
        if (!unchanged()) return;
    }

    if (to >= end) Finish();
}

void TimelinePlayer::OnEnable() {
    Engine::Current().RegisterTimeline(detail::Key(), this);
    if (playOnAwake) {
        // OnDisable leaves the playing flag and the time as they are, so they are reset here to
        // replay from 0. Without playOnAwake, an interrupted play carries on where it stood.
        _playing = false;
        Rewind(0);
        _playing = true;
    }
}

void TimelinePlayer::OnDisable() { Engine::Current().UnregisterTimeline(detail::Key(), this); }

} // namespace engine
