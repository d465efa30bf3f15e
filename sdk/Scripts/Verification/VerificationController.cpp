#include "sdk/Scripts/Verification/VerificationController.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Popups/Alert.h"

namespace VantorSDK::Scripts::Verification {

VerificationController::VerificationController(IVerificationHandler* handler, const std::string& className)
    : _handler(handler) {
    if (!handler) throw rt::ArgumentNullException("handler");
    if (auto* live = dynamic_cast<const rt::HasLiveness*>(handler)) _handlerAlive = live->Liveness();
    _log = &Logging::LogPrefixer::Get(className);
}

IVerificationHandler* VerificationController::Handler() const {
    if (_handlerAlive && !_handlerAlive->IsAlive()) return nullptr;
    return _handler;
}

void VerificationController::RetriesExhaustedAlert() {
    auto alert = std::make_shared<Popups::Alert>("Hold on!", "You're attempting this too many times. Please try again later.", true);
    alert->SetPositiveButton("Okay", nullptr, true).Show();
}

} // namespace VantorSDK::Scripts::Verification
