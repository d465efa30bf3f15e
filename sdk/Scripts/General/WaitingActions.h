#pragma once
// Actions waiting for a one-way condition of the run (terms agreed, an SDK started): added while the
// condition is false they wait in a list, in order; once it holds they run at once. The dispatch takes
// the waiting actions out first, so an action that adds another runs it at once; an action that fails
// is logged and the actions after it still run. Main thread only.
#include "runtime/Event.h"

#include <vector>

namespace VantorSDK::Scripts::General {

class WaitingActions {
public:
    using Action = rt::Delegate<>;

    WaitingActions() = delete;

    // Runs the action at once when ready; else appends it. An empty action is ignored.
    static void Add(std::vector<Action>& waiting, bool ready, Action action);
    // Takes out the first equal waiting action.
    static void Remove(std::vector<Action>& waiting, const Action& action);
    // Runs every non-empty waiting action in order, the list cleared first; failures are logged with source.
    static void Dispatch(std::vector<Action>& waiting, const char* source);
};

// The event-like face of a wait, for a class with Add and Remove: += adds an action, -= removes one.
template <class Derived>
class WaitRegistration {
public:
    const Derived& operator+=(rt::Delegate<> action) const {
        Self().Add(std::move(action));
        return Self();
    }
    const Derived& operator-=(const rt::Delegate<>& action) const {
        Self().Remove(action);
        return Self();
    }

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

} // namespace VantorSDK::Scripts::General
