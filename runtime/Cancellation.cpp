/*
 * Carries a cancel signal from a source to its tokens through one shared state. Cancelling sets
 * the flag and takes the callback map under the state's mutex, so a callback registered earlier is
 * in that map and one registered later runs at once on the registering thread. Delays and linked
 * parents reach the state through weak references and end in the same Cancel. Callbacks, timer
 * calls and unlinking happen outside the mutex, because they may re-enter this code or take other
 * locks.
 */
#include "runtime/Cancellation.h"

#include "runtime/Exceptions.h"

#include <vector>

namespace rt {

CancellationTokenRegistration& CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        // The callback held so far is removed before the new one is taken over; without the
        // self-check, assigning a registration to itself would drop its own callback.
        Unregister();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

bool CancellationTokenRegistration::Unregister() {
    auto state = _state.lock();
    _state.reset();
    if (!state) return false;
    // Declared before the lock so that it is destroyed after the unlock: destroying the callback's
    // captures may run code that needs this same mutex.
    Action dropped;
    std::lock_guard lock(state->mutex);
    auto it = state->callbacks.find(_id);
    if (it == state->callbacks.end()) return false;
    dropped = std::move(it->second);
    state->callbacks.erase(it);
    return true;
}

bool CancellationToken::IsCancellationRequested() const {
    return _state && _state->cancelled.load(std::memory_order_acquire);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(Action callback) const {
    if (!callback) throw ArgumentNullException("callback");
    if (!_state) return {};
    {
        std::lock_guard lock(_state->mutex);
        // Checked again under the mutex that Cancel holds while setting the flag; otherwise a
        // callback could be added just after the map was taken and never run.
        if (!_state->cancelled.load(std::memory_order_acquire)) {
            auto id = _state->nextId++;
            _state->callbacks.emplace(id, std::move(callback));
            return CancellationTokenRegistration(_state, id);
        }
    }
    // Runs with the mutex released, and whatever it throws reaches the caller of Register.
    callback();
    return {};
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::CancellationTokenSource(double delayMs) : CancellationTokenSource() { CancelAfter(delayMs); }

void CancellationTokenSource::Cancel() {
    std::vector<std::exception_ptr> failures;
    // Failures are gathered first, so one throwing callback does not keep the later ones from
    // running.
    Cancel([&failures](std::exception_ptr failure) { failures.push_back(std::move(failure)); });
    if (!failures.empty()) throw AggregateException(std::move(failures));
}

void CancellationTokenSource::Cancel(const std::function<void(std::exception_ptr)>& onFailure) noexcept {
    std::map<std::uint64_t, Action> callbacks;
    TimerQueue::TimerId timer = 0;
    {
        std::lock_guard lock(_state->mutex);
        // Only the first caller gets past this exchange. A later or concurrent one returns at
        // once, without waiting for the callbacks to finish.
        if (_state->cancelled.exchange(true, std::memory_order_acq_rel)) return;
        callbacks.swap(_state->callbacks);
        std::swap(timer, _state->timer);
    }
    if (timer) Timers().Cancel(timer);
    // Ids count upwards and the map is sorted by id, which gives registration order.
    for (auto& [id, callback] : callbacks) {
        try {
            callback();
        } catch (...) {
            // The inner try is needed because this function is noexcept: a throwing failure
            // handler would otherwise end the process.
            try {
                if (onFailure) onFailure(std::current_exception());
            } catch (...) {
                ReportUnhandledFailure(std::current_exception(), "cancellation failure handler");
            }
        }
    }
}

void CancellationTokenSource::CancelAfter(double delayMs) {
    if (delayMs < -1) throw ArgumentOutOfRangeException("millisecondsDelay");
    if (IsCancellationRequested()) return;
    // A weak reference, so a pending delay does not keep the state alive; if it is gone when the
    // timer fires, nothing happens.
    std::weak_ptr<detail::CancellationState> weak = _state;
    TimerQueue::TimerId previous = 0;
    TimerQueue::TimerId timer = 0;
    // From -1 up to 0 no timer is made, and the exchange below still removes the old one:
    // CancelAfter(500) followed by CancelAfter(-1) leaves no delay pending.
    if (delayMs >= 0) {
        timer = Timers().Schedule(delayMs, [weak] {
            if (auto state = weak.lock()) {
                CancellationTokenSource source;
                source._state = state;
                source.Cancel();
            }
        });
    }
    {
        std::lock_guard lock(_state->mutex);
        previous = _state->timer;
        _state->timer = timer;
    }
    if (previous) Timers().Cancel(previous);
}

void CancellationTokenSource::Dispose() {
    TimerQueue::TimerId timer = 0;
    std::function<void()> unlink;
    {
        std::lock_guard lock(_state->mutex);
        std::swap(timer, _state->timer);
        // Swapping both out makes a second Dispose do nothing. The flag and the callbacks are left
        // alone, so the token can still be cancelled by hand.
        unlink.swap(_state->unlink);
    }
    if (timer) Timers().Cancel(timer);
    if (unlink) unlink();
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const CancellationToken& a,
                                                                         const CancellationToken& b) {
    CancellationTokenSource linked;
    std::weak_ptr<detail::CancellationState> weak = linked._state;
    auto cancelLinked = [weak] {
        if (auto state = weak.lock()) {
            CancellationTokenSource source;
            source._state = state;
            source.Cancel();
        }
    };
    // If a parent is already cancelled, Register runs cancelLinked right here and the linked
    // source is returned cancelled. Storing the registrations in unlink keeps them alive as long
    // as the linked state or until Dispose; destroying them detaches it from both parents.
    auto registrations = std::make_shared<std::pair<CancellationTokenRegistration, CancellationTokenRegistration>>(
        a.Register(cancelLinked), b.Register(cancelLinked));
    std::lock_guard lock(linked._state->mutex);
    linked._state->unlink = [registrations] {
        registrations->first.Unregister();
        registrations->second.Unregister();
    };
    return linked;
}

} // namespace rt
