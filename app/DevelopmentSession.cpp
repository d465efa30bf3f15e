#include "app/DevelopmentSession.h"

#include "platform/ads/LocalAdMediation.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/Integrations/Ad/AdMetricMonitor.h"

#include "app/DashboardReader.h"
#include "app/SessionSteps.h"
#include "app/RewardDisplayReport.h"
#include "app/PlayBot.h"
#include "app/scenes/SplashScene.h"
#include "game/Templates/PopupTemplates.h"
#include "sdk/Scripts/Game/RewardDisplayTemplate.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/rendering/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/Animator.h"
#include "sdk/Scripts/Account/AppleAuth.h"
#include "sdk/Scripts/Account/AuthHandler.h"
#include "sdk/Scripts/Account/Profile/UserProfileHandler.h"
#include "sdk/Scripts/DeepLinking/DeepLinkManager.h"
#include "sdk/Scripts/Referral/PromoRedemptionManager.h"
#include "sdk/Scripts/UI/UIController.h"
#include "engine/input/PointerEventData.h"
#include "sdk/Scripts/Account/FacebookAuth.h"
#include "sdk/Scripts/Account/GoogleAuth.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "platform/backend/FirebaseAuth.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/UserAvatarList.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEvent.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEventHandler.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Dashboard/UpgradeCheck.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Integrations/Adjust/AdjustHandler.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/Popups/AlertPanel.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

namespace app {

using VantorSDK::Scripts::Dashboard::DashboardManager;
using VantorSDK::Scripts::Dashboard::PlayHandler;
using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::DownFunnelEvents::DownFunnelEventHandler;
using VantorSDK::Scripts::Integrations::Adjust::AdjustHandler;
using VantorSDK::Scripts::Data::Cache::FileEntry;
using VantorSDK::Scripts::Data::Cache::VantorCache;
using VantorSDK::Scripts::Data::Model::UserAvatarList;
using VantorSDK::Scripts::FirebaseScripts::FirebaseManager;
using VantorSDK::Scripts::Helper::DisplayLevelManager;
using VantorSDK::Scripts::Loading::SceneChecker;
using VantorSDK::Scripts::Logging::AdMetricMonitor;
using AdMetricsReportHandler = rt::Delegate<const std::string&, const std::vector<platform::backend::FirebaseAnalytics::Parameter>&>;
using Tessary::Scripts::GameState;
using Tessary::Scripts::LevelManager;
using steps::Press;
using steps::ShownAlert;
using steps::SignedIn;
using steps::TypeInto;
using steps::WaitFrames;

namespace {
// The first pass through "loading", or the way back, is over.
bool OnDashboard() { return SceneChecker::IsInDashboard() && !SceneChecker::IsLoading(); }

// The balance the open dashboard shows a signed-in player once its set-up is over; none before.
std::optional<int> ShownPoints() {
    auto* dashboard = DashboardManager::Instance();
    if (!dashboard || !dashboard->IsSubscribed() || !dashboard->userRewardConfig) return std::nullopt;
    auto state = DashboardReader::Read();
    if (!state || state->layout != "signed in" || state->points.empty()) return std::nullopt;
    return dashboard->userRewardConfig->VantorPoints;
}

// The level's final menu shows (the win menu, or the lose menu) and is not hiding.
bool MenuShowing(bool won) {
    auto* popups = Tessary::Scripts::GameGUI::PopupManager::Instance();
    return popups && (won ? popups->win.IsActive() : popups->lose.IsActive());
}

// Presses a button of the level's final menu.
void PressInMenu(bool won, const char* name) {
    auto* popups = Tessary::Scripts::GameGUI::PopupManager::Instance();
    auto* menu = popups ? (won ? popups->win.Get() : popups->lose.Get()) : nullptr;
    engine::Transform* found = menu ? menu->transform()->Find(name) : nullptr;
    auto* button = found ? found->GetComponent<engine::Button>() : nullptr;
    if (!button) throw rt::InvalidOperationException(std::string("no button '") + name + "' on the level's menu");
    button->Click();
}

} // namespace

namespace {
using VantorSDK::Scripts::Account::AuthHandler;

// Presses a button of the sign-in view as the player's tap does.
void PressInView(AuthHandler* view, const char* name) { steps::PressUnder(view, name, "the sign-in view"); }

std::string ErrorLines(AuthHandler* view) {
    std::string lines;
    for (auto* label : {view->emailError.Get(), view->passwordError.Get()})
        if (label && !label->text().empty()) lines += (lines.empty() ? "" : "; ") + label->text();
    return lines;
}

using VantorSDK::Scripts::Account::Profile::UserProfileHandler;
// Presses a button of the profile screen as the player's tap does.
void PressUnder(engine::Component* root, const char* name) { steps::PressUnder(root, name, "the profile screen"); }

// The profile header as the player sees it: "@" name, display name and the avatar's picture.
std::string HeaderLine(UserProfileHandler* profile, std::optional<int>& width, std::optional<int>& height) {
    auto* avatar = profile->userAvatar.Get();
    engine::Sprite* shown = avatar && avatar->image ? avatar->image->sprite() : nullptr;
    std::string picture = "unavailable";
    if (shown && shown != avatar->unavailable.Get() && shown->texture()) {
        width = shown->texture()->width();
        height = shown->texture()->height();
        picture = std::to_string(*width) + " x " + std::to_string(*height) + " pixels";
    }
    auto text = [](const engine::Ref<engine::TextLabel>& label) { return label ? label->text() : std::string(); };
    return "profile header: " + text(profile->userNameField) + ", " + text(profile->displayNameField) + ", avatar " + picture;
}
} // namespace

// On the dashboard: a player without a profile opens the edit window from the header, types the names,
// picks the first avatar and saves, as a player would; every run then reports the header.
rt::BoundTask<> DevelopmentSession::ProfileStep(engine::Ref<DevelopmentSession> self) {
    engine::Ref<UserProfileHandler> profile(engine::Object::FindObjectOfType<UserProfileHandler>());
    if (!profile) throw rt::InvalidOperationException("the dashboard has no profile header");
    auto config = UserDataManager::Instance()->UserRewardConfig;
    if (self->editProfile && !(config && config->Profile)) {
        self->Say("no profile yet: editing it from the dashboard header");
        PressUnder(profile.Get(), "Edit Profile Button");
        std::function<bool()> opened = [profile] { return !profile || profile->editProfileScreen->activeSelf(); };
        auto opening = WaitFrames(std::move(opened), self->stepFrameLimit);
        bool open = co_await opening;
        if (!profile) co_return;
        if (!open) throw rt::TimeoutException("the profile's edit window did not open");
        TypeInto(profile->editUserNameField.Get(), self->profileUserName);
        TypeInto(profile->editDisplayNameField.Get(), self->profileDisplayName);
        const auto& avatars = profile->PickableAvatars();
        if (avatars.empty() || !avatars.front()) throw rt::InvalidOperationException("the edit window lists no avatar");
        engine::PointerEventData tap;
        avatars.front()->OnPointerClick(tap);
        PressUnder(profile.Get(), "Save Button");
        std::function<bool()> saved = [profile] {
            return !profile || ShownAlert() || (!profile->editProfileScreen->activeSelf() && profile->pending().IsCompleted());
        };
        auto saving = WaitFrames(std::move(saved), self->stepFrameLimit);
        bool ended = co_await saving;
        if (!profile) co_return;
        if (auto alert = ShownAlert()) throw rt::InvalidOperationException("the profile was not saved: " + alert->Message);
        if (!ended) throw rt::TimeoutException("the profile's edit window did not close");
        self->Say("profile saved");
    }
    // The header's picture once its download has ended.
    std::function<bool()> pictured = [profile] {
        if (!profile || !profile->userAvatar) return true;
        const rt::Task<>& download = profile->userAvatar->PendingDownload();
        return !download || download.IsCompleted();
    };
    auto picturing = WaitFrames(std::move(pictured), self->stepFrameLimit);
    co_await picturing;
    if (!profile) co_return;
    self->Say(HeaderLine(profile.Get(), self->_outcome.avatarWidth, self->_outcome.avatarHeight));
}

void DevelopmentSession::OnLinkProcessed(std::string link, bool handled) {
    ++_linksProcessed;
    Say("link " + link + ": " + (handled ? "handled" : "not handled"));
}

rt::BoundTask<> DevelopmentSession::LinkStep(engine::Ref<DevelopmentSession> self) {
    using VantorSDK::Scripts::DeepLinking::DeepLinkManager;
    using VantorSDK::Scripts::UI::UIController;
    const size_t expected = self->links.size() + (self->launchLink ? 1 : 0);
    if (expected == 0) co_return;
    const size_t openedBefore = engine::Application::openedURLs().size();
    // As the platform delivers them while the app runs.
    for (const std::string& link : std::vector<std::string>(self->links)) DeepLinkManager::HandleIncomingExternalDeepLink(link);
    std::weak_ptr<VantorSDK::Scripts::Popups::Alert> answered;
    auto outcomes = WaitFrames(
        [self, expected, &answered] {
            if (!self) return true;
            // The alerts a link's work ends with, pressed as the player would.
            auto alert = ShownAlert();
            if (alert && alert != answered.lock() && alert->PositiveButton) {
                answered = alert;
                self->Say("link alert: " + alert->Title + ": " + alert->Message);
                if (alert->PositiveButton->Handler) alert->PositiveButton->Handler();
                alert->Dismiss();
            }
            return self->_linksProcessed >= expected && !ShownAlert();
        },
        self->stepFrameLimit);
    bool done = co_await outcomes;
    if (!done) throw rt::TimeoutException("the links were not all handled");
    const auto& opened = engine::Application::openedURLs();
    for (size_t i = openedBefore; i < opened.size(); ++i) self->Say("opened " + opened[i]);
    // A link may have led to another view (the sign-in view of a referral).
    if (auto* ui = UIController::Instance(); ui && !ui->IsViewingDashboard()) ui->ToDashboard();
}

rt::BoundTask<> DevelopmentSession::PromoStep(engine::Ref<DevelopmentSession> self) {
    using VantorSDK::Scripts::Referral::PromoRedemptionManager;
    if (self->promoCodes.empty()) co_return;
    engine::Ref<PromoRedemptionManager> form(PromoRedemptionManager::Instance());
    if (!form) throw rt::InvalidOperationException("the dashboard has no promo-code form");
    const size_t openedBefore = engine::Application::openedURLs().size();
    for (const std::string& code : std::vector<std::string>(self->promoCodes)) {
        TypeInto(form->promoCodeInputField.Get(), code);
        // The submit button follows the field's text from the next frame on.
        rt::Task<> next = rt::NextFrame();
        co_await next;
        if (!form) co_return;
        if (!form->submitButton->Click()) throw rt::InvalidOperationException("the promo form's submit button is off");
        auto answered = WaitFrames([] { return ShownAlert() != nullptr; }, self->stepFrameLimit);
        bool shown = co_await answered;
        if (!form) co_return;
        if (!shown) throw rt::TimeoutException("the promo form showed no outcome");
        auto alert = ShownAlert();
        self->Say("promo code: " + alert->Title + ": " + alert->Message);
        if (alert->PositiveButton && alert->PositiveButton->Handler) alert->PositiveButton->Handler();
        alert->Dismiss();
        rt::Task<> closed = rt::NextFrame();
        co_await closed;
    }
    const auto& opened = engine::Application::openedURLs();
    for (size_t i = openedBefore; i < opened.size(); ++i) self->Say("opened " + opened[i]);
}

rt::BoundTask<> DevelopmentSession::SignInThroughView(engine::Ref<DevelopmentSession> self) {
    // A later session of the same run finds the player signed in: the dashboard then shows no sign-in
    // button and raises no new set-up to wait for.
    if (SignedIn()) {
        self->Say("already signed in");
        co_return;
    }
    // The signed-out dashboard, laid out after the first pass through "loading".
    rt::Task<bool> laidOut = WaitFrames([self] { return self && OnDashboard() && self->_dashboardSetups > 0; }, self->stepFrameLimit);
    bool onDashboard = co_await laidOut;
    if (!onDashboard) throw rt::TimeoutException("the dashboard did not come up");
    auto* view = engine::Object::FindObjectOfType<AuthHandler>();
    if (!view) throw rt::InvalidOperationException("the dashboard has no sign-in view");
    engine::Ref<AuthHandler> viewRef(view);
    rt::Task<bool> viewReady = WaitFrames([viewRef] { return viewRef && viewRef->auth != nullptr; }, self->stepFrameLimit);
    bool ready = co_await viewReady;
    if (!viewRef) co_return;
    if (!ready) throw rt::TimeoutException("the sign-in view did not get the backend connection");
    Press("Sign In Button");
    self->Say("pressed the dashboard's sign-in button");
    if (self->signInWith != "email") {
        auto viaProvider = SignInWithProvider(self, viewRef);
        co_await viaProvider;
        co_return;
    }

    // Step 1, the address; the view looks up its sign-in methods.
    bool loggedInAfterTakenAddress = false;
    for (;;) {
        PressInView(view, "Email Drop Down Button");
        TypeInto(view->emailField.Get(), self->email);
        PressInView(view, "Email Continue Button");
        self->Say("sign-in view: entered the e-mail address");
        rt::Task<bool> looked = WaitFrames(
            [viewRef] { return !viewRef || viewRef->anim->GetInteger("Step") == 2 || !ErrorLines(viewRef.Get()).empty(); },
            self->stepFrameLimit);
        bool answered = co_await looked;
        if (!viewRef) co_return;
        if (!answered) throw rt::TimeoutException("the sign-in view did not look the address up");
        if (!ErrorLines(view).empty()) throw rt::InvalidOperationException("the sign-in view refused the address: " + ErrorLines(view));

        // Step 2: sign up on the first run of a data folder, log in on later ones.
        const bool signUp = view->signUpButton->activeSelf();
        self->Say(signUp ? "sign-in view: no account for the address yet, signing up"
                         : "sign-in view: the address has an account, logging in");
        TypeInto(view->passwordField.Get(), self->password);
        PressInView(view, signUp ? "Sign Up Button" : "Login Button");
        std::shared_ptr<VantorSDK::Scripts::Popups::Alert> alert;
        for (;;) {
            rt::Task<bool> answer = WaitFrames(
                [viewRef] { return !viewRef || SignedIn() || ShownAlert() || !ErrorLines(viewRef.Get()).empty(); },
                self->stepFrameLimit);
            bool came = co_await answer;
            if (!viewRef) co_return;
            if (!came) throw rt::TimeoutException("the sign-in view got no answer");
            alert = SignedIn() ? nullptr : ShownAlert();
            // A referral link that came while signed out asks for the sign-in under way: its Okay, then on.
            if (!alert || alert->Title != "Sign In Required") break;
            self->Say("pressed Okay on \"" + alert->Title + "\" while signing in");
            steps::PressAlertButton();
        }
        if (SignedIn()) break;
        // Another run on the same data folder created the player in the meantime: log in as it.
        if (signUp && alert && alert->Title == "Email Already In Use" && !loggedInAfterTakenAddress) {
            loggedInAfterTakenAddress = true;
            self->Say("sign-in view: the address was taken meanwhile (\"" + alert->Title + "\"); pressing " +
                      (alert->PositiveButton ? alert->PositiveButton->Title : std::string("its button")) + " and logging in");
            if (auto* panel = VantorSDK::Scripts::Popups::AlertPanel::Instance(); panel && panel->positiveButton)
                panel->positiveButton->Click();
            view->backButton->Click(); // back to the address
            continue;
        }
        throw rt::InvalidOperationException(
            "the sign-in view did not sign the player in: " +
            (alert ? "\"" + alert->Title + "\" / \"" + alert->Message + "\"" : ErrorLines(view)));
    }
    self->Say("signed in through the sign-in view");
}

rt::BoundTask<> DevelopmentSession::SignInWithProvider(engine::Ref<DevelopmentSession> self, engine::Ref<AuthHandler> view) {
    using namespace VantorSDK::Scripts::Account;
    const std::string& provider = self->signInWith;
    const char* button = provider == "google" ? "Google Button" : provider == "facebook" ? "Facebook Button" : "Apple Button";
    const char* name = provider == "google" ? "Google" : provider == "facebook" ? "Facebook" : "Apple";
    auto cancelled = std::make_shared<bool>(false);
    rt::Delegate<> onCancel([cancelled] { *cancelled = true; }, "DevelopmentSession.OnCancel");
    rt::Subscription googleCancel = GoogleAuth::OnCancel->Subscribe(onCancel);
    rt::Subscription facebookCancel = FacebookAuth::OnCancel->Subscribe(onCancel);
    rt::Subscription appleCancel = AppleAuth::OnCancel->Subscribe(onCancel);
    PressInView(view.Get(), button);
    self->Say(std::string("sign-in view: pressed the ") + name + " button");
    std::function<bool()> ended = [view, cancelled] { return !view || SignedIn() || ShownAlert() || *cancelled; };
    rt::Task<bool> answer = WaitFrames(ended, self->stepFrameLimit);
    bool came = co_await answer;
    if (!view) co_return;
    if (!came) throw rt::TimeoutException(std::string("the ") + name + " sign-in got no answer");
    if (SignedIn()) {
        self->Say(std::string("signed in with ") + name + " through the sign-in view");
        co_return;
    }
    if (*cancelled && provider == "apple") {
        self->_providerCancelled = true;
        self->Say("sign-in view: the Apple sign-in ended in a cancel (this platform has no web sign-in flow)");
        co_return;
    }
    auto alert = ShownAlert();
    throw rt::InvalidOperationException(std::string("the ") + name + " sign-in did not sign the player in" +
                                        (alert ? ": \"" + alert->Title + "\" / \"" + alert->Message + "\"" : std::string()));
}

void DevelopmentSession::Awake() {
    *VantorSDK::Scripts::DeepLinking::DeepLinkManager::LinkProcessed +=
        rt::Delegate<std::string, bool>::Member<&DevelopmentSession::OnLinkProcessed>(this);
}

void DevelopmentSession::Start() {
    // The player goes through every scene; the session goes along.
    engine::Object::DontDestroyOnLoad(gameObject());
    engine::SceneManager::sceneLoaded() +=
        rt::Delegate<engine::Scene, engine::LoadSceneMode>::Member<&DevelopmentSession::OnSceneLoaded>(this);
    OnSceneLoaded(engine::SceneManager::GetActiveScene(), engine::LoadSceneMode::Single);
    PlayHandler::PostAdWatch += rt::Delegate<>::Member<&DevelopmentSession::OnPostAdWatch>(this);
    PlayHandler::OnAdDismissed += rt::Delegate<>::Member<&DevelopmentSession::OnAdDismissed>(this);
    PlayHandler::OnAdCallbacksTimedOut += rt::Delegate<>::Member<&DevelopmentSession::OnAdCallbacksTimedOut>(this);
    DashboardManager::OnUIConfigured += rt::Delegate<>::Member<&DevelopmentSession::OnDashboardConfigured>(this);
    *AdjustHandler::OnEventSuccess +=
        rt::Delegate<platform::attribution::EventSuccess>::Member<&DevelopmentSession::OnAttributionConfirmed>(this);
    *AdMetricMonitor::OnReportSent += AdMetricsReportHandler::Member<&DevelopmentSession::OnAdMetricsReport>(this);
    _run = Run(engine::Ref<DevelopmentSession>(this));
}

void DevelopmentSession::Update() {
    using VantorSDK::Scripts::Popups::AlertManager;
    SayDashboard();
    SayStreakRedirect();
    AnswerPopUpMessage();
    // The terms popup of the splash: agree once, as the player would.
    if (!_outcome.agreedToTerms && scenes::PressTermsAgree()) {
        _outcome.agreedToTerms = true;
        Say("pressed agree on the terms popup");
    }
    if (_outcome.upgradeRequired || !AlertManager::IsCreated()) return;
    auto alert = AlertManager::Instance()->CurrentAlert();
    if (alert && alert->Title == "Network Status") {
        AnswerNetworkAlert(alert);
        return;
    }
    // A Discord code a link left for the signed-out player brings the dashboard's reminder to sign in.
    if (launchLink && alert && alert->Title == "Attention") {
        Say("link alert: " + alert->Title + ": " + alert->Message);
        alert->Dismiss();
        return;
    }
    if (!alert || alert->Title != "Upgrade Required") return;
    auto* panel = VantorSDK::Scripts::Popups::AlertPanel::Instance();
    _outcome.upgradeRequired = true;
    _finished = true;
    Say("the backend requires an upgrade: \"" + alert->Message + "\"; pressing " +
        (alert->PositiveButton ? alert->PositiveButton->Title : std::string("its button")));
    if (panel && panel->positiveButton) panel->positiveButton->Click();
    const auto& opened = engine::Application::openedURLs();
    if (!opened.empty()) Say("opened the store page " + opened.back() + " and quit");
}

void DevelopmentSession::AnswerNetworkAlert(const std::shared_ptr<VantorSDK::Scripts::Popups::Alert>& alert) {
    if (alert == _networkAlert.lock() || _finished) return;
    _networkAlert = alert;
    ++_outcome.networkAlerts;
    if (_outcome.networkAlerts > networkRetries) {
        Say("\"Network Status\": \"" + alert->Message + "\"; still offline after " + std::to_string(networkRetries) +
            " retries, stopping");
        Finish({});
        return;
    }
    Say("\"Network Status\": \"" + alert->Message + "\"; pressing Retry (" + std::to_string(_outcome.networkAlerts) +
        " of " + std::to_string(networkRetries) + ")");
    if (auto* panel = VantorSDK::Scripts::Popups::AlertPanel::Instance(); panel && panel->positiveButton)
        panel->positiveButton->Click();
}

void DevelopmentSession::OnDestroy() {
    *VantorSDK::Scripts::DeepLinking::DeepLinkManager::LinkProcessed -=
        rt::Delegate<std::string, bool>::Member<&DevelopmentSession::OnLinkProcessed>(this);
    engine::SceneManager::sceneLoaded() -=
        rt::Delegate<engine::Scene, engine::LoadSceneMode>::Member<&DevelopmentSession::OnSceneLoaded>(this);
    PlayHandler::PostAdWatch -= rt::Delegate<>::Member<&DevelopmentSession::OnPostAdWatch>(this);
    PlayHandler::OnAdDismissed -= rt::Delegate<>::Member<&DevelopmentSession::OnAdDismissed>(this);
    PlayHandler::OnAdCallbacksTimedOut -= rt::Delegate<>::Member<&DevelopmentSession::OnAdCallbacksTimedOut>(this);
    DashboardManager::OnUIConfigured -= rt::Delegate<>::Member<&DevelopmentSession::OnDashboardConfigured>(this);
    *AdjustHandler::OnEventSuccess -=
        rt::Delegate<platform::attribution::EventSuccess>::Member<&DevelopmentSession::OnAttributionConfirmed>(this);
    *AdMetricMonitor::OnReportSent -= AdMetricsReportHandler::Member<&DevelopmentSession::OnAdMetricsReport>(this);
}

void DevelopmentSession::OnAdMetricsReport(const std::string& reason,
                                           const std::vector<platform::backend::FirebaseAnalytics::Parameter>& event) {
    _outcome.advertMetricsReports.push_back(reason);
    std::string trigger;
    if (!event.empty())
        if (const auto* type = std::get_if<std::string>(&event.front().Value)) trigger = ", " + event.front().Name + " " + *type;
    Say("advert metrics report sent (" + reason + "): \"ad_metrics\" with " + std::to_string(event.size()) + " parameters" +
        trigger + "; its text follows in the log");
}

void DevelopmentSession::OnAttributionConfirmed(platform::attribution::EventSuccess success) {
    if (!DownFunnelEventHandler::IsCreated()) return;
    for (const auto* tracker : DownFunnelEventHandler::Instance()->Trackers()) {
        if (tracker->EventToken() != success.EventToken) continue;
        _outcome.milestonesConfirmed.push_back(tracker->Description());
        Say("conversion milestone confirmed: " + tracker->Description());
        return;
    }
}

void DevelopmentSession::OnDashboardConfigured() {
    if (!DashboardReader::Read()) return;
    ++_dashboardSetups;
    _dashboardLineDue = true;
    SayDashboard();
}

// The dashboard writes its play countdown in its own frame, so a set-up that has just locked Play shows
// the lock before its text: the line waits for the text, at most until the next frames.
void DevelopmentSession::SayDashboard() {
    if (!_dashboardLineDue) return;
    auto state = DashboardReader::Read();
    if (state && state->playLock && state->playLock->empty()) return;
    _dashboardLineDue = false;
    if (!state) return;
    _outcome.dashboard.push_back(state->Line());
    Say("dashboard: " + state->Line());
}

void DevelopmentSession::OnAdvertStepEnded(const std::string& outcome) {
    // The advert of the step, when the cycle's turn showed one.
    std::string advert;
    if (VantorSDK::Scripts::Integrations::Ad::AdMediator::IsCreated()) {
        const auto& shown = VantorSDK::Scripts::Integrations::Ad::AdMediator::Instance()->LastShownAdvert();
        if (shown && shown->number != _advertsSeen) {
            _advertsSeen = shown->number;
            advert = std::string(VantorSDK::Scripts::Integrations::Ad::ToString(shown->type)) + " advert (" +
                     (shown->network.empty() ? std::string("no network") : shown->network) + "), ";
        }
    }
    const std::string step = engine::SceneManager::GetActiveScene().name() + ": " + advert + outcome;
    _outcome.advertSteps.push_back(step);
    Say("advert step in " + step);
}

void DevelopmentSession::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    _outcome.scenes.push_back(scene.name());
    Say("scene " + scene.name());
    // Before the level manager starts its level with the scene's first frame.
    if (scene.name() == Constants::Scenes::GAME_SCENE) {
        engine::Random::InitState(seed);
        Say("seed " + std::to_string(seed));
    }
}

void DevelopmentSession::Say(const std::string& line) const {
    engine::Console::Log("DevelopmentSession: " + line);
    if (report) report(line);
}

void DevelopmentSession::Finish(std::string error, int exitCode) {
    _outcome.error = std::move(error);
    _finished = true;
    if (!_outcome.error.empty()) Say("failed: " + _outcome.error);
    if (quitWhenDone) engine::Application::Quit(_outcome.error.empty() ? 0 : exitCode);
}

DevelopmentSession::Step DevelopmentSession::StepInsteadOfLevel() const {
    if (accountFlow != AccountFlow::None) return &AccountStep;
    if (follow) return &FollowStep;
    if (referral || ledger) return &ReferralStep;
    if (messageCenter) return &MessageCenterStep;
    if (!cashOutEmail.empty() || cancelCashOut) return &CashOutStep;
    return nullptr;
}

rt::BoundTask<> DevelopmentSession::Run(engine::Ref<DevelopmentSession> self) {
    if (!self->signIn) {
        // The signed-out dashboard, once it has laid itself out.
        std::function<bool()> laidOut = [self] { return self && self->_dashboardSetups > 0; };
        rt::Task<bool> waiting = WaitFrames(std::move(laidOut), self->stepFrameLimit);
        bool shown = co_await waiting;
        self->Finish(shown ? std::string() : "the dashboard did not lay itself out");
        co_return;
    }
    if (self->signInWith == "email" && (self->email.empty() || self->password.empty())) {
        self->Finish("no development player in the settings (developmentUser.email and .password)");
        co_return;
    }
    std::exception_ptr failure;
    try {
        // The player signs in as a player does: through the dashboard's button and the sign-in view.
        auto viaView = SignInThroughView(self);
        co_await viaView;
        if (self->_providerCancelled) {
            // Signed out, as the player stays after a cancelled sign-in: the session ends there.
            self->Finish("");
            co_return;
        }

        bool signedIn = co_await WaitFrames([] { return UserDataManager::IsCreated() && UserDataManager::Instance()->IsSignedIn(); },
                                            self->stepFrameLimit);
        if (!signedIn) throw rt::TimeoutException("the user data manager did not see the sign-in");
        self->Say("signed in as the development player");

        // The first pass through "loading" ends on the dashboard.
        bool onDashboard = co_await WaitFrames(OnDashboard, self->stepFrameLimit);
        if (!onDashboard) throw rt::TimeoutException("the dashboard did not come up");

        // The dashboard shows the signed-in player's figures once a set-up after the sign-in is over.
        std::optional<int> before;
        rt::Task<bool> showing = WaitFrames(
            [&before] {
                before = ShownPoints();
                return before.has_value();
            },
            self->stepFrameLimit);
        bool shown = co_await showing;
        if (!shown) throw rt::TimeoutException("the dashboard did not show the player's points");
        self->_outcome.pointsBefore = *before;
        self->Say("points before the level: " + std::to_string(*before));
        auto linking = LinkStep(self);
        co_await linking;

        // A flow asked for instead of a level ends the session once it is done.
        if (auto step = self->StepInsteadOfLevel()) {
            auto flow = step(self);
            co_await flow;
            self->Finish(std::string());
            co_return;
        }

        if (self->playLevel > 0) DisplayLevelManager::SetCurrentLevel(self->playLevel);
        int level = DisplayLevelManager::currentLevel();
        self->_outcome.level = level;
        // Once the period's maximum is earned the dashboard shows a countdown instead of Play: nothing to press.
        // Its text comes with the dashboard's frame after the set-up that locked it.
        rt::Task<bool> counting = WaitFrames(
            [] {
                auto state = DashboardReader::Read();
                return !state || !state->playLock || !state->playLock->empty();
            },
            self->stepFrameLimit);
        bool counted = co_await counting;
        if (!counted) throw rt::TimeoutException("the dashboard's play countdown showed no text");
        self->SayDashboard();
        if (auto state = DashboardReader::Read(); state && state->playLock) {
            self->_outcome.playLocked = *state->playLock;
            self->Say("play is locked for " + *state->playLock + ": the period's maximum is earned");
            // The locked dashboard shows the promotion carousel in the play button's place.
            auto promotingGames = CrossPromotionStep(self);
            co_await promotingGames;
            if (!self) co_return;
            self->Finish(std::string());
            co_return;
        }
        Press("Play Button");
        engine::Ref<RewardDisplayReport> display;
        // One level after the other while the range goes on; the last one ends on the dashboard.
        for (;;) {
        self->_outcome.level = level;
        const size_t stepsBefore = self->_outcome.advertSteps.size();
        // The wait is named before it is awaited: a capturing lambda made inside the await would be
        // destroyed twice by g++ 12.
        rt::Task<bool> started = WaitFrames(
            [self, stepsBefore] {
                if (self && self->AdvertLeft(stepsBefore)) return true;
                auto* current = LevelManager::Instance();
                if (!current || SceneChecker::IsLoading()) return false;
                if (!current->unplayable.empty()) return true;
                // A level with a tutorial is played from its first step on.
                const GameState state = current->GameState();
                return state == GameState::Playing || state == GameState::Tutorial || state == GameState::SwitchTutorial;
            },
            // The advert before the game comes first: the longest one the local SDK plays.
            self->stepFrameLimit + static_cast<int>(platform::ads::LocalAdMediation::kRewardedMs / 1000.0 * 60.0));
        bool playing = co_await started;
        if (self->AdvertLeft(stepsBefore)) {
            // The player left the advert unfinished: the play was not granted, and the run ends there.
            self->Say("the advert was left unfinished: the level is not played");
            self->Finish(std::string());
            co_return;
        }
        if (!playing) throw rt::TimeoutException("the game did not start");
        if (auto* refused = LevelManager::Instance(); refused && !refused->unplayable.empty()) {
            // Bad content ends the run as bad input does: no other level is played in its place.
            self->Say("level " + std::to_string(level) + " cannot be played: " + refused->unplayable);
            self->Finish("level " + std::to_string(level) + " cannot be played", kExitBadContent);
            co_return;
        }
        self->Say("playing level " + std::to_string(level));

        // The game's reward display overlay comes up with the first level and stays across the scenes.
        if (self->showRewardDisplay) {
            if (!display) {
                if (!engine::Prefab::IsRegistered(VantorSDK::Scripts::Game::kRewardDisplayTemplate)) VantorSDK::Scripts::Game::RegisterRewardDisplayTemplates();
                if (!VantorSDK::Scripts::Game::CreateRewardDisplay())
                    throw rt::InvalidOperationException("the reward display overlay could not be created");
            } else {
                engine::Object::Destroy(display.Get());
            }
            display = engine::Ref<RewardDisplayReport>(self->gameObject()->AddComponent<RewardDisplayReport>());
            display->say = [self](const std::string& line) {
                if (self) self->Say("reward display: " + line);
            };
            // A few frames for the overlay's components to start and subscribe.
            for (int frame = 0; frame < 3; ++frame) co_await rt::NextFrame();
        }

        bool completed = false;
        UserDataManager::LevelCompletedResultPtr result;
        UserDataManager::LevelCompletedEvent handler([&completed, &result](UserDataManager::LevelCompletedResultPtr r) {
            completed = true;
            result = std::move(r);
        });
        rt::Subscription levelComplete = UserDataManager::OnLevelComplete->Subscribe(handler);
        // The player's taps, through the engine's input; it also answers the out-of-moves offer.
        engine::Ref<PlayBot> bot(self->gameObject()->AddComponent<PlayBot>());
        bot->say = [self](const std::string& line) {
            if (self) self->Say(line);
        };
        bool ended = co_await WaitFrames(
            [] {
                auto* current = LevelManager::Instance();
                return !current || current->GameState() == GameState::Win || current->GameState() == GameState::GameOver;
            },
            self->levelFrameLimit);
        if (bot) {
            self->_outcome.continues = bot->continues;
            self->_outcome.moves = bot->movesMade;
            engine::Object::Destroy(bot.Get());
        }
        auto* played = LevelManager::Instance();
        if (!ended || !played) throw rt::TimeoutException("the level did not end");
        self->_outcome.won = played->GameState() == GameState::Win;
        self->_outcome.movesLeft = self->_outcome.won ? played->movesBeforePreWin : played->MovesLeft();
        self->_outcome.score = played->score ? played->score->value : 0;
        self->_outcome.stars = played->Stars();
        if (self->_outcome.won) ++self->_outcome.levelsWon;
        self->Say("played level " + std::to_string(level) + ": " + (self->_outcome.won ? "won" : "lost") + " after " +
                  std::to_string(self->_outcome.moves) + " moves, " + std::to_string(self->_outcome.movesLeft) +
                  " moves left, score " + std::to_string(self->_outcome.score) + ", " +
                  std::to_string(self->_outcome.stars) + (self->_outcome.stars == 1 ? " star" : " stars"));
        // The SDK reports every played level, won or lost.
        bool reported = co_await WaitFrames([&completed] { return completed; }, self->stepFrameLimit);
        levelComplete.Reset();
        if (!reported || !result) throw rt::TimeoutException("the level result did not arrive");
        self->_outcome.pointsAwarded = result->PointsAwarded;
        self->Say(std::string(self->_outcome.won ? "level won: " : "level lost: ") +
                  std::to_string(result->PointsAwarded) + " points awarded");

        // A level that earns nothing (the period's party power used up) has nothing to count up: the points
        // display stays as it is, so there is no slide to wait for.
        if (display && result->PointsAwarded == 0) self->_outcome.rewardDisplay = display->Lines();
        if (display && result->PointsAwarded > 0) {
            // Named before the await: a temporary holding a handle inside the operand would be
            // destroyed twice by this compiler.
            std::function<bool()> atRest = [display] { return display && display->Rested(); };
            auto waiting = WaitFrames(std::move(atRest), self->displayFrameLimit);
            bool rested = co_await waiting;
            if (display) self->_outcome.rewardDisplay = display->Lines();
            if (!rested) throw rt::TimeoutException("the reward display did not come to rest");
            // A completed quest's panel opens the streak window over the level; the player closes it.
            if (display && display->QuestPanelCompleted()) {
                using VantorSDK::Streak::Scripts::UI::StreakWindow;
                std::function<bool()> windowUp = [] { return engine::Object::FindObjectOfType<StreakWindow>() != nullptr; };
                auto windowWait = WaitFrames(std::move(windowUp), self->stepFrameLimit);
                bool opened = co_await windowWait;
                if (!opened) throw rt::TimeoutException("the completed quest's panel opened no streak window");
                self->Say("streak window opened by the quest panel; closing it");
                if (auto* window = engine::Object::FindObjectOfType<StreakWindow>()) window->Close();
            }
        }

        // The level's menu: the win menu's Next while the range goes on, else its Home (or the lose
        // menu's), as the player would.
        self->_outcome.levelsPlayed.push_back(level);
        const bool next = self->_outcome.won && level < self->lastLevel;
        std::function<bool()> menuUp = [won = self->_outcome.won] { return MenuShowing(won); };
        auto menuWait = WaitFrames(std::move(menuUp), self->stepFrameLimit);
        bool menuShows = co_await menuWait;
        if (!menuShows) throw rt::TimeoutException(self->_outcome.won ? "the win menu did not show" : "the lose menu did not show");
        self->Say(std::string("pressing ") + (next ? "Next" : "Home") + " on the " + (self->_outcome.won ? "win" : "lose") + " menu");
        PressInMenu(self->_outcome.won, next ? Tessary::Templates::kNextButton : Tessary::Templates::kHomeButton);
        if (!next) break;
        // The next level's scene replaces this one, unless the period's maximum is reached: then the
        // SDK's game handler leads back to the dashboard instead.
        std::function<bool()> moved = [played = engine::Ref<LevelManager>(played)] {
            return !played && (OnDashboard() || (LevelManager::Instance() && !SceneChecker::IsLoading()));
        };
        auto moving = WaitFrames(std::move(moved), self->stepFrameLimit);
        bool movedOn = co_await moving;
        if (!movedOn) throw rt::TimeoutException("neither the next level nor the dashboard came up");
        if (OnDashboard()) {
            self->Say("the period's maximum is reached: Next led back to the dashboard");
            break;
        }
        level = DisplayLevelManager::currentLevel();
        }

        // The closing count of the levels played (a range may end early: a loss, or the period's maximum).
        {
            const auto played = self->_outcome.levelsPlayed.size();
            self->Say("levels played: " + std::to_string(played) + ", won " + std::to_string(self->_outcome.levelsWon) +
                      ", lost " + std::to_string(played - static_cast<size_t>(self->_outcome.levelsWon)));
        }
        bool back = co_await WaitFrames(OnDashboard, self->stepFrameLimit);
        if (!back) throw rt::TimeoutException("the way back did not reach the dashboard");
        std::optional<int> after;
        rt::Task<bool> showingAfter = WaitFrames(
            [&after] {
                after = ShownPoints();
                return after.has_value();
            },
            self->stepFrameLimit);
        bool shownAfter = co_await showingAfter;
        if (!shownAfter) throw rt::TimeoutException("the dashboard did not show the points after the level");
        self->_outcome.pointsAfter = *after;
        self->Say("points after the level: " + std::to_string(*after));

        // The profile: registered from the dashboard header on the first run, then reported.
        auto profiling = ProfileStep(self);
        co_await profiling;
        auto promoting = PromoStep(self);
        co_await promoting;
        auto claiming = ClaimStreakStep(self);
        co_await claiming;
        auto promotingGames = CrossPromotionStep(self);
        co_await promotingGames;

        // The player stays on the dashboard until its upgrade check has answered; a yes shows the alert
        // the frame after (Update presses it).
        using VantorSDK::Scripts::General::UpgradeCheck;
        rt::Task<bool> checking = WaitFrames(
            [] {
                auto* check = engine::Object::FindObjectOfType<UpgradeCheck>();
                return check && check->HasChecked();
            },
            self->stepFrameLimit);
        bool answered = co_await checking;
        if (self->_outcome.upgradeRequired) co_return;
        if (!answered) self->Say("the upgrade check did not answer");
        rt::Task<> next = rt::NextFrame();
        co_await next;
        if (self->_outcome.upgradeRequired) co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self->_outcome.upgradeRequired) co_return;
    self->Finish(failure ? rt::ExceptionMessage(failure) : std::string());
}

} // namespace app
