/*
 * Turns timer and frame callbacks into tasks; a delay's timer and token callbacks share one heap
 * state, so whichever comes first withdraws the other and settles the source.
 */
#include "runtime/TaskDelays.h"

#include "runtime/TaskFactories.h"

namespace rt {

Task<void> Delay(double milliseconds, CancellationToken token) {
    if (milliseconds < -1) throw ArgumentOutOfRangeException("millisecondsDelay");
    // Tested before the zero case, so a zero delay with a token that has already fired is
    // cancelled, not completed.
    if (token.IsCancellationRequested()) return FromCanceled();
    if (milliseconds == 0) return CompletedTask();
    struct DelayState {
        TaskCompletionSource<> source;
        TimerQueue::TimerId timer = 0;
        CancellationTokenRegistration registration;
    };
    auto state = std::make_shared<DelayState>();
    auto result = state->source.Task();
    if (milliseconds > 0) {
        state->timer = Timers().Schedule(milliseconds, [state] {
            state->registration.Unregister();
            state->source.TrySetResult();
        });
    }
    if (token.CanBeCanceled()) {
        // The token keeps the delay alive while registered: an endless delay ends only through it.
        state->registration = token.Register([state] {
            // Zero means no timer was scheduled, as for a delay of -1.
            if (state->timer) Timers().Cancel(state->timer);
            state->source.TrySetCanceled();
        });
    }
    return result;
}

Task<void> NextFrame() {
    TaskCompletionSource<> source;
    OnNextFrame([source]() mutable { source.TrySetResult(); });
    return source.Task();
}

} // namespace rt
