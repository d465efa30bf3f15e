/*
 * Turns the first signed-in auth state change into the milestone. Initialisation loads the record
 * and only then adds the listener; triggering disables the tracker, and OnDisable takes the
 * listener off again.
 */
#include "sdk/Scripts/DownFunnelEvents/SignInTracker.h"

#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"

namespace VantorSDK::Scripts::DownFunnelEvents {

namespace {
using AuthHandler = platform::backend::FirebaseAuth::Handler;
}

void SignInTracker::OnEventHandlerInitialized() {
    if (!LoadRecordOrDisable(_record, &Record::hasSignedIn, "OnEventHandlerInitialized")) return;
    _subscribed = AddAuthStateListener(AuthHandler::Member<&SignInTracker::SignInStateChanged>(this));
}

void SignInTracker::SignInStateChanged(platform::backend::FirebaseAuth*, const platform::backend::FirebaseAuth::EventArgs&) {
    try {
        if (!FirebaseScripts::FirebaseManager::IsSignedIn() || _record.hasSignedIn) return;
        Trigger();
        SetEnabled(false);
    } catch (...) {
        LogFailure(std::current_exception(), "SignInStateChanged");
    }
}

void SignInTracker::Trigger() { TriggerRecord(_record, &Record::hasSignedIn); }

void SignInTracker::OnDisable() {
    // Disabling can come without a listener having been added, for instance when loading the
    // record ended initialisation early, so removal is tied to the flag.
    if (!_subscribed) return;
    _subscribed = false;
    RemoveAuthStateListener(AuthHandler::Member<&SignInTracker::SignInStateChanged>(this));
}

} // namespace VantorSDK::Scripts::DownFunnelEvents
