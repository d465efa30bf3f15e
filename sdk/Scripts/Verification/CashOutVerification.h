#pragma once
// The cash-out code check's announcements. The controller itself is still to come; until then nothing
// raises them.
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"

namespace VantorSDK::Scripts::Verification {

class CashOutVerification {
public:
    CashOutVerification() = delete;

    // The e-mailed code was accepted and the cash-out created.
    static inline engine::RunStatic<rt::Event<>> OnVerified{engine::kPrepared, &General::WithEmptyHandler};
    // The player left the code screen (or it ended on too many tries or a server error).
    static inline engine::RunStatic<rt::Event<>> OnCancelled{engine::kPrepared, &General::WithEmptyHandler};
};

} // namespace VantorSDK::Scripts::Verification

RT_TYPE_NAME(VantorSDK::Scripts::Verification::CashOutVerification, "VantorSDK.Scripts.Verification.CashOutVerification")
