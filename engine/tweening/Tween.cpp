/*
 * Runs the clock behind a tween and turns local time into a loop number, a position within that
 * loop and the callbacks due on the way. Advance scales the frame's delta and hands the new time
 * to GotoTime, which calls Startup on the first run past the delay, shows values through Apply and
 * announces loop ends and completion. FinishIfAtEnd then stops the tween and kills it if auto-kill
 * is on. The clock, loop count and state flags are shared with the controls, and a callback may
 * change them mid-step, which is why _active is read again along the way.
 */
#include "engine/tweening/Tween.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/YieldInstruction.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Frame deltas add up to a hair below or above a duration; closer than this counts as reached.
constexpr double kEndTolerance = 1e-7;
// A huge jump of an endless tween crosses at most this many loops per advance.
constexpr int kMaxLoopsPerStep = 1000;

} // namespace

void TweenSettings::Reset() {
    defaultEaseType = Ease::OutQuad;
    defaultAutoPlay = true;
    defaultAutoKill = true;
    defaultLoopType = LoopType::Restart;
    defaultUpdateIndependent = false;
    timeScale = 1;
}

// The defaults are read once, at construction, so changing a setting later leaves existing tweens
// as they are.
Tween::Tween()
    : _loopType(TweenSettings::defaultLoopType), _ease(TweenSettings::defaultEaseType),
      _independent(TweenSettings::defaultUpdateIndependent), _autoKill(TweenSettings::defaultAutoKill),
      _playing(TweenSettings::defaultAutoPlay) {}

// --- settings ------------------------------------------------------------------------------------------

Tween& Tween::SetDelay(float seconds) {
    // The delay is fixed once the tween has started: GotoTime subtracts it from the clock, so a
    // change would shift the position already reached.
    if (!_started) _delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!_started) {
        // Every negative count becomes -1 and 0 becomes 1, so the rest of the code can test for <
        // 0 and multiply by the count otherwise.
        _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        _loopType = type;
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    _ease = ease == Ease::Unset ? TweenSettings::defaultEaseType : ease;
    _overshoot = overshootOrAmplitude;
    _period = period;
    // EaseAt prefers a custom ease, so an old one has to go or the named ease would have no
    // effect.
    _customEase = nullptr;
    return *this;
}
Tween& Tween::SetEase(AnimationCurve curve) {
    // The curve is read over its own time span, scaled to the loop.
    _customEase = [curve = std::move(curve)](float t) {
        // With keys from 0.5 to 2.5, a fraction of 0.25 reads the curve at 1.0. A curve without
        // keys has no span to read and gives linear progress.
        const auto& keys = curve.keys();
        if (keys.empty()) return t;
        float start = keys.front().time, end = keys.back().time;
        return curve.Evaluate(start + (end - start) * t);
    };
    return *this;
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
    _customEase = std::move(curve);
    return *this;
}
Tween& Tween::SetId(TweenId id) {
    _id = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(TweenId target) {
    _target = std::move(target);
    return *this;
}
Tween& Tween::SetLink(GameObject* object) {
    _link = object;
    return *this;
}
Tween& Tween::SetUpdate(bool independentUpdate) {
    _independent = independentUpdate;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (!_started) _relative = relative;
    return *this;
}
Tween& Tween::SetSpeedBased(bool speedBased) {
    if (!_started) _speedBased = speedBased;
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    // Negative scales and NaN both fail the comparison and become 0, which holds the tween still.
    _timeScale = scale >= 0 ? scale : 0;
    return *this;
}

Tween& Tween::OnStart(Callback c) { _onStart = std::move(c); return *this; }
Tween& Tween::OnPlay(Callback c) { _onPlay = std::move(c); return *this; }
Tween& Tween::OnPause(Callback c) { _onPause = std::move(c); return *this; }
Tween& Tween::OnUpdate(Callback c) { _onUpdate = std::move(c); return *this; }
Tween& Tween::OnStepComplete(Callback c) { _onStepComplete = std::move(c); return *this; }
Tween& Tween::OnComplete(Callback c) { _onComplete = std::move(c); return *this; }
Tween& Tween::OnKill(Callback c) { _onKill = std::move(c); return *this; }
Tween& Tween::OnRewind(Callback c) { _onRewind = std::move(c); return *this; }

void Tween::Fire(const Callback& callback, const char* name) {
    if (!callback) return;
    // The callback may drop the last outside handle; keep the tween alive while it runs.
    auto self = weak_from_this().lock();
    // An exception stops here, so the caller's remaining bookkeeping in GotoTime or Kill still
    // runs.
    try {
        callback();
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, std::string("tween ") + name + " callback");
    }
}

// --- time ----------------------------------------------------------------------------------------------

double Tween::FullDuration() const { return _loops < 0 ? kInfinity : _delay + _duration * _loops; }

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(_duration);
    return _loops < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(_duration * _loops);
}

int Tween::CompletedLoops() const { return _completedLoopsCount; }

float Tween::Elapsed(bool includeLoops) const {
    double run = std::max(0.0, _time - _delay);
    if (includeLoops || _duration <= 0) return static_cast<float>(run);
    double inLoop = run - _duration * std::floor(run / _duration);
    // The very end would wrap to 0: with a duration of 2 and 3 loops, a run of 6 leaves remainder
    // 0, so the full 2 is reported instead.
    if (_loops > 0 && run >= _duration * _loops) inLoop = _duration;
    return static_cast<float>(inLoop);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    float d = Duration(includeLoops);
    // A zero or endless duration can't be divided by. Endless tweens report 0; instant ones report
    // 0 until complete, then 1.
    if (!(d > 0) || std::isinf(d)) return d > 0 ? 0.0f : (_complete ? 1.0f : 0.0f);
    return std::min(1.0f, Elapsed(includeLoops) / d);
}

float Tween::EaseAt(float fraction) const {
    if (_customEase) return _customEase(fraction);
    return EaseEvaluate(_ease, fraction, _overshoot, _period);
}

void Tween::GotoTime(double target, bool fireCallbacks) {
    if (!_active) return;
    double prev = _time;
    if (target < 0) target = 0;
    // Snapping to the exact end lets the later test against FullDuration succeed. With a full
    // duration of 1, a target of 0.99999995 becomes 1.
    if (double full = FullDuration(); target >= full - kEndTolerance) target = full;
    _time = target;
    if (target < _delay) {
        // Going back into the delay shows the start values again, but only if Startup has captured
        // them.
        if (_started && target < prev) {
            _completedLoopsCount = 0;
            _complete = false;
            Apply(0, false, false);
        }
        return;
    }
    if (!_started) {
        _started = true;
        Startup();
        // Startup may change the duration, so the end is worked out again and the clock pulled
        // back if it now lies past it.
        double full = FullDuration();
        if (_time > full) _time = target = full;
        if (fireCallbacks) Fire(_onStart, "OnStart");
        if (!_active) return;
    }
    auto backwards = [this](int loop) { return _loopType == LoopType::Yoyo && (loop % 2) == 1; };
    double run = target - _delay;
    int loop = 0;
    double position = 0;
    int completed = 0;
    bool endlessInstant = _duration <= 0 && _loops < 0;
    if (endlessInstant) {
        // An instant endless tween has no length to divide by, so each forward move counts as one
        // more loop.
        completed = target > prev || _completedLoopsCount == 0 ? _completedLoopsCount + 1 : _completedLoopsCount;
        loop = completed - 1;
    } else if (_duration <= 0) {
        completed = _loops;
        loop = _loops - 1;
    } else {
        // A loop end reached to within the tolerance counts as reached.
        double k = std::floor((run + kEndTolerance) / _duration);
        if (_loops > 0 && k >= _loops) {
            completed = _loops;
            loop = _loops - 1;
            // The last loop stays at its end, not at position 0 of a loop that doesn't exist.
            position = _duration;
        } else {
            // The cap keeps the count within the range of int for huge times.
            completed = static_cast<int>(std::min(k, 2e9));
            loop = completed;
            // The tolerance can round k up when run is a hair short of a loop end, which would
            // make the remainder slightly negative.
            position = std::max(0.0, run - k * _duration);
        }
    }
    if (target < prev) {
        // Back in time (a parent running in reverse): show the values, run nothing.
        _completedLoopsCount = completed;
        _complete = false;
        Apply(position, backwards(loop), false);
        return;
    }
    int previous = _completedLoopsCount;
    _completedLoopsCount = completed;
    if (completed > previous) {
        // Every loop crossed is shown at its end, so a jump from 1 to 3 completed loops finishes
        // loops 1 and 2 before opening loop 3. The first of them is already open and gets no
        // OnLoopStart.
        int stop = std::min(completed, previous + kMaxLoopsPerStep);
        for (int l = previous; l < stop && _active; ++l) {
            if (l > previous) OnLoopStart(backwards(l));
            Apply(_duration, backwards(l), fireCallbacks);
            if (fireCallbacks) Fire(_onStepComplete, "OnStepComplete");
        }
        // After the last loop nothing new is opened, so the end values stay on show.
        bool atEnd = _loops > 0 && completed >= _loops;
        if (!atEnd && _active) {
            OnLoopStart(backwards(loop));
            Apply(position, backwards(loop), fireCallbacks);
        }
    } else {
        Apply(position, backwards(loop), fireCallbacks);
    }
    if (!_active) return;
    if (fireCallbacks) Fire(_onUpdate, "OnUpdate");
    // The flags are set even with callbacks off, so a silent arrival at the end isn't announced by
    // a later step.
    if (_time >= FullDuration() && !_completeFired) {
        _complete = true;
        _completeFired = true;
        if (fireCallbacks) Fire(_onComplete, "OnComplete");
    }
}

// _started is kept: the captured start values remain in use and OnStart doesn't fire again.
void Tween::ResetClock() {
    _time = 0;
    _completedLoopsCount = 0;
    _complete = false;
    _completeFired = false;
}

void Tween::ResetToStart() {
    ResetClock();
    if (_started) Apply(0, false, false);
}

void Tween::FinishIfAtEnd() {
    if (!_active || _time < FullDuration()) return;
    _playing = false;
    _complete = true;
    if (_autoKill) Kill(false);
}

void Tween::Advance(double dt) {
    if (!_active || !_playing || _complete || _nested) return;
    // A tween that plays from creation never passed through Play, so its first OnPlay comes from
    // here. The callback may pause or kill it, hence the second check.
    if (!_playFired) {
        _playFired = true;
        Fire(_onPlay, "OnPlay");
        if (!_active || !_playing) return;
    }
    double target = _time + dt * _timeScale;
    double full = FullDuration();
    if (target >= full - kEndTolerance) target = full;
    GotoTime(target, true);
    FinishIfAtEnd();
}

bool Tween::LostItsObject() const {
    // WasAssigned tells a reference that was never set from one whose object is gone; only the
    // latter counts as lost.
    return (_link.WasAssigned() && !_link) || (_targetObject.WasAssigned() && !_targetObject);
}

void Tween::Nest() {
    _nested = true;
    // Set directly because Play refuses nested tweens, and auto-play may have been off at
    // creation.
    _playing = true;
    // A child runs once inside its parent's timeline.
    if (_loops < 0) _loops = 1;
}

void Tween::SetTargetObject(Object* object) {
    _targetObject = object;
    // A target chosen earlier through SetTarget is kept; otherwise the object also becomes what
    // the tween is found by.
    if (_target.empty()) _target = TweenId(static_cast<const void*>(object));
}

// --- controls ------------------------------------------------------------------------------------------

void Tween::Play() {
    if (!_active || _nested || _complete || _playing) return;
    _playing = true;
    // Marks OnPlay as fired so that the next Advance doesn't fire it a second time.
    _playFired = true;
    Fire(_onPlay, "OnPlay");
}

void Tween::Pause() {
    if (!_active || _nested || !_playing) return;
    _playing = false;
    Fire(_onPause, "OnPause");
}

void Tween::TogglePause() {
    if (_playing) Pause();
    else Play();
}

void Tween::Rewind(bool includeDelay) {
    if (!_active || _nested) return;
    ResetToStart();
    // Placing the clock at the end of the delay makes the next advance run at once.
    if (!includeDelay) _time = _delay;
    _playing = false;
    Fire(_onRewind, "OnRewind");
}

void Tween::Restart(bool includeDelay) {
    if (!_active || _nested) return;
    ResetToStart();
    if (!includeDelay) _time = _delay;
    _playing = true;
    _playFired = true;
}

void Tween::Complete(bool withCallbacks) {
    if (!_active || _nested || _complete) return;
    // For an endless tween with delay 0.5, duration 2 and 3 loops done, the end is 0.5 + 2 * 4 =
    // 8.5.
    double end = _loops < 0 ? _delay + _duration * (_completedLoopsCount + 1) : FullDuration();
    if (_duration <= 0 && _loops < 0) end = _time;
    GotoTime(end, withCallbacks);
    if (!_active) return;
    // GotoTime can't reach the infinite end of an endless tween, so completion is recorded here.
    // _completeFired keeps OnComplete from running twice for a finite one.
    _complete = true;
    if (!_completeFired) {
        _completeFired = true;
        if (withCallbacks) Fire(_onComplete, "OnComplete");
    }
    _playing = false;
    if (_autoKill && _active) Kill(false);
}

void Tween::Kill(bool complete) {
    if (!_active || _nested) return;
    if (complete) Complete(true);
    // Complete may already have killed the tween through auto-kill. Clearing _active before the
    // hooks makes a Kill called from inside them return at once.
    if (!_active) return;
    _active = false;
    _playing = false;
    OnKilled();
    Fire(_onKill, "OnKill");
}

std::shared_ptr<CustomYieldInstruction> Tween::WaitForCompletion() {
    auto self = shared_from_this();
    // The condition holds a shared pointer, so the tween outlives its other handles while a
    // routine waits. Being killed ends the wait too.
    return std::make_shared<WaitWhile>([self] { return self->IsActive() && !self->IsComplete(); });
}

} // namespace engine
