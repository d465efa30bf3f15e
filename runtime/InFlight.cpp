/*
 * Keeps process-wide counts of work under way and of work held on purpose, and lets threads wait
 * until no more work runs than is held. Tickets and holds are move-only in effect: a flag marks
 * the one object that still owes a decrement, and ending it twice changes nothing. Every count
 * change goes through Change, which wakes the waiters.
 */
#include "runtime/InFlight.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace rt {

namespace {
struct Counts {
    std::mutex mutex;
    std::condition_variable idle;
    size_t work = 0;
    size_t held = 0;
    size_t waiters = 0; // threads in WaitUntilIdle
    // With 3 pieces of work, 2 held is busy and 3 held is idle; more held than work also counts as
    // idle.
    bool IsIdle() const { return work <= held; }
};

Counts& Shared() {
    static Counts* counts = new Counts; // workers may still end tickets while the process exits
    return *counts;
}

void Change(size_t Counts::*field, bool up, size_t count = 1) {
    auto& c = Shared();
    bool idle;
    {
        std::lock_guard lock(c.mutex);
        if (up)
            c.*field += count;
        else
            c.*field -= count;
        // Checked in both directions, since raising held can bring idleness just as lowering work
        // can.
        idle = c.IsIdle() && c.waiters > 0;
    }
    if (idle) c.idle.notify_all();
}
} // namespace

InFlightWork::Ticket& InFlightWork::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        // Gives up this ticket's own count first; overwriting the flag would leave that work
        // counted forever.
        End();
        _counted = other._counted;
        other._counted = false;
    }
    return *this;
}

void InFlightWork::Ticket::End() {
    if (!_counted) return;
    _counted = false;
    Change(&Counts::work, false);
}

InFlightWork::Hold& InFlightWork::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        Release();
        _held = other._held;
        other._held = false;
    }
    return *this;
}

void InFlightWork::Hold::Release() {
    if (!_held) return;
    _held = false;
    Change(&Counts::held, false);
}

InFlightWork::Ticket InFlightWork::Begin() {
    Change(&Counts::work, true);
    Ticket ticket;
    ticket._counted = true;
    return ticket;
}

InFlightWork::Hold InFlightWork::HoldOnPurpose() {
    Change(&Counts::held, true);
    Hold hold;
    hold._held = true;
    return hold;
}

void InFlightWork::SetAside(size_t count) {
    if (count) Change(&Counts::held, true, count);
}

void InFlightWork::PutBack(size_t count) {
    if (count) Change(&Counts::held, false, count);
}

size_t InFlightWork::Count() {
    auto& c = Shared();
    std::lock_guard lock(c.mutex);
    // The counts are unsigned, so held above work must give 0 rather than wrap around.
    return c.work > c.held ? c.work - c.held : 0;
}

bool InFlightWork::WaitUntilIdle(double seconds) {
    auto& c = Shared();
    std::unique_lock lock(c.mutex);
    if (c.IsIdle()) return true;
    ++c.waiters;
    bool idle = true;
    // A negative time waits without limit; otherwise a timeout returns the condition as it stands
    // at that moment.
    if (seconds < 0)
        c.idle.wait(lock, [&] { return c.IsIdle(); });
    else
        idle = c.idle.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return c.IsIdle(); });
    --c.waiters;
    return idle;
}

} // namespace rt
