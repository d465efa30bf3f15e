/*
 * Runs the message-center overlay: opens it, loads the message page into its web view, closes it
 * and answers its buttons. The message button, Reload and OpenWithoutAnimation all lead to
 * NavigateToNotificationCenter, which checks sign-in, shows the overlay, builds the address and
 * loads the page, and calls Close when that fails. The overlay may be closed or destroyed during a
 * wait, so references and visibility are tested again afterwards. Listeners follow the work
 * through the events BecameVisible and Closed. OpenWithoutAnimation can split an open in two: the
 * load now, and a command that shows the result later.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"

#include "SharedSDK/Scripts/Extensions/AnimatorExtensions.h"
#include "SharedSDK/Scripts/Framework/Command.h"
#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "engine/Animator.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Exceptions.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterEventProcessorConfig.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/DeepLinking/DeepLinkEventProcessorConfig.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

using SharedSDK::Scripts::Extensions::AnimatorExtensions;

namespace {

const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<NotificationCenterManager>(); }

// For the whole run: the first open that showed the page reports "clicked_nc".
engine::RunStatic<bool> g_openedThisSession;

bool SignedIn() { return Data::UserDataManager::IsCreated() && Data::UserDataManager::Instance()->IsSignedIn(); }

void PlayClick() {
    if (UI::SoundEffects::IsCreated()) UI::SoundEffects::Instance()->PlaySound(UI::SoundEffects::Instance()->uiButton1.Get());
}

} // namespace

// --- properties ----------------------------------------------------------------------------------------

bool NotificationCenterManager::IsNotificationCenterVisible() const {
    return notificationCenterOverlayAnimator && notificationCenterOverlayAnimator->gameObject()->activeInHierarchy();
}

bool NotificationCenterManager::AreMessagesAvailable() const {
    return messagesAvailableDot && messagesAvailableDot->activeInHierarchy();
}

// Shows or hides the badge. newMessageCount must be set before the call, since the label takes its
// value at this moment; without a dot nothing happens, not even to the label.
void NotificationCenterManager::SetAreMessagesAvailable(bool available) {
    if (!messagesAvailableDot) return;
    if (newMessagesCountText) newMessagesCountText->SetText(std::to_string(newMessageCount));
    messagesAvailableDot->SetActive(available);
}

bool NotificationCenterManager::NotificationCenterButtonInteractable() const {
    return notificationCenterButton && notificationCenterButton->interactable();
}

void NotificationCenterManager::SetNotificationCenterButtonInteractable(bool interactable) {
    if (notificationCenterButton) notificationCenterButton->SetInteractable(interactable);
}

bool NotificationCenterManager::GoBackButtonInteractable() const { return goBackButton && goBackButton->interactable(); }

void NotificationCenterManager::SetGoBackButtonInteractable(bool interactable) {
    if (!goBackButton) return;
    goBackButton->SetInteractable(interactable);
    engine::Console::Log(std::string("GoBackButton interactable: ") + (interactable ? "True" : "False"));
}

void NotificationCenterManager::ConfigureUI(engine::Vector3 scale, bool showHeader, bool showPopupCloseButton) {
    if (notificationCenterWindow) notificationCenterWindow->SetLocalScale(scale);
    if (notificationCenterHeader) notificationCenterHeader->SetActive(showHeader);
    if (popupCloseButtton) popupCloseButtton->SetActive(showPopupCloseButton);
}

void NotificationCenterManager::SetBackButtonVisibility(bool visible) {
    if (goBackButton) goBackButton->gameObject()->SetActive(visible);
}

void NotificationCenterManager::SetBackButtonPath(bool toDashboard) {
    if (goBackButton) redirectToDashboard = toDashboard;
}

void NotificationCenterManager::SetWindowColors(engine::Color headerColorMultiplier, engine::Color backgroundColor) {
    if (webView) webView->SetBackgroundColor(backgroundColor);
    if (headerBackground) headerBackground->SetColor(headerColorMultiplier);
}

// --- the address ---------------------------------------------------------------------------------------

rt::Task<std::string> NotificationCenterManager::GetNotificationCenterUri(std::optional<std::string> mid,
                                                                          std::optional<std::string> path) {
    auto ready = FirebaseScripts::RemoteConfig::WaitForReadyAsync();
    auto* config = co_await ready;
    // Without a config the address stays empty, and the slash step below skips it as it has no
    // "://".
    std::string address = config ? config->NotificationCenterUri() : std::string();
    // The absolute form of an address without a path ends in "/".
    if (auto scheme = address.find("://"); scheme != std::string::npos && address.find('/', scheme + 3) == std::string::npos)
        address += '/';
    // Path "inbox" and mid "7" append "inbox/7"; either one alone is ignored. No separator is put
    // before path, so an address that already has a path must end in "/".
    if (mid && path) address += *path + "/" + *mid;
    co_return address;
}

// --- opening and closing -------------------------------------------------------------------------------

rt::Task<> NotificationCenterManager::WaitForOverlayAnimation() {
    return AnimatorExtensions::WaitForAnimationAsync(notificationCenterOverlayAnimator.Get(), -1, true);
}

// A normal return does not mean that the page is shown: being signed out, a close in between, a
// cancelled load and a failed load all end that way. BecameVisible tells of a shown page.
rt::BoundTask<> NotificationCenterManager::NavigateToNotificationCenter(bool hideWebViewWhileLoading, bool instantlyAppear,
                                                                        bool showWebViewWhenLoadFinished,
                                                                        std::optional<QueryParameters> optionalQueryParameters,
                                                                        std::optional<std::string> mid,
                                                                        std::optional<std::string> path) {
    // Signed out, only the alert appears: the overlay, the badge and the back button stay as they
    // were, and neither event is raised.
    if (!SignedIn()) {
        auto alert = std::make_shared<Popups::Alert>("Messages", "You do not have any new messages", false);
        alert->SetPositiveButton("Okay", nullptr, true).Show();
        co_return;
    }
    // Read before the badge is cleared below; afterwards the report would say "False" even when
    // there were new messages.
    const bool haveNewMessages = AreMessagesAvailable();
    // C++ does not allow co_await in a catch handler, so the failure is kept and dealt with after
    // the try block, where Close can be awaited.
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        Log().Log("loading notification center");
        if (hideWebViewWhileLoading && webView) webView->SetWebViewVisible(false);
        // Both processors exist before the page loads: its links may go on to the deep-link chain
        // when no message-center handler takes them.
        Config::DeepLinkEventProcessorConfig::EnsureCreated();
        Config::NotificationCenterEventProcessorConfig::EnsureCreated();
        if (notificationCenterOverlayAnimator) notificationCenterOverlayAnimator->gameObject()->SetActive(true);
        SetAreMessagesAvailable(false);
        if (!IsNotificationCenterVisible() && notificationCenterOverlayAnimator) {
            if (instantlyAppear)
                notificationCenterOverlayAnimator->SetTrigger(kVisibleInstant);
            else
                notificationCenterOverlayAnimator->SetBool(kVisible, true);
        }
        if (goBackButton) {
            goBackButton->gameObject()->SetActive(false);
            goBackButton->SetInteractable(false);
        }
        if (IsNotificationCenterVisible() && !instantlyAppear) {
            auto animation = WaitForOverlayAnimation();
            co_await animation;
            Log().LogVerbose("finished waiting for open animation");
        }
        // Tested again after the address and after the load: without that, a close during either
        // wait would be undone by showing the web view.
        if (IsNotificationCenterVisible()) {
            auto address = GetNotificationCenterUri(mid, path);
            std::string uri = co_await address;
            if (IsNotificationCenterVisible()) {
                if (!webView) throw rt::InvalidOperationException("the notification center has no web view");
                auto load = webView->LoadUrlAsync(uri, optionalQueryParameters);
                co_await load;
                if (IsNotificationCenterVisible()) {
                    // With false the page is loaded but kept hidden, and BecameVisible is left to
                    // the command from OpenWithoutAnimation.
                    webView->SetWebViewVisible(showWebViewWhenLoadFinished);
                    if (webView->WebViewVisible()) BecameVisible->Raise();
                    // A hidden load does not use up the once-per-run report; the next open that
                    // shows the page still sends it.
                    if (showWebViewWhenLoadFinished && !*g_openedThisSession) {
                        *g_openedThisSession = true;
                        Logging::ULog::LogEvent("clicked_nc", "new_messages", haveNewMessages ? "True" : "False");
                    }
                }
            }
        }
    } catch (const rt::OperationCanceledException&) {
        // A cancelled load is no error here: no alert, and the overlay is left as it is.
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (cancelled) Log().LogVerbose("notification center load failed because it was canceled");
    if (failure) {
        Log().Log(failure, "NavigateToNotificationCenter");
        auto alert = std::make_shared<Popups::Alert>("Error", "Something went wrong! Please try again later.", false);
        alert->SetPositiveButton("Okay", nullptr, true).Show();
        if (webView) webView->SetWebViewVisible(false);
        auto close = Close();
        // Settle keeps a failing Close from failing this task, so the back button is still enabled
        // below.
        co_await rt::Settle(close);
    }
    SetGoBackButtonInteractable(true);
}

// Loads now and returns a command for later. With both mid and path, the open itself shows the
// page when loaded; otherwise the page waits hidden until the command runs.
rt::BoundTask<NotificationCenterManager::CommandPtr> NotificationCenterManager::OpenWithoutAnimation(
    std::optional<QueryParameters> optionalQueryParameters, std::optional<std::string> mid, float scale, bool hasHeader,
    std::optional<std::string> path) {
    Log().LogVerbose("preparing notification center to open instantly");
    // The scale can only shrink the window: 0.8 stays 0.8, while 1.5 becomes 1.
    float windowScale = scale < 1 ? scale : 1.0f;
    ConfigureUI({windowScale, windowScale, windowScale}, hasHeader, !hasHeader);
    if (mid && path) {
        auto open = NavigateToNotificationCenter(false, false, true, optionalQueryParameters, mid, path);
        co_await open;
    } else {
        auto open = NavigateToNotificationCenter(false, true, false, optionalQueryParameters, std::nullopt, std::nullopt);
        co_await open;
    }
    Log().LogVerbose("ready to open instantly");
    // The command may run after the manager is destroyed; a Ref then tests false, where a captured
    // this would dangle.
    engine::Ref<NotificationCenterManager> self(this);
    co_return std::make_shared<SharedSDK::Scripts::Framework::Command>([self] {
        SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
        Log().Log("showing notification center (instant)");
        if (!self || !self->notificationCenterOverlayAnimator) {
            Log().LogError("cannot open the notification center; it was destroyed.");
            return;
        }
        auto* overlay = self->notificationCenterOverlayAnimator->gameObject();
        // Needed only when the overlay was switched off since the load, such as by a Close.
        if (!overlay->activeSelf()) {
            overlay->SetActive(true);
            self->notificationCenterOverlayAnimator->SetTrigger(kVisibleInstant);
        }
        if (self->webView) self->webView->SetWebViewVisible(true);
        BecameVisible->Raise();
    });
}

// Stops the page first, then tells listeners, then plays the closing animation, and deactivates
// the overlay last; deactivating earlier would cut the animation off.
rt::BoundTask<> NotificationCenterManager::Close() {
    if (webView) {
        webView->SetWebViewVisible(false);
        webView->StopLoading();
    }
    // A throwing listener is logged and must not keep the overlay open.
    try {
        Closed.Raise();
    } catch (...) {
        Log().Log(std::current_exception(), "NotificationCenterManager:Close");
    }
    if (notificationCenterOverlayAnimator && notificationCenterOverlayAnimator->gameObject()->activeInHierarchy()) {
        notificationCenterOverlayAnimator->SetBool(kVisible, false);
        auto animation = WaitForOverlayAnimation();
        co_await animation;
    }
    if (notificationCenterOverlayAnimator) notificationCenterOverlayAnimator->gameObject()->SetActive(false);
}

rt::BoundTask<> NotificationCenterManager::Reload() {
    // The old page stays in view while the new one loads, as the open is told not to hide the web
    // view.
    if (webView) webView->SetWebViewVisible(true);
    auto open = NavigateToNotificationCenter(false, false, true, std::nullopt, std::nullopt, std::nullopt);
    co_await open;
}

// --- the buttons ---------------------------------------------------------------------------------------

void NotificationCenterManager::OnNotificationCenterButtonPressed() {
    pending = PressNotificationCenterButton();
    rt::Forget(pending, "NotificationCenterManager.OnNotificationCenterButtonPressed");
}

// The button is off from before the first wait until the overlay has settled, so a second press
// cannot start another open meanwhile. Both waits are settled and the open's failure is thrown
// only at the end; thrown earlier, it would leave the button disabled.
rt::BoundTask<> NotificationCenterManager::PressNotificationCenterButton() {
    PlayClick();
    SetNotificationCenterButtonInteractable(false);
    auto open = NavigateToNotificationCenter(true, false, true, std::nullopt, std::nullopt, std::nullopt);
    auto opened = co_await rt::Settle(open);
    if (notificationCenterOverlayAnimator) {
        auto animation = WaitForOverlayAnimation();
        co_await rt::Settle(animation);
    }
    SetNotificationCenterButtonInteractable(true);
    opened.ThrowIfFailed();
}

void NotificationCenterManager::OnCloseNotificationCenterButtonPressed() {
    rt::Forget(PressClose(), "NotificationCenterManager.OnCloseNotificationCenterButtonPressed");
}

// Both the open and the close button are off while Close runs. A failure is logged, not thrown, so
// both are enabled again in either case.
rt::BoundTask<> NotificationCenterManager::PressClose() {
    PlayClick();
    SetNotificationCenterButtonInteractable(false);
    if (closeButton) closeButton->SetInteractable(false);
    auto close = Close();
    auto closed = co_await rt::Settle(close);
    if (!closed) Log().Log(closed.Failure(), "OnCloseNotificationCenterButtonPressed");
    if (closeButton) closeButton->SetInteractable(true);
    SetNotificationCenterButtonInteractable(true);
    // Closing drops a pending redirect, so a later back press does not act on it.
    redirectToDashboard = false;
}

void NotificationCenterManager::OnBackButtonPressed() {
    rt::Forget(PressBack(), "NotificationCenterManager.OnBackButtonPressed");
}

// Goes back one page when the web view has one. With no page left it hides the button and, if
// SetBackButtonPath asked for it, opens the message center anew as its button would.
rt::BoundTask<> NotificationCenterManager::PressBack() {
    SetGoBackButtonInteractable(false);
    PlayClick();
    if (webView && webView->CanGoBack()) {
        Log().LogVerbose("going back");
        auto back = webView->GoBackAsync();
        auto went = co_await rt::Settle(back);
        if (!went) Log().Log(went.Failure(), "OnBackButtonPressed");
        // Visibility follows what history is left: after a step back to the first page the button
        // goes away. The web view is tested again because of the wait.
        if (webView) SetBackButtonVisibility(webView->CanGoBack());
    } else {
        Log().LogError("go back button visible, but can't go back");
        SetBackButtonVisibility(false);
        if (redirectToDashboard) OnNotificationCenterButtonPressed();
    }
    SetGoBackButtonInteractable(true);
    // Cleared only after the branch above has read it; the redirect holds for one press, whichever
    // branch ran.
    redirectToDashboard = false;
}

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
