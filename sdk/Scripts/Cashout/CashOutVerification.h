#pragma once
// The code screen's controller for a cash-out that the server holds until the player types the code it
// mailed. It titles the screen after the server's action, sends each typed code with the chosen platform
// and currency ("handleVerificationCode_V2") and turns each answer into one reaction of the screen: a
// wrong code, too many tries, a new code sent (new texts, the screen stays), the cash-out created or a
// server error. A created cash-out returns to the cash-out view and raises OnVerified; giving up returns
// to the dashboard and raises OnCancelled. Main thread only.
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/ActionRequestResult.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/Verification/VerificationController.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Verification {

class CashOutVerification : public VerificationController {
public:
    static constexpr const char* kHANDLE_VERIFICATION_CODE_FUNC = "handleVerificationCode_V2";

    // The e-mailed code was accepted and the cash-out created.
    static inline engine::RunStatic<rt::Event<>> OnVerified{engine::kPrepared, &General::WithEmptyHandler};
    // The player left the code screen (or it ended on too many tries or a server error).
    static inline engine::RunStatic<rt::Event<>> OnCancelled{engine::kPrepared, &General::WithEmptyHandler};

    // The texts of an answer that says a code was sent; none for any other action.
    struct Texts {
        const char* TopText;
        const char* AlertTitle;
        const char* AlertMessage; // {0} is the address the code went to
    };
    static std::optional<Texts> TextsFor(const std::string& action);

    // ArgumentNullException for "handler" when handler is null. lastResult is the redemption's answer.
    CashOutVerification(IVerificationHandler* handler, Data::Model::ActionRequestResult lastResult);

    void AboutToShowVerificationView() override;
    void Verify(std::string verificationCode) override;
    void UserWantsToCancel() override;
    void UserHasVerified() override;

    // The request for a typed code: the current platform in upper case, the currency only when its
    // symbol is not empty (a Lightning payout has none).
    static nlohmann::ordered_json BuildRequest(const std::string& code);
    static rt::Task<void> VerifyAsync(std::shared_ptr<CashOutVerification> self, std::string verificationCode);

    const Data::Model::ActionRequestResult& LastResult() const { return _lastResult; }

private:
    void DisplayVerificationAlert();
    void HandleVerificationCodeResult(const nlohmann::ordered_json* data);

    Data::Model::ActionRequestResult _lastResult;
};

} // namespace VantorSDK::Scripts::Verification

RT_TYPE_NAME(VantorSDK::Scripts::Verification::CashOutVerification, "VantorSDK.Scripts.Verification.CashOutVerification")
