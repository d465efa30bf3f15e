/*
 * Fires one milestone when the last of several others fires. After waiting for the end of the
 * frame it subscribes to each tracked event that has not triggered; a raise then runs
 * OnEventTriggered, which looks through the whole list again instead of counting. That works
 * because TriggerRecord sets a tracker's flag before OnTriggered is raised.
 */
#include "sdk/Scripts/DownFunnelEvents/CompositeEventTracker.h"

#include "engine/YieldInstruction.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace VantorSDK::Scripts::DownFunnelEvents {

void CompositeEventTracker::OnEventHandlerInitialized() { StartCoroutine(WaitForOtherEventsToInit()); }

engine::Routine CompositeEventTracker::WaitForOtherEventsToInit() {
    co_yield engine::WaitForEndOfFrame();
    try {
        // The stored record is not loaded yet, so the flag can only be set here if Trigger ran
        // during the wait.
        if (HaveTokenForCurrentGame() && _record.triggered) {
            Log().LogVerbose("already triggered");
            SetEnabled(false);
            co_return;
        }
        if (!LoadRecordOrDisable(_record, &Record::triggered, "WaitForOtherEventsToInit")) co_return;
        for (const auto& entry : tracked) {
            DownFunnelEvent* other = entry.eventRef.Get();
            if (!other || other->HasTriggered()) continue;
            _listening.emplace_back(
                other, other->OnTriggered.Subscribe(
                           rt::Delegate<DownFunnelEvent*>::Member<&CompositeEventTracker::OnEventTriggered>(this)));
        }
    } catch (...) {
        LogFailure(std::current_exception(), "WaitForOtherEventsToInit");
    }
}

void CompositeEventTracker::OnEventTriggered(DownFunnelEvent* tracker) {
    try {
        Log().LogVerbose("Event '" + tracker->Description() + "' detected");
        // Safe inside the raise that called this: the event raises a snapshot of its handlers.
        std::erase_if(_listening, [&](const auto& entry) { return entry.first == tracker; });
        if (_record.triggered) {
            Log().LogVerbose("already triggered, ignoring");
            return;
        }
        std::vector<std::string> waiting;
        for (const auto& entry : tracked) {
            DownFunnelEvent* other = entry.eventRef.Get();
            // An unset reference counts as still waiting, so the composite does not trigger while
            // one is in the list.
            if (!other || !other->HasTriggered()) waiting.push_back(other ? other->EventToken() : std::string());
        }
        // With sign-in and levels tracked, a sign-in leaves one token waiting and is only logged;
        // the levels event then leaves none and triggers.
        if (waiting.empty())
            Trigger();
        else
            Log().LogVerbose("now waiting on " + fmt::format("{}", fmt::join(waiting, ",")));
    } catch (...) {
        LogFailure(std::current_exception(), "OnEventTriggered");
    }
}

void CompositeEventTracker::Trigger() { TriggerRecord(_record, &Record::triggered); }

} // namespace VantorSDK::Scripts::DownFunnelEvents
