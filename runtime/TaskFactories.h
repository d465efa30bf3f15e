#pragma once
// Tasks made ready-made (a value, a failure, a cancellation) and work started on the thread pool.
#include "runtime/TaskCompletionSource.h"

namespace rt {

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    TaskCompletionSource<std::decay_t<T>> source;
    source.SetResult(std::forward<T>(value));
    return source.Task();
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    TaskCompletionSource<T> source;
    source.TrySetException(std::move(error));
    return source.Task();
}

template <class T = void, class E>
    requires std::is_base_of_v<std::exception, E>
Task<T> FromException(E error) {
    return FromException<T>(std::make_exception_ptr(std::move(error)));
}

template <class T = void>
Task<T> FromCanceled() {
    TaskCompletionSource<T> source;
    source.TrySetCanceled();
    return source.Task();
}

Task<void> CompletedTask();

namespace detail {
template <class R>
struct Unwrapped {
    using type = R;
};
template <class U>
struct Unwrapped<Task<U>> {
    using type = U;
};

// Runs f(args...) and completes the source with its value, its failure (a cancellation cancels), or the
// outcome of the task it returned (a null one cancels).
template <class R, class F, class... Args>
void CompleteFrom(TaskCompletionSource<typename Unwrapped<R>::type> source, F& f, Args&&... args) {
    if constexpr (IsTask<R>::value) {
        try {
            R inner = f(std::forward<Args>(args)...);
            if (!inner)
                source.TrySetCanceled();
            else
                source.TrySetFrom(inner);
        } catch (const OperationCanceledException&) {
            source.TrySetCanceled(std::current_exception());
        } catch (...) {
            source.TrySetException(std::current_exception());
        }
    } else {
        CompleteFromCall(source, true, f, std::forward<Args>(args)...);
    }
}
} // namespace detail

// Runs f() on a pool thread; f may return a value, nothing, or a task (which is unwrapped).
template <class F>
auto Run(F f) {
    using R = std::invoke_result_t<F>;
    using U = typename detail::Unwrapped<R>::type;
    TaskCompletionSource<U> source;
    Pool().Post([source, f = std::move(f)]() mutable { detail::CompleteFrom<R>(source, f); });
    return source.Task();
}

} // namespace rt
