/*
 * Decides per call whether an action runs now or waits, and later empties the waiting list in one
 * pass. The lists belong to the callers; nothing is kept here between calls.
 */
#include "sdk/Scripts/General/WaitingActions.h"

#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>

namespace VantorSDK::Scripts::General {

void WaitingActions::Add(std::vector<Action>& waiting, bool ready, Action action) {
    if (!action) return;
    if (ready)
        action();
    else
        waiting.push_back(std::move(action));
}

void WaitingActions::Remove(std::vector<Action>& waiting, const Action& action) {
    auto it = std::find(waiting.begin(), waiting.end(), action);
    if (it != waiting.end()) waiting.erase(it);
}

// The caller has to make its condition true first: an action added from inside a running one runs
// at once only if Add is then told ready.
void WaitingActions::Dispatch(std::vector<Action>& waiting, const char* source) {
    // Looping over a list of its own keeps the iteration valid when an action adds to or removes
    // from waiting.
    std::vector<Action> snapshot;
    for (auto& action : waiting)
        if (action) snapshot.push_back(std::move(action));
    waiting.clear();
    // One failing action must not keep the others from learning that the wait is over.
    for (const auto& action : snapshot) {
        try {
            action();
        } catch (...) {
            Logging::ULog::Log(std::current_exception(), source, false, true);
        }
    }
}

} // namespace VantorSDK::Scripts::General
