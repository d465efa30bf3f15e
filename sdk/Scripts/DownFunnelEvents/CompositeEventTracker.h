#pragma once
// The milestone of several others together: it triggers when the last of its tracked trackers triggers in
// this run. It never tests at start whether they all triggered in earlier runs, so a composite whose
// trackers had all triggered before it existed never fires.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "runtime/Event.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEvent.h"

#include <utility>
#include <vector>

namespace VantorSDK::Scripts::DownFunnelEvents {

class CompositeEventTracker : public DownFunnelEvent {
public:
    struct TrackedEvent {
        engine::Ref<DownFunnelEvent> eventRef;
    };
    struct Record {
        bool triggered = false;
        template <class Self, class Field>
        static void Fields(Self& self, Field&& field) {
            field("triggered", self.triggered);
        }
    };

    // Editor field.
    std::vector<TrackedEvent> tracked;

    void OnEventHandlerInitialized() override;
    void Trigger() override;
    bool HasTriggered() const override { return _record.triggered; }

private:
    // Waits for the end of the frame, so that the trackers initialised with it have loaded their records.
    engine::Routine WaitForOtherEventsToInit();
    void OnEventTriggered(DownFunnelEvent* tracker);

    Record _record;
    std::vector<std::pair<DownFunnelEvent*, rt::Subscription>> _listening; // the tracked not yet triggered
};

} // namespace VantorSDK::Scripts::DownFunnelEvents

RT_TYPE_NAME(VantorSDK::Scripts::DownFunnelEvents::CompositeEventTracker,
             "VantorSDK.Scripts.DownFunnelEvents.CompositeEventTracker")
