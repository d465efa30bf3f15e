#pragma once
// Plays a timeline (what an editor saves as a timeline asset with its director): signal markers at set
// times, each calling reaction N of the SignalReceiver on the same object, and clips, stretches of the
// timeline that are told when the time enters them and, every frame the time lies in them, their own
// time and progress. The animator pass of the frame loop (Update.AnimatorUpdate, after the animators)
// advances every enabled player of an active object that is playing, by the frame's scaled delta.
//
//   auto* timeline = go->AddComponent<engine::TimelinePlayer>();     // plays on enable
//   timeline->AddClip({0, 0.5, {}, [head](double, double p) { head->SetLocalPosition({12 * p, 0, 0}); }});
//   timeline->AddSignal(0.55, 2);                                     // reaction 2 of the receiver
//
// Per advance from time t0 to t1 (the end at most): the clips overlapping the stretch are told, in the
// order they were added (a clip entered for the first time gets its start first; its frame gets the clip
// time t1 − start, at most its length, and that time over its length); then the markers in (t0, t1] fire
// in time order (markers at one time in the order they were added), and, on the first advance after Play
// or SetTime, the markers at the time it starts from too. Markers fire in the frame loop, never inside Play, so code that
// spawns a template binds its reactions before the first marker. Reaching the end stops the player: its
// time goes back to 0 and `stopped` is raised. A clip's or reaction's call that stops, restarts or moves
// the player, or destroys it, ends that advance.
#include "engine/Component.h"
#include "runtime/Event.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine {

class TimelinePlayer : public Component {
public:
    struct Clip {
        double start = 0;
        double duration = 1;
        // When the time first enters the clip during a play.
        std::function<void()> started;
        // Every advance whose stretch overlaps the clip: the clip's own time (0 to duration) and progress
        // (0 to 1).
        std::function<void(double clipTime, double progress)> processFrame;
    };

    // Whether enabling the component plays the timeline from its start (pooled copies replay).
    bool playOnAwake = true;
    // Raised when the play ends: at the end of the timeline or by Stop.
    rt::Event<TimelinePlayer*> stopped;

    // A marker calling reaction `reaction` at `time` seconds. A negative time raises
    // ArgumentOutOfRangeException.
    void AddSignal(double time, int reaction);
    // A clip; a negative start or a duration not above 0 raises ArgumentOutOfRangeException.
    void AddClip(Clip clip);
    int signalCount() const { return static_cast<int>(_signals.size()); }
    int clipCount() const { return static_cast<int>(_clips.size()); }

    // The length set with SetDuration, or else the end of the last marker or clip.
    double duration() const;
    // A negative duration raises ArgumentOutOfRangeException.
    void SetDuration(double seconds);
    double time() const { return _time; }
    // Moves the time (clamped into [0, duration]) without firing what lies between; the clips are entered
    // afresh from there.
    void SetTime(double seconds);
    bool playing() const { return _playing; }

    // Plays from the current time (from 0 when it stands at the end). Playing already: nothing changes.
    void Play();
    // Ends the play: time back to 0, `stopped` raised. Not playing: nothing happens.
    void Stop();

    // The frame loop's pass: the time moves on by the delta (seconds).
    void Advance(double deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Signal {
        double time;
        int reaction;
    };
    void Finish();
    // Resets what a play has told the clips.
    void Rewind(double seconds);

    std::vector<Signal> _signals;
    std::vector<Clip> _clips;
    std::vector<bool> _clipStarted;
    std::optional<double> _duration;
    double _time = 0;
    bool _playing = false;
    // The markers at the time the play starts from are still due.
    bool _includeFrom = true;
    // Counts stops, restarts and moves, so a call made during an advance that changes the play is noticed.
    unsigned long long _generation = 0;
};

} // namespace engine
