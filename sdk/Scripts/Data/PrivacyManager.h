#pragma once
// The consent gate: whether the player has agreed to the terms and whether tracking (analytics, crash
// reports, the advertising identifier, attribution) is allowed, and actions that wait for either. In
// this system tracking is allowed exactly when the terms are agreed. An action handed to
// WhenTermsAgreed or WhenTrackingAllowed runs at once when the condition holds, otherwise once, in
// order, when it becomes true. An action that fails is logged and the actions after it still run.
// Main thread only.
#include "engine/RunStatic.h"
#include "runtime/Enum.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/WaitingActions.h"

#include <cstdint>
#include <vector>

namespace VantorSDK::Scripts::Data {

class PrivacyManager {
public:
    using Action = rt::Delegate<>;

    // The other mobile platform's tracking-authorisation status; nothing here reads it.
    enum class ATTAuthStatusCode : std::int32_t {
        StatusNotDetermined = 0,
        StatusRestricted = 1,
        StatusDenied = 2,
        StatusAuthorized = 3,
    };

    // Event-like registration: adding runs the action at once when the condition holds, else queues it;
    // removing takes out the first queued occurrence.
    class Registration : public General::WaitRegistration<Registration> {
    public:
        void Add(Action action) const;
        void Remove(const Action& action) const;

    private:
        friend class PrivacyManager;
        explicit Registration(bool terms) : _terms(terms) {}
        bool _terms;
    };

    PrivacyManager() = delete;

    static const Registration WhenTermsAgreed;
    static const Registration WhenTrackingAllowed;

    // Start-up hook after the first scene has loaded.
    static void Initialize();

    // Asks the terms service until it answers yes; from then on true for the run.
    static bool AreTermsAgreed();
    static bool IsTrackingAllowed() { return _isTrackingAllowed; }
    static void SetIsTrackingAllowed(bool value) { _isTrackingAllowed = value; }

    static void DispatchTermsAgreedEvent();
    static void DispatchTrackingAllowedEvent();

    static const std::vector<Action>& TermsStatusObservers() { return _termsStatusObservers; }
    static const std::vector<Action>& TrackingStatusObservers() { return _trackingStatusObservers; }

private:
    static void Dispatch(std::vector<Action>& observers, const char* source);

    // The consent of the run and the actions waiting for it.
    static inline engine::RunStatic<bool> _isTrackingAllowed{false};
    static inline engine::RunStatic<bool> _termsAgreed{false};
    static inline engine::RunStatic<std::vector<Action>> _trackingStatusObservers;
    static inline engine::RunStatic<std::vector<Action>> _termsStatusObservers;
};

} // namespace VantorSDK::Scripts::Data

RT_ENUM_NAMES(VantorSDK::Scripts::Data::PrivacyManager::ATTAuthStatusCode,
              {VantorSDK::Scripts::Data::PrivacyManager::ATTAuthStatusCode::StatusNotDetermined, "StatusNotDetermined"},
              {VantorSDK::Scripts::Data::PrivacyManager::ATTAuthStatusCode::StatusRestricted, "StatusRestricted"},
              {VantorSDK::Scripts::Data::PrivacyManager::ATTAuthStatusCode::StatusDenied, "StatusDenied"},
              {VantorSDK::Scripts::Data::PrivacyManager::ATTAuthStatusCode::StatusAuthorized, "StatusAuthorized"})
RT_TYPE_NAME(VantorSDK::Scripts::Data::PrivacyManager, "VantorSDK.Scripts.Data.PrivacyManager")
