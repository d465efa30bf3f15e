/*
 * Counts completed levels into a stored record and triggers the milestone once the count reaches
 * the threshold. The record is loaded when the handler initialises the tracker, then advanced and
 * saved on each counted level. Listening follows enabling and disabling, so a tracker that has
 * triggered disables itself and counts no further.
 */
#include "sdk/Scripts/DownFunnelEvents/LevelCompletedTracker.h"

#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::DownFunnelEvents {

using Data::UserDataManager;

void LevelCompletedTracker::OnEnable() {
    UserDataManager::OnLevelComplete += UserDataManager::LevelCompletedEvent::Member<&LevelCompletedTracker::OnLevelComplete>(this);
}

void LevelCompletedTracker::OnDisable() {
    UserDataManager::OnLevelComplete -= UserDataManager::LevelCompletedEvent::Member<&LevelCompletedTracker::OnLevelComplete>(this);
}

void LevelCompletedTracker::OnEventHandlerInitialized() {
    if (!HaveTokenForCurrentGame()) Log().LogVerbose("no token for this event and game");
    LoadRecordOrDisable(_record, &Record::triggered, "OnEventHandlerInitialized");
}

void LevelCompletedTracker::OnLevelComplete(UserDataManager::LevelCompletedResultPtr) {
    try {
        if (mustBeSignedIn && !FirebaseScripts::FirebaseManager::IsSignedIn()) return;
        ++_record.completedSoFar;
        // Saved before the threshold test, so progress short of it survives a restart: two levels
        // against a threshold of 3 leave completedSoFar at 2.
        SaveRecord(_record);
        if (TriggerThresholdReached()) {
            Trigger();
            SetEnabled(false);
        }
    } catch (...) {
        Logging::ULog::Log(std::current_exception(), "LevelCompletedTracker:OnLevelComplete", false, true);
    }
}

void LevelCompletedTracker::Trigger() { TriggerRecord(_record, &Record::triggered); }

void LevelCompletedTracker::SendEventIfThresholdReached() {
    if (TriggerThresholdReached()) Trigger();
}

void LevelCompletedTracker::SetToAlmostComplete() {
    // With a threshold of 3 this gives 2, so the next counted level triggers, unless the record
    // already has.
    _record.completedSoFar = triggerThreshold - 1;
    Log().LogWarning(fmt::format("set completed so far to {0}", _record.completedSoFar));
}

} // namespace VantorSDK::Scripts::DownFunnelEvents
