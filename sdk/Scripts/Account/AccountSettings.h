#pragma once
// The account screen, as far as it is built: the e-mail set-up page is switched on and off.
#include "engine/Component.h"
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"

namespace VantorSDK::Scripts::Account {

class AccountSettings : public engine::Component {
public:
    // The player signed out on the account screen; the provider adapters sign out of their SDKs.
    static inline engine::RunStatic<rt::Event<>> OnUserSignOut{engine::kPrepared, &General::WithEmptyHandler};

    void ToggleEmailSetup(bool active, bool cancellable) {
        _emailSetupActive = active;
        _emailSetupCancellable = cancellable;
    }
    bool EmailSetupActive() const { return _emailSetupActive; }
    bool EmailSetupCancellable() const { return _emailSetupCancellable; }

private:
    bool _emailSetupActive = false;
    bool _emailSetupCancellable = false;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::AccountSettings, "VantorSDK.Scripts.Account.AccountSettings")
