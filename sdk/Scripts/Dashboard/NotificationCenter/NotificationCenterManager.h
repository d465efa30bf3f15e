#pragma once
// The message center: an overlay with a header, a close button, a go-back button and a web view that
// shows the backend's message page. It opens from the dashboard's message button, an opened push and
// the server's pop-ups, shows the new-messages badge on the dashboard button, and hands what the page
// sends (JSON messages and "msgcenter" links) to the message-center handler chain, links that no
// handler takes going on to the deep-link chain.
//
// The overlay is visible while its object is active in the hierarchy. An open goes step by step and
// looks again after each wait: a close in between ends it quietly. One page load at a time is the web
// view's gate; the buttons are not interactable during their own operation.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/BoundTask.h"
#include "runtime/Event.h"
#include "runtime/EventArgs.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/UI/Web/WebViewAdapter.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
struct Vector3;
} // namespace engine
namespace VantorSDK::Scripts::Data::Model {
class UserRewardConfig;
}

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

class NotificationCenterManager : public General::SingleInstance<NotificationCenterManager> {
public:
    using QueryParameters = UI::Web::WebViewAdapter::QueryParameters;
    using CommandPtr = std::shared_ptr<SharedSDK::Scripts::Framework::ICommand>;

    class NotificationCenterArgs : public rt::EventArgs {
    public:
        explicit NotificationCenterArgs(NotificationCenterManager* manager) : _manager(manager) {}
        // The manager that received the message; null once it is gone.
        NotificationCenterManager* NotificationCenter() const { return _manager.Get(); }

    private:
        engine::Ref<NotificationCenterManager> _manager;
    };

    static constexpr const char* NOTIFICATION_CENTER_URL_SCHEME = "msgcenter";
    static constexpr const char* kVisible = "Visible";
    static constexpr const char* kVisibleInstant = "VisibleInstant";
    static constexpr const char* kHidden = "Hidden";

    // --- editor fields ---
    engine::Ref<engine::Animator> notificationCenterOverlayAnimator;
    engine::Ref<UI::Web::WebViewAdapter> webView;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::GameObject> popupCloseButtton;
    engine::Ref<engine::GameObject> notificationCenterHeader;
    engine::Ref<engine::Transform> notificationCenterWindow;
    engine::Ref<engine::GameObject> messagesAvailableDot;
    engine::Ref<engine::Button> notificationCenterButton;
    engine::Ref<engine::TextLabel> newMessagesCountText;
    engine::Ref<engine::Image> headerBackground;
    engine::Ref<engine::Button> goBackButton;

    // --- state ---
    std::int32_t newMessageCount = 0;
    bool redirectToDashboard = false;
    // Raised at the start of every close, also when the overlay was already hidden.
    rt::Event<> Closed;
    // Raised when the message center has become visible with its page.
    static inline engine::RunStatic<rt::Event<>> BecameVisible{engine::kPrepared, &General::WithEmptyHandler};

    // --- openers and commands ---
    void OnNotificationCenterButtonPressed();
    // Prepares the message center and yields a command that shows it at once. A failed load does not
    // fail the task: the open shows its alert and closes, which the callers hear through Closed.
    rt::BoundTask<CommandPtr> OpenWithoutAnimation(std::optional<QueryParameters> optionalQueryParameters,
                                                   std::optional<std::string> mid, float scale, bool hasHeader,
                                                   std::optional<std::string> path);
    rt::BoundTask<> NavigateToNotificationCenter(bool hideWebViewWhileLoading, bool instantlyAppear,
                                                 bool showWebViewWhenLoadFinished,
                                                 std::optional<QueryParameters> optionalQueryParameters,
                                                 std::optional<std::string> mid, std::optional<std::string> path);
    rt::BoundTask<> Close();
    rt::BoundTask<> Reload();
    void OnCloseNotificationCenterButtonPressed();
    void OnBackButtonPressed();
    void ConfigureUI(engine::Vector3 scale, bool showHeader, bool showPopupCloseButton);
    void SetBackButtonVisibility(bool visible);
    void SetBackButtonPath(bool toDashboard);
    void SetWindowColors(engine::Color headerColorMultiplier, engine::Color backgroundColor);
    // The remote "nc_uri", followed by path + "/" + mid when both are given.
    static rt::Task<std::string> GetNotificationCenterUri(std::optional<std::string> mid, std::optional<std::string> path);

    // --- from the page ---
    void HandleIncomingJsMessage(std::string message);
    void HandleIncomingDeepLinkFromWebView(std::string url);

    // --- properties ---
    bool IsNotificationCenterVisible() const;
    bool AreMessagesAvailable() const;
    void SetAreMessagesAvailable(bool available);
    bool NotificationCenterButtonInteractable() const;
    void SetNotificationCenterButtonInteractable(bool interactable);
    bool GoBackButtonInteractable() const;
    void SetGoBackButtonInteractable(bool interactable);

    // The last open started (tests and the program wait on it).
    rt::Task<> pending;
    // The handling of the page's last message or link, and how many the page has sent (the program
    // waits on them).
    rt::Task<> pageEvent;
    std::uint32_t pageEventsReceived = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    rt::BoundTask<> PressNotificationCenterButton();
    rt::BoundTask<> PressClose();
    rt::BoundTask<> PressBack();
    rt::BoundTask<> StartAsync();
    rt::Task<> WaitForOverlayAnimation();
    static rt::Task<> RouteJsMessage(engine::Ref<NotificationCenterManager> self, std::string message);
    static rt::Task<> RouteDeepLink(engine::Ref<NotificationCenterManager> self, std::string url);

    void OnWebViewJsMessage(std::string message);
    void OnWebViewHooked(std::string url);
    void OnUserSignedIn();
    void OnUserSignedOut();
    void OnUserRewardConfigUpdated(std::shared_ptr<const Data::Model::UserRewardConfig> config);
    bool _subscribed = false;
};

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterManager")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager::NotificationCenterArgs,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterManager.NotificationCenterArgs")
