#pragma once
// The hard bound of a run (--timeout): a thread of its own waits for the deadline and then ends the run
// through its expiry action, whatever the main thread is doing (a level being built, a wait on a store
// another program holds, a frame that never ends). The frame loop's own checks end a run cleanly before
// the deadline where they can; this is what holds when they cannot.
//
// Threading: the expiry action runs on the watchdog's thread, at most once. Destroying the watchdog
// stops it: a deadline not reached by then never fires.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace app {

class RunWatchdog {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // What the watchdog waits on. The program's is the steady clock; tests hold one and move it by hand.
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual TimePoint Now() = 0;
        // Returns once Now() has reached deadline (true) or stop was requested (false).
        virtual bool WaitUntil(TimePoint deadline, std::stop_token stop) = 0;
    };
    class SteadyClock : public Clock {
    public:
        TimePoint Now() override { return std::chrono::steady_clock::now(); }
        bool WaitUntil(TimePoint deadline, std::stop_token stop) override;

    private:
        std::mutex _mutex;
        std::condition_variable_any _wake;
    };

    RunWatchdog(TimePoint deadline, Clock& clock, std::function<void()> onExpired);
    ~RunWatchdog();
    RunWatchdog(const RunWatchdog&) = delete;
    RunWatchdog& operator=(const RunWatchdog&) = delete;

    // The program's expiry: the clear error on stderr, then the process ends at once with exit code 1
    // (no destructor runs: the main thread may hold any lock).
    [[noreturn]] static void EndProcess(long timeoutSeconds);
    static std::string Message(long timeoutSeconds);

private:
    std::jthread _thread;
};

} // namespace app
