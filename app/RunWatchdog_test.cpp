#include "app/RunWatchdog.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using app::RunWatchdog;

// A clock the test moves by hand: a waiter wakes when it is moved or stopped.
class HeldClock : public RunWatchdog::Clock {
public:
    RunWatchdog::TimePoint Now() override {
        std::lock_guard lock(_mutex);
        return _now;
    }
    bool WaitUntil(RunWatchdog::TimePoint deadline, std::stop_token stop) override {
        std::unique_lock lock(_mutex);
        _moved.wait(lock, stop, [&] { return _now >= deadline; });
        return _now >= deadline;
    }
    void Advance(std::chrono::seconds by) {
        {
            std::lock_guard lock(_mutex);
            _now += by;
        }
        _moved.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable_any _moved;
    RunWatchdog::TimePoint _now{};
};

// The main thread is held past the deadline (as by a level being built or a store another program
// holds): the watchdog ends the run from its own thread, with the clear error, at the deadline.
TEST(RunWatchdog, EndsTheRunAtTheDeadlineWhileTheMainThreadIsHeld) {
    HeldClock clock;
    std::promise<std::thread::id> expired;
    RunWatchdog watchdog(RunWatchdog::TimePoint{} + 30s, clock, [&] { expired.set_value(std::this_thread::get_id()); });
    std::thread mover([&] {
        clock.Advance(29s);
        clock.Advance(1s);
    });
    // Held here until the watchdog acts: nothing on this thread checks the time.
    const auto expiredOn = expired.get_future().get();
    mover.join();
    EXPECT_NE(expiredOn, std::this_thread::get_id());
    EXPECT_EQ(clock.Now(), RunWatchdog::TimePoint{} + 30s);
    EXPECT_EQ(RunWatchdog::Message(30), "tessary: the run reached its limit of 30 s of wall-clock time (--timeout)\n");
}

TEST(RunWatchdog, ARunThatEndsBeforeItsDeadlineIsNotEnded) {
    HeldClock clock;
    int expiries = 0;
    {
        RunWatchdog watchdog(RunWatchdog::TimePoint{} + 30s, clock, [&] { ++expiries; });
        clock.Advance(29s);
    }
    clock.Advance(10s);
    EXPECT_EQ(expiries, 0);
}

} // namespace
