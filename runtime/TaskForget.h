#pragma once
// Fire-and-forget, said out loud. A task is [[nodiscard]]: code that starts one and does not wait for it
// says so with rt::Forget, naming where it came from, so a dropped task never looks like an accident.
//
//   rt::Forget(RefreshIdTokenAsync(true), "FirebaseManager.OnIdTokenChanged");
//
// When the task faults, its failure goes to the unhandled-failure hook with that origin (the engine's
// console: "... [in FirebaseManager.OnIdTokenChanged]") as soon as it has ended, on the thread that ended
// it, and counts as observed. Success and cancellation say nothing. A null task is nothing to forget.
#include "runtime/TaskCore.h"

namespace rt {

namespace detail {
// Reports the failure of a forgotten task that has ended (nothing for any other outcome).
void ReportForgotten(TaskStateBase& state, const char* origin);
} // namespace detail

// origin: a literal (it is kept until the task ends).
template <class T>
void Forget(const Task<T>& task, const char* origin) {
    if (!task) return;
    // Held weakly: the callback lives in the state's own list.
    std::weak_ptr<detail::StateOf_t<T>> weak = task.State();
    detail::AddCallback(task.State(), [weak, origin] {
        if (auto state = weak.lock()) detail::ReportForgotten(*state, origin);
    });
}

} // namespace rt
