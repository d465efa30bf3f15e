/*
 * Holds the lock flag and mirrors its inverse to the animator, with Jiggle refused while the lock
 * is open.
 */
#include "sdk/Streak/Scripts/UI/LockDisplay.h"

#include "engine/GameObject.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

namespace VantorSDK::Streak::Scripts::UI {

void LockDisplay::SetIsLocked(bool value) {
    locked = value;
    UpdateLockDisplay();
}

void LockDisplay::UpdateLockDisplay() {
    // Skipped while the animator is inactive; the flag is kept, and OnEnable sends it again.
    if (ownAnimator && ownAnimator->gameObject()->activeInHierarchy()) ownAnimator->SetBool(kUnlocked, !locked);
}

void LockDisplay::Jiggle() {
    if (!locked) {
        VantorSDK::Scripts::Logging::LogPrefixer::Get<LockDisplay>().LogWarning("Tried to jiggle an unlocked lock!");
        return;
    }
    if (ownAnimator) ownAnimator->SetTrigger(kJiggle);
    onJiggle.Raise();
}

} // namespace VantorSDK::Streak::Scripts::UI
