/*
 * Holds what the concrete verification controllers share: the guarded link to the code screen, and
 * static helpers that raise the retry alert and switch views. The constructor takes the screen's
 * liveness slot when there is one, and Handler() consults that slot before it hands out the
 * pointer.
 */
#include "sdk/Scripts/Verification/VerificationController.h"

#include "runtime/Exceptions.h"
#include "platform/navigation/View.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/UIController.h"

namespace VantorSDK::Scripts::Verification {

VerificationController::VerificationController(IVerificationHandler* handler, const std::string& className)
    : _handler(handler) {
    if (!handler) throw rt::ArgumentNullException("handler");
    if (auto* live = dynamic_cast<const rt::HasLiveness*>(handler)) _handlerAlive = live->Liveness();
    _log = &Logging::LogPrefixer::Get(className);
}

IVerificationHandler* VerificationController::Handler() const {
    // The raw pointer does not turn null when the screen goes, so the slot is asked first. A
    // handler without a slot is returned as it is and must outlive the controller.
    if (_handlerAlive && !_handlerAlive->IsAlive()) return nullptr;
    return _handler;
}

void VerificationController::RetriesExhaustedAlert() {
    auto alert = std::make_shared<Popups::Alert>("Hold on!", "You're attempting this too many times. Please try again later.", true);
    alert->SetPositiveButton("Okay", nullptr, true).Show();
}

void VerificationController::HideVerificationView() {
    auto* ui = UI::UIController::Instance();
    if (!ui) return;
    // Set before Hide() so that this very hide slides downwards.
    ui->ChangeHideAnimation(UI::UIController::View::Verification, UI::UIController::HideAnimation::ToBottom);
    if (auto* view = ui->GetUIView(UI::UIController::View::Verification)) view->Hide();
}

void VerificationController::ShowAccountView(bool deactivateWhenHidden) {
    auto* ui = UI::UIController::Instance();
    if (!ui) return;
    ui->DisableObjectWhenHidden(UI::UIController::View::Account, deactivateWhenHidden);
    if (auto* view = ui->GetUIView(UI::UIController::View::Account)) view->Show();
}

} // namespace VantorSDK::Scripts::Verification
