/*
 * Measures a stretch of time with a steady clock and logs it once. The running flag, separate from
 * the stopwatch, decides whether a line is still owed, and moving a profile hands that duty over.
 */
#include "SharedSDK/Scripts/Timing/SimpleProfile.h"

#include "engine/Console.h"
#include "runtime/Text.h"

#include <utility>

namespace SharedSDK::Scripts::Timing {

SimpleProfile SimpleProfile::Create(std::optional<std::string> name, bool startNow) {
    return SimpleProfile(name ? std::move(*name) : std::string("SimpleProfile"), startNow);
}

// Running is set even without a started stopwatch, so such a profile still logs 0 ms.
SimpleProfile::SimpleProfile(std::string name, bool startNow) : _timerName(std::move(name)), _running(true) {
    if (startNow) _stopwatch.Start();
}

// Clearing the source's flag keeps its destructor from logging a second line.
SimpleProfile::SimpleProfile(SimpleProfile&& other) noexcept
    : _timerName(std::move(other._timerName)), _stopwatch(other._stopwatch),
      _running(std::exchange(other._running, false)) {}

SimpleProfile& SimpleProfile::operator=(SimpleProfile&& other) noexcept {
    if (this != &other) {
        // The measurement being replaced is logged under its old name before it is overwritten.
        Dispose();
        _timerName = std::move(other._timerName);
        _stopwatch = other._stopwatch;
        _running = std::exchange(other._running, false);
    }
    return *this;
}

SimpleProfile::~SimpleProfile() { Dispose(); }

void SimpleProfile::Stop() {
    if (!_running) return;
    _stopwatch.Stop();
    _running = false;
    engine::Console::Log(rt::Format("{0}: {1} ms", _timerName, _stopwatch.ElapsedMilliseconds()));
}

void SimpleProfile::Dispose() {
    if (_running) Stop();
}

void SimpleProfile::Stopwatch::Stop() {
    if (!startedAt) return;
    elapsed += std::chrono::steady_clock::now() - *startedAt;
    startedAt.reset();
}

long long SimpleProfile::Stopwatch::ElapsedMilliseconds() const {
    auto total = elapsed;
    if (startedAt) total += std::chrono::steady_clock::now() - *startedAt;
    // The cast cuts off fractions: 1.9 ms gives 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(total).count();
}

} // namespace SharedSDK::Scripts::Timing
