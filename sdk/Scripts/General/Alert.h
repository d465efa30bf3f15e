#pragma once
// A modal message with up to two buttons. Build it with the fluent setters and Show it: the alert
// queue (AlertManager) shows alerts one at a time, in arrival order. An alert closes only through a
// button whose dismiss flag is set, or by code (Dismiss); the cancelable flag is carried but not read.
//
//   auto alert = std::make_shared<Alert>("Title", "Message", true);
//   alert->SetPositiveButton("Okay", [] { ... }, true).Show();
//
// Alerts are shared objects: Show and Dismiss need the alert to be held by a shared_ptr.
#include "runtime/TypeName.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Popups {

class Alert : public std::enable_shared_from_this<Alert> {
public:
    using Handler = std::function<void()>;

    static constexpr const char* kDEFAULT_TITLE = "Oops!";
    static constexpr const char* kDEFAULT_MESSAGE = "Something went wrong. Please try again later.";
    static constexpr const char* kDEFAULT_OKAY_BUTTON = "Okay";

    struct AlertButton {
        std::string Title;
        std::function<void()> Handler; // may be empty: the tap only dismisses (when DismissOnClick)
        bool DismissOnClick = true;
    };

    Alert(std::string title, std::string message, bool cancelable)
        : Title(std::move(title)), Message(std::move(message)), Cancelable(cancelable) {}

    std::string Title;
    std::string Message;
    bool Cancelable;
    Handler OnDismiss;
    std::optional<AlertButton> PositiveButton;
    std::optional<AlertButton> NegativeButton;

    Alert& SetTitle(std::string title);
    Alert& SetMessage(std::string message);
    Alert& SetPositiveButton(std::string title, Handler handler, bool dismissOnClick);
    Alert& SetNegativeButton(std::string title, Handler handler, bool dismissOnClick);
    Alert& SetOnDismiss(Handler handler);

    // Hands the alert to the queue (created when it does not exist yet).
    void Show();
    // Takes the alert down, or out of the queue; nothing when the queue does not exist.
    void Dismiss();

    // A cancelable alert with a positive button that dismisses; returned, not shown.
    static std::shared_ptr<Alert> SomethingWentWrong(std::string title, std::string message, std::string okayButton,
                                                     Handler handler);
    // The same with "Oops!", "Something went wrong. Please try again later." and "Okay".
    static std::shared_ptr<Alert> SomethingWentWrong(Handler handler);
    // "Oops" / "You were signed out! Please sign in again." with an "Okay" button that dismisses.
    static std::shared_ptr<Alert> YouWereSignedOut(Handler onOkay);
};

} // namespace VantorSDK::Scripts::Popups

RT_TYPE_NAME(VantorSDK::Scripts::Popups::Alert, "VantorSDK.Scripts.Popups.Alert")
