#pragma once
// A tween: something that changes over time on the engine clock, advanced by the frame loop's tween
// pass (Update.TweenUpdate) by the frame's scaled delta, or its unscaled delta with SetUpdate(true).
// A tween plays from its creation (unless the library's auto-play is off), waits its delay, then runs
// its duration once per loop; it completes once, at the end of its last loop, and is then killed unless
// auto-kill is off. Handles are shared pointers: a killed tween stays a valid object that reports
// IsActive() false, and its controls do nothing.
//
// A tween placed in a sequence belongs to it: the sequence drives it, and its own controls do nothing.
//
// Callbacks (one per kind; setting one replaces it): OnStart (the first time it starts running, after
// the delay), OnPlay (each time it goes from paused to playing, and when it first starts), OnPause,
// OnUpdate (after every advance), OnStepComplete (end of every loop), OnComplete (end of the last
// loop), OnKill (whenever it is killed, also after completing), OnRewind. A failure in a callback is
// logged and the tween goes on.
#include "engine/AnimationCurve.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/tweening/Ease.h"
#include "engine/tweening/TweenId.h"

#include <functional>
#include <memory>
#include <optional>

namespace engine {

class CustomYieldInstruction;
class GameObject;
class Object;
class Sequence;

enum class LoopType { Restart = 0, Yoyo = 1 };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- settings (before the tween starts) --------------------------------------------------------
    Tween& SetDelay(float seconds);
    // Negative loops: endless; 0 and 1: one cycle.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // overshoot / amplitude and period for the back and elastic curves (NaN: the curve's default).
    Tween& SetEase(Ease ease, float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN(), float period = 0);
    Tween& SetEase(AnimationCurve curve);
    Tween& SetEase(std::function<float(float)> curve);
    Tween& SetId(TweenId id);
    Tween& SetTarget(TweenId target);
    // Kills the tween when the object is destroyed.
    Tween& SetLink(GameObject* object);
    // true: unscaled time (runs while the time scale is 0).
    Tween& SetUpdate(bool independentUpdate);
    Tween& SetAutoKill(bool autoKill);
    // The end value counts from the start value.
    Tween& SetRelative(bool relative = true);
    // The duration given is a speed in units per second instead.
    Tween& SetSpeedBased(bool speedBased = true);
    Tween& SetTimeScale(float scale);

    Tween& OnStart(Callback callback);
    Tween& OnPlay(Callback callback);
    Tween& OnPause(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnStepComplete(Callback callback);
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);
    Tween& OnRewind(Callback callback);

    // --- controls ----------------------------------------------------------------------------------
    void Play();
    void Pause();
    void TogglePause();
    // Back to the start and playing.
    void Restart(bool includeDelay = true);
    // Back to the start (values of started tweens put back) and paused.
    void Rewind(bool includeDelay = true);
    // Jumps to the end (an endless tween: the end of its current loop) and completes.
    void Complete(bool withCallbacks = true);
    // With complete the tween first completes (with callbacks).
    void Kill(bool complete = false);

    // --- state -------------------------------------------------------------------------------------
    bool IsActive() const { return _active; }
    bool IsPlaying() const { return _active && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsInitialized() const { return _started; }
    bool IsNested() const { return _nested; }
    int CompletedLoops() const;
    // Seconds run (delay excluded): of the current loop, or of all loops.
    float Elapsed(bool includeLoops = true) const;
    // The duration of one loop, or of all (infinity when endless).
    float Duration(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    float Delay() const { return static_cast<float>(_delay); }
    int Loops() const { return _loops; }
    LoopType loopType() const { return _loopType; }
    const TweenId& id() const { return _id; }
    const TweenId& target() const { return _target; }
    bool isIndependentUpdate() const { return _independent; }
    float timeScale() const { return _timeScale; }

    // For routines: waits while the tween is active and not complete.
    std::shared_ptr<CustomYieldInstruction> WaitForCompletion();

    // --- engine-internal -----------------------------------------------------------------------------
    // The tween pass: advances by dt seconds (already scaled).
    void Advance(double dt);
    // Whether an object the tween depends on is gone (its link or its target object).
    bool LostItsObject() const;
    // The local time (delay and loops included) the tween is at; GotoTime moves it there, running what
    // lies between (callbacks only forward).
    double LocalTime() const { return _time; }
    double FullDuration() const;
    void GotoTime(double target, bool fireCallbacks);
    // Back to local time 0, applying the start values of a started tween (children of sequences on loop
    // restart, Rewind).
    virtual void ResetToStart();
    // Marks the tween as driven by a sequence.
    void Nest();
    // An engine object the values are written to: the tween dies with it.
    void SetTargetObject(Object* object);
    // Reads the ease at a fraction of the loop.
    float EaseAt(float fraction) const;

protected:
    Tween();
    // The first start: capture start values (and the speed-based duration).
    virtual void Startup() {}
    // Shows the tween at a position within one loop (backwards: a yoyo loop running back).
    virtual void Apply(double position, bool backwards, bool fireCallbacks) = 0;
    // Called after a kill (sequences kill their children).
    virtual void OnKilled() {}
    // A new loop begins (after the first): sequences set their items back for it.
    virtual void OnLoopStart([[maybe_unused]] bool backwards) {}
    void Fire(const Callback& callback, const char* name);
    // Back to local time 0 without showing anything.
    void ResetClock();

    double _delay = 0;
    double _duration = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _speedBased = false;
    bool _relative = false;

private:
    friend class Sequence;
    void FinishIfAtEnd();

    Ease _ease;
    float _overshoot = std::numeric_limits<float>::quiet_NaN(), _period = 0;
    std::function<float(float)> _customEase;
    TweenId _id, _target;
    Ref<GameObject> _link;
    Ref<Object> _targetObject;
    bool _independent = false;
    bool _autoKill = true;
    float _timeScale = 1;

    double _time = 0;
    int _completedLoopsCount = 0;
    bool _active = true;
    bool _playing = true;
    bool _started = false;
    bool _complete = false;
    bool _completeFired = false;
    bool _playFired = false;
    bool _nested = false;

    Callback _onStart, _onPlay, _onPause, _onUpdate, _onStepComplete, _onComplete, _onKill, _onRewind;
};

// The library's defaults and global time scale (reset at every boot).
struct TweenSettings {
    // Each run starts with these.
    static inline RunStatic<Ease> defaultEaseType{Ease::OutQuad};
    static inline RunStatic<bool> defaultAutoPlay{true};
    static inline RunStatic<bool> defaultAutoKill{true};
    static inline RunStatic<LoopType> defaultLoopType{LoopType::Restart};
    static inline RunStatic<bool> defaultUpdateIndependent{false};
    static inline RunStatic<float> timeScale{1.0f};
    static void Reset();
};

} // namespace engine
