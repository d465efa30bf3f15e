#pragma once
// The abstract controller of one check of an e-mailed six-digit code: it supplies the screen's texts,
// sends each typed code to the backend, answers the screen with exactly one outcome per code, and decides
// where the player goes afterwards. The e-mail change, the account deletion and the cash-out flow each
// supply one. A controller holds its screen weakly: once the screen's object is gone, Handler() is null.
// Controllers are shared objects (the screen holds the bound one), so their requests can hold them.
#include "runtime/Liveness.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Verification/IVerificationHandler.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Verification {

class VerificationController : public std::enable_shared_from_this<VerificationController> {
public:
    // The body line's format: the address the code went to fills {0}.
    static constexpr const char* kVERIFICATION_CODE_SUBJECT = "We sent a code to your email\n<color=#3788FF>{0}</color>.";

    virtual ~VerificationController() = default;
    VerificationController(const VerificationController&) = delete;
    VerificationController& operator=(const VerificationController&) = delete;

    // The screen it drives, or null once the screen is gone.
    IVerificationHandler* Handler() const;
    // Named after the concrete class, so every line starts with its name.
    const Logging::LogPrefixer& Log() const { return *_log; }

    // The screen has been reset and is about to show: texts and the "check your mailbox" alert.
    virtual void AboutToShowVerificationView() = 0;
    // The six typed characters, with the busy indicator showing.
    virtual void Verify(std::string verificationCode) = 0;
    // The player left, or the retries are used up; ends with SetFinished in every case.
    virtual void UserWantsToCancel() = 0;
    // The verified animation has ended.
    virtual void UserHasVerified() = 0;

    // "Hold on!" / "You're attempting this too many times. Please try again later." / "Okay".
    static void RetriesExhaustedAlert();

protected:
    // ArgumentNullException for "handler" when handler is null.
    VerificationController(IVerificationHandler* handler, const std::string& className);

    // The code screen's view slides out towards the bottom.
    static void HideVerificationView();
    // The account view comes back, set to stay alive (or not) when it is hidden again.
    static void ShowAccountView(bool deactivateWhenHidden);

private:
    IVerificationHandler* _handler;
    // The screen's liveness when it is an engine object.
    std::shared_ptr<const rt::LivenessSlot> _handlerAlive;
    const Logging::LogPrefixer* _log;
};

} // namespace VantorSDK::Scripts::Verification
