#pragma once
// A measuring scope: logs "<name>: <ms> ms" once, when stopped or disposed (or when it goes out of scope).
#include "runtime/TypeName.h"

#include <chrono>
#include <optional>
#include <string>

namespace SharedSDK::Scripts::Timing {

class SimpleProfile {
public:
    // Running from creation; the stopwatch runs only with startNow (nothing starts it later). A missing
    // name is "SimpleProfile".
    static SimpleProfile Create(std::optional<std::string> name = std::nullopt, bool startNow = true);

    SimpleProfile(SimpleProfile&& other) noexcept;
    SimpleProfile& operator=(SimpleProfile&& other) noexcept;
    SimpleProfile(const SimpleProfile&) = delete;
    SimpleProfile& operator=(const SimpleProfile&) = delete;
    ~SimpleProfile();

    // The first call logs the elapsed whole milliseconds; later calls do nothing.
    void Stop();
    void Dispose();

private:
    SimpleProfile(std::string name, bool startNow);

    // A small stopwatch: stopped at zero unless started.
    struct Stopwatch {
        std::chrono::steady_clock::duration elapsed{};
        std::optional<std::chrono::steady_clock::time_point> startedAt;
        void Start() { startedAt = std::chrono::steady_clock::now(); }
        void Stop();
        long long ElapsedMilliseconds() const;
    };

    std::string _timerName;
    Stopwatch _stopwatch;
    bool _running = false;
};

} // namespace SharedSDK::Scripts::Timing

RT_TYPE_NAME(SharedSDK::Scripts::Timing::SimpleProfile, "SharedSDK.Scripts.Timing.SimpleProfile")
