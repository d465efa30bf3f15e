#pragma once
// Work in flight: what the system started on a worker (a pool job, a web transfer, a backend call) and
// whose result has not been handed back yet. The engine's fixed-step clock does not advance past a
// frame while any is in flight, so how fast a worker runs never decides what a frame sees.
//
// Work set aside does not count: a reply that a test control holds on purpose (a server handler told to
// wait), and a worker blocked in a task's Wait (what it waits for may need the main thread or the
// engine's clock, so it cannot finish before a frame runs).
#include <cstddef>

namespace rt {

class InFlightWork {
public:
    // Counts one piece of work from its making until it is destroyed or ended. Move-only.
    class Ticket {
    public:
        Ticket() = default; // counts nothing
        ~Ticket() { End(); }
        Ticket(Ticket&& other) noexcept : _counted(other._counted) { other._counted = false; }
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        void End();
        bool IsCounted() const { return _counted; }

    private:
        friend class InFlightWork;
        bool _counted = false;
    };

    // Sets one piece of work aside for as long as it lives. Move-only.
    class Hold {
    public:
        Hold() = default;
        ~Hold() { Release(); }
        Hold(Hold&& other) noexcept : _held(other._held) { other._held = false; }
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        void Release();

    private:
        friend class InFlightWork;
        bool _held = false;
    };

    static Ticket Begin();
    // A reply held on purpose by a test control.
    static Hold HoldOnPurpose();
    // For waits that set their waiters aside themselves (a task's Wait on a worker): the waiter is set
    // aside while it blocks, and whoever answers it puts it back before waking it, so the work it goes on
    // with counts again at once.
    static void SetAside(size_t count);
    static void PutBack(size_t count);

    // Work in flight that is not held (never below zero).
    static size_t Count();
    // Blocks until no work is in flight but held work, at most the given wall-clock seconds (negative:
    // no limit). False when the time ran out first.
    static bool WaitUntilIdle(double seconds);
};

} // namespace rt
