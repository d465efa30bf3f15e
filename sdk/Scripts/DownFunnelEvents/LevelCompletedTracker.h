#pragma once
// The milestone of N completed levels (optionally only those completed while signed in).
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEvent.h"

namespace VantorSDK::Scripts::DownFunnelEvents {

class LevelCompletedTracker : public DownFunnelEvent {
public:
    struct Record {
        bool triggered = false;
        int completedSoFar = 0;
        template <class Self, class Field>
        static void Fields(Self& self, Field&& field) {
            field("triggered", self.triggered);
            field("completedSoFar", self.completedSoFar);
        }
    };

    // Editor fields.
    int triggerThreshold = 3;
    bool mustBeSignedIn = true;

    void OnEnable() override;
    void OnDisable() override;
    void OnEventHandlerInitialized() override;
    void Trigger() override;
    bool HasTriggered() const override { return _record.triggered; }

    bool TriggerThresholdReached() const { return _record.completedSoFar >= triggerThreshold && !_record.triggered; }
    void SendEventIfThresholdReached();
    // Development command: one level short of the threshold, in memory only.
    void SetToAlmostComplete();
    const Record& State() const { return _record; }

private:
    void OnLevelComplete(Data::UserDataManager::LevelCompletedResultPtr result);

    Record _record;
};

} // namespace VantorSDK::Scripts::DownFunnelEvents

RT_TYPE_NAME(VantorSDK::Scripts::DownFunnelEvents::LevelCompletedTracker,
             "VantorSDK.Scripts.DownFunnelEvents.LevelCompletedTracker")
