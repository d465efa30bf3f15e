/*
 * Reads and sets the time state held by the current engine, and derives the wall clock from it.
 * The frame getters are thin views of that state, of which the scaled time and both deltas switch
 * to their fixed-step values while a fixed step runs. The wall clock uses the system's time until
 * SetUtcNow stores a base instant, after which it adds the engine time elapsed since then.
 */
#include "engine/Time.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "runtime/Exceptions.h"

#include <ctime>

namespace engine {

namespace {
detail::TimeState& T() { return Engine::Current().time(detail::Key()); }
} // namespace

// Code shared by frame and fixed updates can use this one getter: inside a fixed step it gives the
// step's length.
float Time::deltaTime() { return static_cast<float>(T().inFixedStep ? T().fixedDelta : T().delta); }
float Time::unscaledDeltaTime() {
    return static_cast<float>(T().inFixedStep ? T().fixedUnscaledDelta : T().unscaledDelta);
}
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
// Unlike time(), this keeps the frame's value inside a fixed step; fixedUnscaledTime has the
// step's own.
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::timeScale() { return static_cast<float>(T().timeScale); }
void Time::SetTimeScale(float scale) {
    if (scale < 0) throw rt::ArgumentOutOfRangeException("timeScale", "Time scale can't be negative.");
    T().timeScale = scale;
}
float Time::fixedDeltaTime() { return static_cast<float>(T().fixedDelta); }
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds <= 0) throw rt::ArgumentOutOfRangeException("fixedDeltaTime", "The fixed step must be positive.");
    T().fixedDelta = seconds;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
double Time::fixedTimeAsDouble() { return T().fixedTime; }
float Time::fixedUnscaledTime() { return static_cast<float>(T().fixedUnscaledTime); }
double Time::fixedUnscaledTimeAsDouble() { return T().fixedUnscaledTime; }
float Time::fixedUnscaledDeltaTime() { return static_cast<float>(T().fixedUnscaledDelta); }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
float Time::maximumDeltaTime() { return static_cast<float>(T().maximumDelta); }
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds <= 0) throw rt::ArgumentOutOfRangeException("maximumDeltaTime");
    T().maximumDelta = seconds;
}
long long Time::frameCount() { return T().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
    auto& engine = Engine::Current();
    // With a fixed step no real clock is read, so the result depends only on the frames that were
    // run.
    if (engine.options().clock == ClockMode::FixedStep) return T().clockNow;
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - T().realStart).count();
    return real + T().realOffset;
}

// --- wall clock --------------------------------------------------------------------------------------

WallClock::TimePoint WallClock::UtcNow() {
    auto* engine = Engine::TryCurrent();
    if (!engine || !engine->time(detail::Key()).utcBase) return std::chrono::system_clock::now();
    auto& t = engine->time(detail::Key());
    // With a base set when the engine clock read 3.0, a call at 5.5 returns the base plus 2.5
    // seconds.
    double elapsed = Time::realtimeSinceStartupAsDouble() - t.utcBaseClock;
    return *t.utcBase + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(elapsed));
}

std::chrono::seconds WallClock::LocalOffset() {
    auto* engine = Engine::TryCurrent();
    if (engine && engine->time(detail::Key()).localOffset) return *engine->time(detail::Key()).localOffset;
    // The offset is looked up for the instant UtcNow gives, so a set date gets the daylight saving
    // time in force on that date.
    std::time_t now = std::chrono::system_clock::to_time_t(UtcNow());
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

void WallClock::SetUtcNow(TimePoint now) {
    auto& t = T();
    t.utcBase = now;
    // Stored together with the base: UtcNow measures elapsed time from this reading, so setting
    // the time again restarts the count from zero.
    t.utcBaseClock = Time::realtimeSinceStartupAsDouble();
}

void WallClock::SetLocalOffset(std::chrono::seconds offset) { T().localOffset = offset; }

void WallClock::UseSystemClock() {
    T().utcBase.reset();
    T().localOffset.reset();
}

double WallClock::UnixSeconds() {
    return std::chrono::duration<double>(UtcNow().time_since_epoch()).count();
}

} // namespace engine
