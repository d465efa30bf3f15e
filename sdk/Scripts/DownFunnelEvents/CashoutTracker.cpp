/*
 * Fires the first cash-out milestone from whichever source shows it first. Once the record is
 * loaded, a completed cash-out and a raised OnVerified both lead to OnCashedOut, while a sign-in
 * change with a signed-in user starts CheckCashoutStatus, which asks the backend for earlier
 * cash-outs. These paths share _record.triggered and test it before Trigger, so a milestone found
 * twice is sent once. Trigger comes before SetEnabled(false), so the flag is stored by the time
 * the tracker switches off.
 */
#include "sdk/Scripts/DownFunnelEvents/CashoutTracker.h"

#include "sdk/Scripts/Data/Model/UserCashoutConfig.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/Cashout/CashOutVerification.h"

namespace VantorSDK::Scripts::DownFunnelEvents {

using FirebaseScripts::FirebaseManager;

namespace {
using AuthHandler = platform::backend::FirebaseAuth::Handler;
using CompleteHandler = rt::Delegate<bool, Cashout::CashoutPlatform>;
} // namespace

void CashoutTracker::OnEventHandlerInitialized() {
    if (!LoadRecordOrDisable(_record, &Record::triggered, "OnEventHandlerInitialized")) return;
    AddAuthStateListener(AuthHandler::Member<&CashoutTracker::SignInStateChanged>(this));
    *Cashout::CashOut::OnCashoutComplete += CompleteHandler::Member<&CashoutTracker::OnCashoutComplete>(this);
    *Verification::CashOutVerification::OnVerified += rt::Delegate<>::Member<&CashoutTracker::OnVerified>(this);
    // Set only once the listeners are in place; a tracker that left above, without a token or
    // already triggered, keeps it false, so OnDisable has nothing to undo.
    _subscribed = true;
}

void CashoutTracker::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    RemoveAuthStateListener(AuthHandler::Member<&CashoutTracker::SignInStateChanged>(this));
    *Cashout::CashOut::OnCashoutComplete -= CompleteHandler::Member<&CashoutTracker::OnCashoutComplete>(this);
    *Verification::CashOutVerification::OnVerified -= rt::Delegate<>::Member<&CashoutTracker::OnVerified>(this);
}

void CashoutTracker::OnCashoutComplete(bool, Cashout::CashoutPlatform) { OnCashedOut(); }

void CashoutTracker::OnVerified() { OnCashedOut(); }

void CashoutTracker::OnCashedOut() {
    // If both events arrive, the second finds the flag set and only switches the tracker off.
    if (!_record.triggered) Trigger();
    SetEnabled(false);
}

void CashoutTracker::SignInStateChanged(platform::backend::FirebaseAuth*, const platform::backend::FirebaseAuth::EventArgs&) {
    if (!FirebaseManager::IsSignedIn()) return;
    if (_record.triggered) {
        SetEnabled(false);
        return;
    }
    pending = CheckCashoutStatus(engine::Ref<CashoutTracker>(this));
    rt::Forget(pending, "CashoutTracker.CheckCashoutStatus");
}

rt::BoundTask<> CashoutTracker::CheckCashoutStatus(engine::Ref<CashoutTracker> self) {
    if (self->_record.triggered) co_return;
    self->Log().LogVerbose("checking cashout status");
    auto* manager = FirebaseManager::Instance();
    if (!manager) co_return;
    auto call = manager->CallHttpsFunctionAsync("cashoutConfig");
    auto settled = co_await rt::Settle(call);
    if (!settled) {
        // A failed call leaves the flag unset, so the next signed-in change asks again.
        self->LogFailure(settled.Failure(), "CheckCashoutStatus");
        co_return;
    }
    try {
        auto config = Data::Model::UserCashoutConfig::From(&settled.Value());
        // A cash-out may have completed while the call was awaited. Without this second test the
        // tracker would trigger again and hand its token over twice.
        if (self->_record.triggered) co_return;
        if (config.HasCashedOutBefore()) {
            // The address stays masked: log lines leave the device.
            self->Log().LogVerbose("have not triggered and user cashed out before to " +
                                   Logging::LogRedaction::MaskEmail(*config.LastWithdrawEmail));
            self->Trigger();
            self->SetEnabled(false);
        } else {
            self->Log().LogVerbose("user has not cashed out before");
        }
    } catch (...) {
        self->LogFailure(std::current_exception(), "CheckCashoutStatus");
    }
}

void CashoutTracker::Trigger() { TriggerRecord(_record, &Record::triggered); }

} // namespace VantorSDK::Scripts::DownFunnelEvents
