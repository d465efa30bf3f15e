#pragma once
// The owner-bound task: a task coroutine that belongs to an object with a liveness slot (an engine object)
// and ends with it, as a routine ends with its component.
//
//   rt::BoundTask<> Dashboard::Refresh() {                     // owned by *this
//       auto config = co_await UserDataManager::Instance()->GetUserRewardConfig();
//       points->SetText(config->Points());                     // only runs while the dashboard lives
//   }
//   static rt::BoundTask<> Watch(engine::Ref<Dashboard> self); // owned by its first parameter
//
// The owner is the object a member coroutine is called on, or else the coroutine's first parameter: an
// rt::HasLiveness object, or a handle for which LivenessOf(handle) names its slot (engine::Ref). At its
// start and at every co_await the task looks at its owner: once the owner is gone the coroutine goes no
// further. Its frame is destroyed where it stands (the locals' destructors run, no other code of it: no
// catch block, nothing after the await) and the task ends cancelled (TaskCanceledException
// kOwnerGoneMessage). Until then it is an ordinary task: awaiting it, its value and its failures are a
// Task's, and a BoundTask is a Task.
//
// Main thread only, like its owner: it starts there, and so every await resumes there. It awaits tasks
// and rt::Settle(task), nothing else. A step that must still run after the owner is gone (a report
// that must reach the backend) belongs in a plain rt::Task, with a comment saying so.
#include "runtime/Liveness.h"
#include "runtime/TaskCombinators.h"

#include <concepts>

namespace rt {

template <class T = void>
class BoundTask;

inline constexpr const char* kOwnerGoneMessage = "The owner of the task was destroyed.";

namespace detail {

template <class X>
concept HasLivenessSlot = std::is_base_of_v<HasLiveness, X>;
template <class X>
concept NamesLivenessSlot = requires(const X& x) {
    { LivenessOf(x) } -> std::convertible_to<std::shared_ptr<const LivenessSlot>>;
};
template <class X>
concept TaskOwner = HasLivenessSlot<X> || NamesLivenessSlot<X>;

template <class X>
std::shared_ptr<const LivenessSlot> OwnerSlot(const X& owner) {
    if constexpr (HasLivenessSlot<X>)
        return owner.Liveness();
    else
        return LivenessOf(owner);
}

template <class T>
struct BoundPromise;

// Ends a bound coroutine whose owner is gone: its frame goes, then its task ends cancelled.
template <class T>
void EndOwnerGone(std::coroutine_handle<BoundPromise<T>> handle) noexcept {
    auto state = handle.promise().state;
    handle.destroy();
    TaskStateBase::TrySetCanceled(state, std::make_exception_ptr(TaskCanceledException(kOwnerGoneMessage)));
}

// The awaited task has ended. A failure the gone owner would have handled is nobody's now: the await
// observed it.
template <class T>
void ResumeIfOwned(std::coroutine_handle<BoundPromise<T>> handle, TaskStateBase& awaited) {
    if (handle.promise().OwnerAlive()) {
        Resume(handle);
        return;
    }
    awaited.MarkObserved();
    EndOwnerGone(handle);
}

// The await of a task (or, settling, of rt::Settle(task)) inside a bound coroutine: it goes on only while
// the owner lives. The resumption is a continuation of the awaited task that first looks at the owner.
template <class U, class T, bool Settling>
struct BoundAwaiter {
    std::shared_ptr<StateOf_t<U>> state;
    BoundPromise<T>* promise;

    bool await_ready() const {
        if (!state && !Settling) throw InvalidOperationException(kNullTaskAwaited);
        return promise->OwnerAlive() && (!state || state->IsReadyHere());
    }
    void await_suspend(std::coroutine_handle<BoundPromise<T>> handle) {
        // Gone while the operand ran: nothing of the coroutine runs again (this awaiter goes with it).
        if (!promise->OwnerAlive()) {
            if (state) state->MarkObserved();
            EndOwnerGone(handle);
            return;
        }
        // On the main thread a task completed elsewhere posts this to the main thread, so it never runs
        // inside this call. The state lives while its continuations run.
        AddCallback(state, [handle, awaited = state.get()] { ResumeIfOwned(handle, *awaited); }, true);
    }
    auto await_resume() const {
        if constexpr (Settling) {
            return SettleAwaiter<U>{state ? Task<U>(state) : Task<U>()}.await_resume();
        } else {
            state->ThrowIfNotSuccessful();
            if constexpr (!std::is_void_v<U>) return U(state->Value());
        }
    }
};

template <class T>
struct BoundPromise : TaskPromise<T> {
    std::shared_ptr<const LivenessSlot> owner;

    // The owner: the object of a member coroutine, or the first parameter.
    template <class First, class... Rest>
        requires TaskOwner<std::remove_cvref_t<First>>
    explicit BoundPromise(First& first, Rest&...) : owner(OwnerSlot(first)) {
        if (!IsMainThread()) throw InvalidOperationException("An owner-bound task starts on the main thread.");
    }

    bool OwnerAlive() const noexcept { return owner && owner->IsAlive(); }

    BoundTask<T> get_return_object() noexcept;

    // An owner that is gone before the start: the body does not run.
    struct StartCheck {
        BoundPromise* promise;
        bool await_ready() const noexcept { return promise->OwnerAlive(); }
        void await_suspend(std::coroutine_handle<BoundPromise> handle) noexcept { EndOwnerGone(handle); }
        void await_resume() const noexcept {}
    };
    StartCheck initial_suspend() noexcept { return {this}; }

    template <class U>
    BoundAwaiter<U, T, false> await_transform(const Task<U>& task) {
        return {task.State(), this};
    }
    template <class U>
    BoundAwaiter<U, T, true> await_transform(SettleAwaiter<U> settle) {
        return {settle.task.State(), this};
    }
};

} // namespace detail

template <class T>
class [[nodiscard]] BoundTask : public Task<T> {
public:
    using promise_type = detail::BoundPromise<T>;
    using Task<T>::Task;
};

namespace detail {
template <class T>
BoundTask<T> BoundPromise<T>::get_return_object() noexcept {
    return BoundTask<T>(this->state);
}
} // namespace detail

} // namespace rt
