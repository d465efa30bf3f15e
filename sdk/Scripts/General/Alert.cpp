/*
 * Fills in alerts and passes them to the alert queue; nothing is drawn here. The setters return
 * the alert itself so that calls can be chained, ending in Show. The ready-made alerts are built
 * on the same constructor and setter, and the caller still has to show them.
 */
#include "sdk/Scripts/General/Alert.h"

#include "sdk/Scripts/General/AlertManager.h"

namespace VantorSDK::Scripts::Popups {

Alert& Alert::SetTitle(std::string title) {
    Title = std::move(title);
    return *this;
}

Alert& Alert::SetMessage(std::string message) {
    Message = std::move(message);
    return *this;
}

// Replaces any earlier positive button as a whole, its handler and dismiss flag included.
Alert& Alert::SetPositiveButton(std::string title, Handler handler, bool dismissOnClick) {
    PositiveButton = AlertButton{std::move(title), std::move(handler), dismissOnClick};
    return *this;
}

Alert& Alert::SetNegativeButton(std::string title, Handler handler, bool dismissOnClick) {
    NegativeButton = AlertButton{std::move(title), std::move(handler), dismissOnClick};
    return *this;
}

Alert& Alert::SetOnDismiss(Handler handler) {
    OnDismiss = std::move(handler);
    return *this;
}

void Alert::Show() {
    // The queue receives shared ownership, so the caller may drop its own pointer after this.
    // shared_from_this throws std::bad_weak_ptr for an alert that no shared_ptr holds, such as one
    // on the stack.
    if (auto* manager = AlertManager::Instance()) manager->Show(shared_from_this());
}

void Alert::Dismiss() {
    // IsCreated comes first so that dismissing does not bring a queue into being just to find it
    // empty.
    if (AlertManager::IsCreated()) AlertManager::Instance()->Dismiss(shared_from_this());
}

std::shared_ptr<Alert> Alert::SomethingWentWrong(std::string title, std::string message, std::string okayButton,
                                                 Handler handler) {
    auto alert = std::make_shared<Alert>(std::move(title), std::move(message), true);
    alert->SetPositiveButton(std::move(okayButton), std::move(handler), true);
    return alert;
}

std::shared_ptr<Alert> Alert::SomethingWentWrong(Handler handler) {
    return SomethingWentWrong(kDEFAULT_TITLE, kDEFAULT_MESSAGE, kDEFAULT_OKAY_BUTTON, std::move(handler));
}

std::shared_ptr<Alert> Alert::YouWereSignedOut(Handler onOkay) {
    auto alert = std::make_shared<Alert>("Oops", "You were signed out! Please sign in again.", true);
    alert->SetPositiveButton(kDEFAULT_OKAY_BUTTON, std::move(onOkay), true);
    return alert;
}

} // namespace VantorSDK::Scripts::Popups
