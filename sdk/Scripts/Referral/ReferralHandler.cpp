/*
 * Runs the referral panel as a set of coroutines that Start keeps in pending and lets run
 * unawaited. The details button leads through a backend call to OnReferralTokenCreated, whose
 * subscriber opens the referral page; the points history opens without that call. Both pages end
 * in OpenWebView, which keeps the shared web view hidden until its page has loaded. Redemption
 * runs apart from the pages: a token stored in PlayerPrefs is picked up at sign-in, sent to
 * PromoRedemptionManager and deleted once an answer arrives. Many awaits go through rt::Settle,
 * which turns a failure into a value so that the steps restoring the interface still run.
 */
#include "sdk/Scripts/Referral/ReferralHandler.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "SharedSDK/Scripts/Extensions/AnimatorExtensions.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Enum.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/Config/BlockingOverlay.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/DeepLinking/DeepLinkEventProcessorConfig.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/Referral/PromoRedemptionManager.h"
#include "sdk/Scripts/Referral/ReferralEventProcessorConfig.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/Web/WebViewAdapter.h"

namespace VantorSDK::Scripts::Referral {

using FirebaseScripts::FirebaseManager;
using SharedSDK::Scripts::Extensions::AnimatorExtensions;

namespace {

const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<ReferralHandler>(); }

// Tokens are codes: a line says that one was there, never which.
const std::string kToken = Logging::LogRedaction::kRedacted;

void PlayClick() {
    if (UI::SoundEffects::IsCreated()) UI::SoundEffects::Instance()->PlaySound(UI::SoundEffects::Instance()->uiButton1.Get());
}

// IsCreated is asked first, so a missing manager counts as signed out.
bool UserSignedInToData() { return Data::UserDataManager::IsCreated() && Data::UserDataManager::Instance()->IsSignedIn(); }

// Saves right after deleting, so that a token already answered does not come back after a restart.
void ForgetStoredToken() {
    engine::PlayerPrefs::DeleteKey(ReferralHandler::kREFERRAL_TOKEN_PREF);
    engine::PlayerPrefs::Save();
}

} // namespace

// --- the pages ----------------------------------------------------------------------------------------

std::string ReferralHandler::ReferralInfoUrl() {
    if (!ReferralInfoUrlOverride->empty()) return *ReferralInfoUrlOverride;
    return platform::deployment::DeploymentSettings::Current()->ReferralPageUrl();
}

std::string ReferralHandler::LedgerUrl() {
    if (!LedgerUrlOverride->empty()) return *LedgerUrlOverride;
    auto settings = platform::deployment::DeploymentSettings::Current();
    return SharedSDK::Scripts::Build::EnvironmentHelper::IsProduction() ? settings->PointsHistoryUrl()
                                                                        : settings->PointsHistoryStagingUrl();
}

// --- redemption ---------------------------------------------------------------------------------------

rt::Task<> ReferralHandler::AutoReferUser(std::string token) {
    // An empty token ends here, before an overlay is made or the backend is called.
    if (token.empty()) {
        Log().Log("no referral token found");
        co_return;
    }
    // Held as a Ref because the object may be destroyed during the awaits below; the check at the
    // end then skips it.
    engine::Ref<engine::GameObject> overlay;
    if (auto* overlays = Config::BlockingOverlay::Retrieve()) overlay = overlays->CreateBlockingOverlay(true);
    auto call = PromoRedemptionManager::ResolveAsync(token);
    // Settled so that a failed call still reaches the overlay's removal below; a plain await would
    // throw past it and leave the screen blocked.
    auto reply = co_await rt::Settle(call);
    std::exception_ptr failure = reply ? nullptr : reply.Failure();
    if (failure) {
        // The token stays for the next sign-in.
        Log().LogError("error redeeming the referral token " + kToken + ": " + rt::ExceptionMessage(failure));
    } else if (reply.Value()->Success()) {
        auto alert = ReferralSuccessAlertAsync(token, PromoRedemptionManager::ActionOf(reply.Value()));
        co_await alert;
    } else {
        // The backend answered but refused the token, for example because the player was already
        // referred. The code picks the text shown to the player and is logged once Okay has been
        // pressed.
        const auto code = reply.Value()->ResponseCode();
        auto alert = ReferralFailedAlertAsync(PromoRedemptionManager::ErrorText(code));
        co_await alert;
        Log().Log("referral token submission failed: " + rt::EnumToString(code));
    }
    // After an answer the overlay has stayed up until Okay was pressed; after a failed call it
    // goes at once, with no alert.
    if (overlay) engine::Object::Destroy(overlay.Get());
}

rt::Task<> ReferralHandler::ReferralSuccessAlertAsync(std::string promoCode, std::string actionURL) {
    // Forgotten before the alert appears and not when it is closed, so quitting with the alert
    // open does not submit the token again.
    ForgetStoredToken();
    Log().Log("referral token " + kToken + " redeemed" +
              (actionURL.empty() ? std::string() : "; action " + Logging::LogRedaction::WithoutQueryValues(actionURL)));
    (void)promoCode;
    // The callback holds a copy that shares its state with this one, so pressing Okay completes
    // the task returned below. TrySetResult tolerates a second call.
    rt::TaskCompletionSource<> pressed;
    // The action link opens only as a web address (PromoRedemptionManager::OpenAction).
    PromoRedemptionManager::ShowOutcome("Success", "Your code was redeemed successfully.", actionURL,
                                        [pressed]() mutable { pressed.TrySetResult(); }, "ReferralHandler");
    return pressed.Task();
}

rt::Task<> ReferralHandler::ReferralFailedAlertAsync(std::string msg) {
    // A refused token is dropped as well, otherwise the same error would return at each sign-in.
    ForgetStoredToken();
    rt::TaskCompletionSource<> pressed;
    // The empty third argument means there is no action link to open after Okay.
    PromoRedemptionManager::ShowOutcome("Error", msg, {}, [pressed]() mutable { pressed.TrySetResult(); },
                                        "ReferralHandler");
    return pressed.Task();
}

// --- buttons and panel --------------------------------------------------------------------------------

void ReferralHandler::Start(rt::Task<> sequence, const char* origin) {
    // Copied before the move on the next line. A later Start replaces pending but does not cancel
    // the sequence that was there.
    pending = sequence;
    rt::Forget(std::move(sequence), origin);
}

void ReferralHandler::SetReferralsEnabled(bool enabled) {
    if (referralDetailsButton) referralDetailsButton->gameObject()->SetActive(enabled);
    if (expandingLine) expandingLine->SetActive(enabled);
}

// Changes only the button that state names. The title is set only when isOpening is true, so
// closing passes false and the panel keeps its title while it slides out.
void ReferralHandler::SetUIInteractable(bool interactable, UIState state, bool isOpening) {
    const bool details = state == UIState::ReferralDetails;
    if (isOpening && webviewHeaderText) webviewHeaderText->SetText(details ? kREFERRAL_TITLE : kLEDGER_TITLE);
    const auto& button = details ? referralDetailsButton : referralLedgerButton;
    if (button) button->SetInteractable(interactable);
}

// Stays true during the slide out, until SlideReferralPanelOut deactivates the object. An inactive
// parent also counts as closed.
bool ReferralHandler::IsPanelOpen() const {
    return referralWebViewOverlay && referralWebViewOverlay->gameObject()->activeInHierarchy();
}

void ReferralHandler::SetWebViewVisible(bool visible) {
    if (webView) webView->SetWebViewVisible(visible);
}

void ReferralHandler::OnReferralDetailsButtonClicked() {
    // Disabled before the backend is asked, so that a second press cannot request another link
    // meanwhile.
    SetUIInteractable(false, UIState::ReferralDetails, true);
    CreateReferralToken();
}

void ReferralHandler::CreateReferralToken() { Start(CreateReferralTokenAsync(), "ReferralHandler.CreateReferralToken"); }

rt::BoundTask<> ReferralHandler::CreateReferralTokenAsync() {
    if (!FirebaseManager::IsSignedIn()) co_return;
    SetWebViewVisible(false);
    // The panel slides in before the reply is known; the web view stays hidden until OpenWebView
    // has a page to show.
    SlideReferralPanelIn();
    std::exception_ptr failure;
    std::string token, url;
    auto* firebase = FirebaseManager::Instance();
    // A missing backend connection becomes a failed task, so it takes the same path as a call that
    // fails.
    auto call = firebase ? firebase->CallHttpsFunctionAsync(kCREATE_REFERRAL_FUNC)
                         : rt::FromException<FirebaseScripts::CallableFunctionResult>(
                               std::make_exception_ptr(rt::InvalidOperationException("the backend connection is not started")));
    auto reply = co_await rt::Settle(call);
    if (!reply) {
        failure = reply.Failure();
    } else {
        const auto& data = reply.Value().Data();
        // Both entries must be present and be strings. {"token":"a","url":"b"} passes,
        // {"token":"a"} fails because url is missing, and [] fails as not a map. The error texts
        // name the fields and never their values, which keeps the token out of the log.
        auto tokenEntry = data.is_object() ? data.find("token") : data.end();
        auto urlEntry = data.is_object() ? data.find("url") : data.end();
        if (!data.is_object())
            failure = std::make_exception_ptr(rt::InvalidCastException("the reply is not a map"));
        else if (tokenEntry == data.end() || !tokenEntry->is_string() || urlEntry == data.end() || !urlEntry->is_string())
            failure = std::make_exception_ptr(rt::InvalidCastException("the reply's \"token\" and \"url\" must be texts"));
        else {
            token = tokenEntry->get<std::string>();
            url = urlEntry->get<std::string>();
        }
    }
    if (failure) {
        Log().LogError("CreateReferralToken: " + rt::ExceptionMessage(failure));
        co_return;
    }
    // The page is not opened directly: HandleReferralTokenCreated does it, and only while the
    // panel is enabled, since OnDisable removes that subscription.
    OnReferralTokenCreated->Raise(token, url);
}

// The token is ignored, as the page needs only the link.
void ReferralHandler::HandleReferralTokenCreated(std::string, std::string referralUrl) {
    SetUIInteractable(true, UIState::ReferralDetails, true);
    OpenReferralInfo(std::move(referralUrl));
}

void ReferralHandler::OpenReferralInfo(std::string url) {
    Start(OpenReferralInfoAsync(std::move(url)), "ReferralHandler.OpenReferralInfo");
}

rt::BoundTask<> ReferralHandler::OpenReferralInfoAsync(std::string url) {
    PlayClick();
    SetUIInteractable(false, UIState::ReferralDetails, true);
    SetWebViewVisible(false);
    // The player's link travels as the query parameter referralUrl of the referral page.
    auto open = OpenWebView(ReferralInfoUrl(), {{"referralUrl", url}});
    // Settled so that the button comes back whether or not the page opened.
    co_await rt::Settle(open);
    SetUIInteractable(true, UIState::ReferralDetails, true);
}

// Needs no token or backend call of its own, so it goes straight to opening the page.
void ReferralHandler::OpenLedger() {
    SetUIInteractable(false, UIState::Ledger, true);
    OpenReferralLedger();
}

void ReferralHandler::OpenReferralLedger() { Start(OpenReferralLedgerAsync(), "ReferralHandler.OpenReferralLedger"); }

rt::BoundTask<> ReferralHandler::OpenReferralLedgerAsync() {
    PlayClick();
    SetUIInteractable(false, UIState::Ledger, true);
    SetWebViewVisible(false);
    SlideReferralPanelIn();
    // Leaves a pause between starting the slide and starting the load.
    auto pause = rt::Delay(50);
    co_await pause;
    auto open = OpenWebView(LedgerUrl(), {});
    co_await rt::Settle(open);
    // Checked again because the panel may have gone during the awaits. The button returns only
    // after both the load and the slide have settled, even if one of them failed.
    if (referralWebViewOverlay) {
        auto animation = AnimatorExtensions::WaitForAnimationAsync(referralWebViewOverlay.Get(), -1, true);
        co_await rt::Settle(animation);
    }
    SetUIInteractable(true, UIState::Ledger, true);
}

// Loads a blank page, then the wanted one, and reveals the view last. Load failures are logged and
// shown in an alert here and are not passed on, so callers cannot tell them from success. A
// signed-out user gets a log line and no alert.
rt::BoundTask<> ReferralHandler::OpenWebView(std::string url, std::vector<std::pair<std::string, std::string>> parameters) {
    if (!UserSignedInToData()) {
        Log().LogError("User is not signed in; cannot open web view");
        co_return;
    }
    // Both processors are made sure of before loading, since the page can send messages as soon as
    // it runs.
    Config::DeepLinkEventProcessorConfig::EnsureCreated();
    Config::ReferralEventProcessorConfig::EnsureCreated();
    std::exception_ptr failure;
    // A missing web view is recorded as a failure, not returned on, so that the player sees the
    // same alert as for a failed load.
    if (!webView) {
        failure = std::make_exception_ptr(rt::InvalidOperationException("the referral panel has no web view"));
    } else {
        webView->SetBackgroundColor(engine::Color(0, 0, 0, 0));
        SetWebViewVisible(false);
        // One view serves both pages. Blanking it first keeps the points history, for example,
        // from showing when the referral page is revealed.
        auto blank = webView->LoadUrlAsync("about:blank");
        auto cleared = co_await rt::Settle(blank);
        if (!cleared) failure = cleared.Failure();
    }
    if (!failure) {
        // With no parameters, as for the points history, nullopt is passed and not an empty list.
        auto load = webView->LoadUrlAsync(url, parameters.empty() ? std::nullopt
                                                                  : std::optional<UI::Web::WebViewAdapter::QueryParameters>(parameters));
        auto loaded = co_await rt::Settle(load);
        if (!loaded) failure = loaded.Failure();
    }
    if (!failure) {
        // The panel may have been closed meanwhile.
        if (webView->gameObject()->activeInHierarchy()) SetWebViewVisible(true);
        co_return;
    }
    Log().Log(failure, "OpenWebView");
    // The alert can outlive the panel, so its callback holds a Ref and does nothing once the panel
    // is gone.
    engine::Ref<ReferralHandler> self(this);
    auto alert = std::make_shared<Popups::Alert>("Error", "Something went wrong! Please try again later.", false);
    // Okay also closes the panel, which was slid in before the load and has nothing to show. This
    // slide bypasses Start, so pending is left as it is.
    alert->SetPositiveButton("Okay", [self] {
        if (self) rt::Forget(self.Get()->SlideReferralPanelOut(), "ReferralHandler.SlideReferralPanelOut");
    }, true).Show();
    // Runs as soon as the alert is up, without waiting for Okay.
    SetWebViewVisible(false);
}

void ReferralHandler::SlideReferralPanelIn() {
    if (!referralWebViewOverlay) return;
    // Activated before the boolean is set, because an animator on an inactive object plays
    // nothing.
    referralWebViewOverlay->gameObject()->SetActive(true);
    SetWebViewVisible(false);
    referralWebViewOverlay->SetBool(kVisible, true);
}

rt::BoundTask<> ReferralHandler::SlideReferralPanelOut() {
    // A panel that is already closed skips the animation and goes straight to the deactivation
    // below.
    if (IsPanelOpen()) {
        referralWebViewOverlay->SetBool(kVisible, false);
        auto animation = AnimatorExtensions::WaitForAnimationAsync(referralWebViewOverlay.Get(), -1, true);
        co_await rt::Settle(animation);
    }
    // Deactivated only after the animation, which would otherwise be cut off, and checked again
    // because the overlay may be gone after the await.
    if (referralWebViewOverlay) referralWebViewOverlay->gameObject()->SetActive(false);
}

void ReferralHandler::OnCloseReferralWebviewButtonPressed() {
    PlayClick();
    Start(CloseAsync(), "ReferralHandler.OnCloseReferralWebviewButtonPressed");
}

rt::BoundTask<> ReferralHandler::CloseAsync() {
    SetUIInteractable(false, UIState::ReferralDetails, false);
    // Off for the length of the slide, so that a second press cannot start another close.
    if (closeButton) closeButton->SetEnabled(false);
    if (webView) webView->StopLoading();
    auto slide = SlideReferralPanelOut();
    // A failed slide is only logged, so the close and details buttons are enabled again in either
    // case.
    auto slid = co_await rt::Settle(slide);
    if (!slid) Log().Log(slid.Failure(), "OnCloseReferralWebviewButtonPressed");
    if (closeButton) closeButton->SetEnabled(true);
    SetUIInteractable(true, UIState::ReferralDetails, false);
}

// --- page messages and sign-in ------------------------------------------------------------------------

void ReferralHandler::HandleIncomingJsMessage(std::string message) {
    Start(HandleJsMessageAsync(std::move(message)), "ReferralHandler.HandleIncomingJsMessage");
}

rt::BoundTask<> ReferralHandler::HandleJsMessageAsync(std::string message) {
    auto retrieve = Config::ReferralEventProcessorConfig::RetrieveAsync();
    // Without a processor the message is dropped. This await is not settled, so a failed retrieval
    // ends the sequence and goes to the Forget in Start.
    auto* processor = co_await retrieve;
    if (!processor) co_return;
    // The arguments hold the panel weakly, so a handler that runs on after the panel is destroyed
    // gets null from them.
    auto handled = processor->HandleJsMessage(std::move(message), std::make_shared<ReferralArgs>(this));
    co_await rt::Settle(handled);
}

void ReferralHandler::UserSignedIn() {
    // The token is read but not deleted here. It goes only when the backend answers, so a failed
    // call is tried again at the next sign-in.
    const std::string token = engine::PlayerPrefs::GetString(kREFERRAL_TOKEN_PREF, "");
    if (token.empty()) return;
    Log().Log("found saved referral token '" + kToken + "'");
    Start(AutoReferUser(token), "ReferralHandler.UserSignedIn");
}

// --- lifecycle ----------------------------------------------------------------------------------------

void ReferralHandler::Awake() {
    SingleInstance<ReferralHandler>::Awake();
    // Tied to Awake and OnDestroy and not to enabling, so a disabled panel still redeems a stored
    // token at sign-in.
    Dashboard::DashboardManager::OnUserSignedIn += rt::Delegate<>::Member<&ReferralHandler::UserSignedIn>(this);
}

// The token event is listened to at once, while page messages wait until the remote configuration
// is ready.
void ReferralHandler::OnEnable() {
    *OnReferralTokenCreated += ReferralTokenCreated::Handler::Member<&ReferralHandler::HandleReferralTokenCreated>(this);
    rt::Forget(ListenOnceConfigured(), "ReferralHandler.OnEnable");
}

rt::BoundTask<> ReferralHandler::ListenOnceConfigured() {
    auto ready = FirebaseScripts::RemoteConfig::WaitForReadyAsync();
    auto* config = co_await ready;
    // Without a configuration the referral button and its line are hidden.
    SetReferralsEnabled(config && config->ReferralsEnabled());
    // The panel may have been disabled during the wait, after OnDisable had its chance to
    // unsubscribe, hence the enabled check. The flag prevents a double subscription: on enable,
    // disable, enable before the configuration is ready, two waits finish, the first subscribes
    // and the second finds the flag set.
    if (webView && !_listeningToPage && enabled()) {
        webView->JsMessage += rt::Delegate<std::string>::Member<&ReferralHandler::HandleIncomingJsMessage>(this);
        _listeningToPage = true;
    }
}

void ReferralHandler::OnDisable() {
    *OnReferralTokenCreated -= ReferralTokenCreated::Handler::Member<&ReferralHandler::HandleReferralTokenCreated>(this);
    // Removes the page handler only if the wait got as far as adding it. Clearing the flag lets
    // the next OnEnable subscribe again.
    if (webView && _listeningToPage)
        webView->JsMessage -= rt::Delegate<std::string>::Member<&ReferralHandler::HandleIncomingJsMessage>(this);
    _listeningToPage = false;
}

void ReferralHandler::OnDestroy() {
    // Undoes the subscription made in Awake, so that a later sign-in does not call into a
    // destroyed panel.
    Dashboard::DashboardManager::OnUserSignedIn -= rt::Delegate<>::Member<&ReferralHandler::UserSignedIn>(this);
    SingleInstance<ReferralHandler>::OnDestroy();
}

// --- the unused provider ------------------------------------------------------------------------------

rt::Task<std::string> MockReferralProvider::GetShareLink() {
    Log().Log("MockReferralProvider.GetShareLink()");
    // The task is already complete, so a caller that awaits it gets the empty link without
    // waiting.
    return rt::FromResult(std::string());
}
void MockReferralProvider::SetUserId(std::string uid) { Log().Log("MockReferralProvider.SetUserId(" + uid + ")"); }
void MockReferralProvider::OnSignout() { Log().Log("MockReferralProvider.OnSignout()"); }
void MockReferralProvider::TriggerEvent(ReferralEvent referralEvent) {
    // A value other than SIGNUP is written as a question mark.
    Log().Log("MockReferralProvider.TriggerEvent(" + std::string(referralEvent == ReferralEvent::SIGNUP ? "SIGNUP" : "?") + ")");
}
std::string MockReferralProvider::GetReferrerId() {
    Log().Log("MockReferralProvider.GetReferrerId()");
    return {};
}
bool MockReferralProvider::IsFirstInstall() {
    Log().Log("MockReferralProvider.IsFirstInstall()");
    return false;
}

} // namespace VantorSDK::Scripts::Referral
