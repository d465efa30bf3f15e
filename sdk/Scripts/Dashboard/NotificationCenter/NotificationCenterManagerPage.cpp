// The message center's page side and its life in the scene: what the page sends, the badge and the
// dashboard button, and the subscriptions of the component.
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"

#include "SharedSDK/Scripts/General/ThreadHelper.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "runtime/Json.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterEventProcessorConfig.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/DeepLinking/DeepLinkEventProcessorConfig.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

namespace {

const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<NotificationCenterManager>(); }

// IsCreated() is asked first, so Instance() is reached only once there is a user data manager;
// before that the player counts as signed out.
bool SignedIn() { return Data::UserDataManager::IsCreated() && Data::UserDataManager::Instance()->IsSignedIn(); }

// The unread count the server names; absent, or not a number that fits, counts as none.
std::int32_t NewMessages(const Data::Model::UserRewardConfig& config) {
    // Data that is absent or not a JSON object ends here as 0, so the lookup below works on an
    // object. With {"newMessages": 3} the result is 3; with {} or {"newMessages": "many"} it is 0.
    if (!config.NotificationCenterData || !config.NotificationCenterData->is_object()) return 0;
    auto found = config.NotificationCenterData->find("newMessages");
    if (found == config.NotificationCenterData->end()) return 0;
    auto count = rt::JsonInteger<std::int32_t>(*found);
    // A negative count is passed on as it is; the caller's "> 0" test then treats it like no
    // messages.
    return count ? *count : 0;
}

} // namespace

// --- from the page -------------------------------------------------------------------------------------

void NotificationCenterManager::HandleIncomingJsMessage(std::string message) {
    engine::Console::Log("received js message: " + message);
    ++pageEventsReceived;
    // The task is kept in pageEvent and also handed to rt::Forget, and nothing here waits for it.
    // If a second message comes while the first is still being routed, both are in progress
    // together and pageEvent names only the later one.
    pageEvent = RouteJsMessage(engine::Ref<NotificationCenterManager>(this), std::move(message));
    rt::Forget(pageEvent, "NotificationCenterManager.HandleIncomingJsMessage");
}

// The coroutine works from its own Ref and its own copy of the text, because the component may be
// destroyed while the configuration is being retrieved. Failures are not caught here: they stay in
// the task that the caller keeps.
rt::Task<> NotificationCenterManager::RouteJsMessage(engine::Ref<NotificationCenterManager> self, std::string message) {
    auto retrieve = Config::NotificationCenterEventProcessorConfig::RetrieveAsync();
    auto* processor = co_await retrieve;
    // The Ref is tested after the wait, not before: a manager that went away meanwhile ends the
    // routing before its arguments are built.
    if (!processor || !self) co_return;
    auto handled = processor->HandleJsMessage(message, std::make_shared<NotificationCenterArgs>(self.Get()));
    co_await handled;
}

void NotificationCenterManager::HandleIncomingDeepLinkFromWebView(std::string url) {
    engine::Console::Log("received url: " + url);
    ++pageEventsReceived;
    pageEvent = RouteDeepLink(engine::Ref<NotificationCenterManager>(this), std::move(url));
    rt::Forget(pageEvent, "NotificationCenterManager.HandleIncomingDeepLinkFromWebView");
}

rt::Task<> NotificationCenterManager::RouteDeepLink(engine::Ref<NotificationCenterManager> self, std::string url) {
    std::exception_ptr failure;
    try {
        auto args = std::make_shared<NotificationCenterArgs>(self.Get());
        auto ncRetrieve = Config::NotificationCenterEventProcessorConfig::RetrieveAsync();
        auto* ncProcessor = co_await ncRetrieve;
        auto dlRetrieve = Config::DeepLinkEventProcessorConfig::RetrieveAsync();
        // Both configurations are retrieved before the link is offered to either chain, so a
        // failure to retrieve the second also keeps the first from seeing the link.
        auto* dlProcessor = co_await dlRetrieve;
        auto link = DeepLinking::DeepLinkInfo::Create(url);
        bool handled = false;
        if (ncProcessor) {
            auto offered = ncProcessor->Handle(link, args);
            handled = co_await offered;
        }
        if (!handled && dlProcessor) {
            auto offered = dlProcessor->Handle(link, args);
            handled = co_await offered;
        }
        if (!handled) Log().LogWarning("did not find any handler for '" + url + "'");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Log().LogError("failed to handle deep link: " + url);
        Log().Log(failure, "HandleIncomingDeepLinkFromWebView");
    }
}

void NotificationCenterManager::OnWebViewJsMessage(std::string message) { HandleIncomingJsMessage(std::move(message)); }

void NotificationCenterManager::OnWebViewHooked(std::string url) { HandleIncomingDeepLinkFromWebView(std::move(url)); }

// --- the badge and the dashboard button ------------------------------------------------------------------

void NotificationCenterManager::OnUserRewardConfigUpdated(std::shared_ptr<const Data::Model::UserRewardConfig> config) {
    // Without a configuration only the button changes; the badge and the stored count keep their
    // last values.
    if (!config) {
        SetNotificationCenterButtonInteractable(false);
        return;
    }
    const bool signedIn = SignedIn();
    SetNotificationCenterButtonInteractable(signedIn);
    // A configuration that arrives while nobody is signed in leaves the count and the badge alone;
    // OnUserSignedOut has its own call to hide the badge.
    if (!signedIn) return;
    newMessageCount = NewMessages(*config);
    SetAreMessagesAvailable(newMessageCount > 0);
}

void NotificationCenterManager::OnUserSignedIn() { SetNotificationCenterButtonInteractable(true); }

// Hides the page but does not close the message center: the overlay stays up until Close is
// called.
void NotificationCenterManager::OnUserSignedOut() {
    SetNotificationCenterButtonInteractable(false);
    SetAreMessagesAvailable(false);
    if (webView) webView->SetWebViewVisible(false);
}

// --- life in the scene ---------------------------------------------------------------------------------

void NotificationCenterManager::Awake() {
    // A second instance is only warned about; the base Awake and the pop-ups' creation still run
    // for it.
    if (Instance() && Instance() != this)
        Log().LogWarning("two (or more) nc instances exist in scene. Ideally this doesn't happen");
    SingleInstance<NotificationCenterManager>::Awake();
    // The pop-ups listen for the loading screen's end from the time a message center exists.
    NotificationCenterPopups::Instance();
}

// The button ends up enabled only when a reward configuration is already there and the player is
// signed in, either by the user data or by Firebase. Signed in without a configuration, it is
// switched on and then off again; OnUserRewardConfigUpdated enables it once the configuration
// comes.
void NotificationCenterManager::OnEnable() {
    const bool signedIn = SignedIn();
    SetNotificationCenterButtonInteractable(signedIn);
    if (signedIn || FirebaseScripts::FirebaseManager::IsSignedIn()) {
        bool hasConfig = Data::UserDataManager::IsCreated() && Data::UserDataManager::Instance()->UserRewardConfig;
        SetNotificationCenterButtonInteractable(hasConfig);
    }
}

void NotificationCenterManager::Start() { rt::Forget(StartAsync(), "NotificationCenterManager.Start"); }

// The subscriptions stand before the first co_await, so events raised while Remote Config is still
// getting ready are not missed. Only the window colors depend on that wait, and a null
// configuration leaves them as they are.
rt::BoundTask<> NotificationCenterManager::StartAsync() {
    if (webView) webView->JsMessage += rt::Delegate<std::string>::Member<&NotificationCenterManager::OnWebViewJsMessage>(this);
    if (webView) webView->Hooked += rt::Delegate<std::string>::Member<&NotificationCenterManager::OnWebViewHooked>(this);
    DashboardManager::OnUserSignedIn += rt::Delegate<>::Member<&NotificationCenterManager::OnUserSignedIn>(this);
    DashboardManager::OnSetupUnauth += rt::Delegate<>::Member<&NotificationCenterManager::OnUserSignedOut>(this);
    Data::UserDataManager::UserRewardConfigUpdated +=
        Data::UserDataManager::UserRewardConfigEvent::Member<&NotificationCenterManager::OnUserRewardConfigUpdated>(this);
    // OnDestroy removes the subscriptions only if this is set, so a component destroyed before
    // Start has nothing to undo.
    _subscribed = true;
    auto ready = FirebaseScripts::RemoteConfig::WaitForReadyAsync();
    auto* config = co_await ready;
    if (config) SetWindowColors(config->NotificationCenterWindowColorMultiplier(), config->NotificationCenterBackgroundColor());
}

// The routing functions ask for this configuration again for each page event, so nothing here
// holds a pointer to it across the release.
void NotificationCenterManager::OnDisable() { Config::NotificationCenterEventProcessorConfig::Release(); }

void NotificationCenterManager::OnDestroy() {
    // Mirrors StartAsync: a subscription added there needs its removal here, built from the same
    // method and the same object. The DashboardManager and UserDataManager events do not belong to
    // this component, and a delegate left in them would call into a destroyed object.
    if (_subscribed) {
        if (webView) webView->JsMessage -= rt::Delegate<std::string>::Member<&NotificationCenterManager::OnWebViewJsMessage>(this);
        if (webView) webView->Hooked -= rt::Delegate<std::string>::Member<&NotificationCenterManager::OnWebViewHooked>(this);
        DashboardManager::OnUserSignedIn -= rt::Delegate<>::Member<&NotificationCenterManager::OnUserSignedIn>(this);
        DashboardManager::OnSetupUnauth -= rt::Delegate<>::Member<&NotificationCenterManager::OnUserSignedOut>(this);
        Data::UserDataManager::UserRewardConfigUpdated -=
            Data::UserDataManager::UserRewardConfigEvent::Member<&NotificationCenterManager::OnUserRewardConfigUpdated>(this);
    }
    SingleInstance<NotificationCenterManager>::OnDestroy();
}

// Checks for pop-ups when the application regains focus, but only in the dashboard with a
// signed-in player. The false means that AllPopUpsClosed is not raised when the check ends.
void NotificationCenterManager::OnApplicationFocus(bool focused) {
    if (!focused || !Loading::SceneChecker::IsInDashboard() || !SignedIn()) return;
    NotificationCenterPopups::Instance()->CheckForMessages(false);
}

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
