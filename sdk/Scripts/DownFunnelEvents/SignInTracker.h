/*
 * Declares a tracker that stores a single flag and listens for auth state changes until it is
 * disabled.
 */
#pragma once
// The milestone of the first sign-in on this install.
#include "platform/backend/FirebaseAuth.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEvent.h"

namespace VantorSDK::Scripts::DownFunnelEvents {

class SignInTracker : public DownFunnelEvent {
public:
    struct Record {
        bool hasSignedIn = false;
        template <class Self, class Field>
        static void Fields(Self& self, Field&& field) {
            // The name is the key in the stored text, as in {"hasSignedIn":true}; renaming it
            // would no longer match records already on devices.
            field("hasSignedIn", self.hasSignedIn);
        }
    };

    void OnDisable() override;
    void OnEventHandlerInitialized() override;
    void Trigger() override;
    bool HasTriggered() const override { return _record.hasSignedIn; }

private:
    void SignInStateChanged(platform::backend::FirebaseAuth* sender, const platform::backend::FirebaseAuth::EventArgs& args);

    Record _record;
    // Holds what AddAuthStateListener returned, and is cleared before the listener is removed.
    bool _subscribed = false;
};

} // namespace VantorSDK::Scripts::DownFunnelEvents

RT_TYPE_NAME(VantorSDK::Scripts::DownFunnelEvents::SignInTracker, "VantorSDK.Scripts.DownFunnelEvents.SignInTracker")
