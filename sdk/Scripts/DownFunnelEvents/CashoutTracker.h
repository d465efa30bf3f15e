#pragma once
// The milestone of the first cash-out: one made in this run, or one the server's cash-out history shows
// at the first signed-in authentication change.
#include "engine/Ref.h"
#include "runtime/BoundTask.h"
#include "sdk/Scripts/Cashout/CashOut.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEvent.h"

namespace VantorSDK::Scripts::DownFunnelEvents {

class CashoutTracker : public DownFunnelEvent {
public:
    struct Record {
        bool triggered = false;
        template <class Self, class Field>
        static void Fields(Self& self, Field&& field) {
            field("triggered", self.triggered);
        }
    };

    void OnDisable() override;
    void OnEventHandlerInitialized() override;
    void Trigger() override;
    bool HasTriggered() const override { return _record.triggered; }

    // The last history check started (tests wait on it).
    rt::Task<> pending;

private:
    void OnCashoutComplete(bool status, Cashout::CashoutPlatform platform);
    void OnVerified();
    void OnCashedOut();
    void SignInStateChanged(platform::backend::FirebaseAuth* sender, const platform::backend::FirebaseAuth::EventArgs& args);
    static rt::BoundTask<> CheckCashoutStatus(engine::Ref<CashoutTracker> self);

    Record _record;
    bool _subscribed = false;
};

} // namespace VantorSDK::Scripts::DownFunnelEvents

RT_TYPE_NAME(VantorSDK::Scripts::DownFunnelEvents::CashoutTracker, "VantorSDK.Scripts.DownFunnelEvents.CashoutTracker")
