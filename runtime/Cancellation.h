#pragma once
// Cancellation tokens and their sources. Callbacks run synchronously inside Cancel, in registration
// order; a callback registered on a token that is already cancelled runs at once. A registration is
// move-only and unregisters its callback when it is destroyed (keep it as long as the callback matters).
#include "runtime/Threading.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace rt {

namespace detail {
struct CancellationState {
    std::mutex mutex;
    std::atomic<bool> cancelled{false};
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, Action> callbacks;
    TimerQueue::TimerId timer = 0;
    std::function<void()> unlink; // linked sources drop their registrations on dispose
};
} // namespace detail

class [[nodiscard]] CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}
    ~CancellationTokenRegistration() { Unregister(); }
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
        : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;

    // Removes the callback; true when it had not run yet. A callback that has already started on another
    // thread runs to its end.
    bool Unregister();
    void Dispose() { Unregister(); }

private:
    std::weak_ptr<detail::CancellationState> _state;
    std::uint64_t _id = 0;
};

class CancellationToken {
public:
    CancellationToken() = default; // the token that never cancels
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return static_cast<bool>(_state); }
    // Raises OperationCanceledException when cancelled.
    void ThrowIfCancellationRequested() const;
    CancellationTokenRegistration Register(Action callback) const;

    bool operator==(const CancellationToken& other) const { return _state == other._state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Cancels itself after the delay, on the timer queue's clock.
    explicit CancellationTokenSource(double delayMs);

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->cancelled.load(std::memory_order_acquire); }
    // Runs every callback; their failures are raised together afterwards, as one AggregateException.
    void Cancel();
    // The pass that never throws: every callback runs, and each failure goes to onFailure as it happens.
    void Cancel(const std::function<void(std::exception_ptr)>& onFailure) noexcept;
    void CancelAfter(double delayMs);
    // Stops a pending CancelAfter and unlinks a linked source; the token keeps its state.
    void Dispose();

    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& a, const CancellationToken& b);

private:
    std::shared_ptr<detail::CancellationState> _state;
};

} // namespace rt
