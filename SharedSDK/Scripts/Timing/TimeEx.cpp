/*
 * Keeps a clock that sums the engine's unscaled frame deltas and drops the one that follows a
 * pause. A hidden component created at start-up drives it: its update ticks the clock, and its
 * pause callback marks the next tick to be skipped. The clock's values and the host reference are
 * kept in per-run statics, so a rebooted engine starts from zero.
 */
#include "SharedSDK/Scripts/Timing/TimeEx.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace SharedSDK::Scripts::Timing {

// Defined here, not inline in the header, so that every reader of the clock links the start-up hooks
// below.
engine::RunStatic<float> TimeEx::_unscaledTime{0.0f};
engine::RunStatic<float> TimeEx::_unscaledDeltaTime{0.0f};
engine::RunStatic<bool> TimeEx::_wasPaused{false};
engine::RunStatic<engine::Ref<TimeEx::EventSource>> TimeEx::EventSource::_instance;

float TimeEx::unscaledTime() { return _unscaledTime; }
float TimeEx::unscaledDeltaTime() { return _unscaledDeltaTime; }
TimeEx::EventSource* TimeEx::EventSource::Instance() { return _instance->Get(); }

float TimeEx::scaledDeltaTime() { return engine::Time::deltaTime(); }
float TimeEx::time() { return engine::Time::time(); }
float TimeEx::fixedUnscaledTime() { return engine::Time::fixedUnscaledTime(); }
float TimeEx::fixedUnscaledDeltaTime() { return engine::Time::fixedUnscaledDeltaTime(); }
float TimeEx::fixedTime() { return engine::Time::fixedTime(); }
float TimeEx::fixedDeltaTime() { return engine::Time::fixedDeltaTime(); }
float TimeEx::realtimeSinceStartup() { return engine::Time::realtimeSinceStartup(); }
double TimeEx::realtimeSinceStartupAsDouble() { return engine::Time::realtimeSinceStartupAsDouble(); }
double TimeEx::fixedTimeAsDouble() { return engine::Time::fixedTimeAsDouble(); }
double TimeEx::fixedUnscaledTimeAsDouble() { return engine::Time::fixedUnscaledTimeAsDouble(); }

// With deltas of 0.125, 0.125, then 30.125 after a pause and 0.125 again, the total goes 0.125,
// 0.25, 0.25, 0.375.
void TimeEx::Tick() {
    // The engine delta of the first frame back spans the whole time away: it is not counted.
    if (_wasPaused) {
        // Cleared at once, so one pause costs one delta.
        _wasPaused = false;
        _unscaledDeltaTime = 0;
        return;
    }
    float delta = engine::Time::unscaledDeltaTime();
    _unscaledTime += delta;
    _unscaledDeltaTime = delta;
}

void TimeEx::SkipNextDelta() {
    if (_wasPaused) return;
    _wasPaused = true;
    // Readers see 0 right away, not only from the next tick on.
    _unscaledDeltaTime = 0;
}

void TimeEx::Install() {
    // A second host would tick the clock twice a frame and double its speed.
    if (EventSource::_instance) return;
    auto* object = engine::GameObject::Create("TimeEx.EventSource");
    object->SetHideFlags(engine::HideFlags::HideAndDontSave);
    // The host must outlive scene changes, or the clock would stand still after the first one.
    engine::Object::DontDestroyOnLoad(object);
    auto* source = object->AddComponent<EventSource>();
    source->SetHideFlags(engine::HideFlags::HideAndDontSave);
    EventSource::_instance = source;
}

void TimeEx::EventSource::Update() { Tick(); }

void TimeEx::EventSource::OnApplicationPause(bool paused) {
    // The return to the foreground needs no action, because the mark waits for the next tick.
    if (paused) SkipNextDelta();
}

} // namespace SharedSDK::Scripts::Timing
