/*
 * Runs the dashboard screen: it waits for the backend, fetches the user's reward and cash-out
 * data, lays the screen out for a signed-in or signed-out user and keeps the countdowns current.
 * SetupUI is the one path that lays everything out, and start, sign-in, sign-out and data updates
 * all lead into it. The held userRewardConfig and userCashoutConfig are shared state: the set-up
 * fills them, and Update reads them each frame. Events are subscribed after the first set-up has
 * finished. Code that resumes after an await checks for shutdown and sign-out again, since both
 * can happen in between.
 */
#include "sdk/Scripts/Dashboard/DashboardManager.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/FirebaseUser.h"
#include "platform/backend/FunctionsException.h"
#include "platform/deployment/DeploymentSettings.h"
#include "platform/navigation/SceneLoader.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Constants/Events.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionContainer.h"
#include "sdk/Scripts/CrossPromotion/VantorGamesHandler.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionCheck.h"
#include "sdk/Scripts/Dashboard/DashboardHooks.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Dashboard/RateHandler.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Dashboard/UserAvatarHandler.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/General/AuthCompleteEvents.h"
#include "sdk/Scripts/Effects/ButtonShine.h"
#include "sdk/Scripts/Extensions/SceneLoaderExtensions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/UI/TermsAgreement.h"
#include "sdk/Scripts/Dashboard/UpgradeCheck.h"
#include "sdk/Scripts/Dashboard/CheckNetworkHandler.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/Notifications/NotificationHandler.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/UIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The sign-in's raisers, named only for their events (General/AuthCompleteEvents.h).
namespace VantorSDK::Scripts::Account {
class AuthHandler;
class CredentialHandler;
} // namespace VantorSDK::Scripts::Account

namespace VantorSDK::Scripts::Dashboard {

using Data::UserDataManager;
using Data::Model::UserCashoutConfig;
using FirebaseScripts::FirebaseManager;
using Logging::ULog;
using Popups::Alert;
using UI::SoundEffects;
using UI::UIController;
using Json = nlohmann::ordered_json;

namespace {

// Asked after awaits: a task can resume while the application is quitting, when scene objects
// should no longer be touched.
bool ShuttingDown() { return engine::Application::isQuitting(); }

// Accepts an empty reference, so the callers can switch editor-set objects without checking each
// one first.
void SetActive(const DashboardManager::GameObjectRef& object, bool active) {
    if (object) object->SetActive(active);
}

void SetAll(const std::vector<DashboardManager::GameObjectRef>& objects, bool active) {
    for (const auto& object : objects) SetActive(object, active);
}

void SetText(const DashboardManager::TextRef& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Looks at the whole hierarchy, so an object that is on but sits under a hidden parent does not
// count.
bool AnyActiveInHierarchy(const std::vector<DashboardManager::GameObjectRef>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o && o->activeInHierarchy(); });
}

// Takes a function that picks the clip instead of the clip itself, because the clip can be read
// only once the SoundEffects instance exists. Without an instance the call is silent.
void PlayClip(engine::AudioClip* (*pick)(SoundEffects&)) {
    if (!SoundEffects::IsCreated()) return;
    auto* sounds = SoundEffects::Instance();
    if (sounds) sounds->PlaySound(pick(*sounds));
}

engine::AudioClip* UiButton1(SoundEffects& s) { return s.uiButton1.Get(); }
engine::AudioClip* PlayButtonClip(SoundEffects& s) { return s.playButton.Get(); }
engine::AudioClip* CashOutButtonClip(SoundEffects& s) { return s.cashOutButton.Get(); }
engine::AudioClip* SurveyButtonClip(SoundEffects& s) { return s.surveyButton.Get(); }

void ShowInfo(const char* title, const char* message) {
    auto alert = std::make_shared<Alert>(title, message, true);
    alert->SetPositiveButton("Okay!", nullptr, true).Show();
}

// The failure itself or the one it wraps (the inner failure, or the first of an aggregate's).
template <class E>
const E* FindFailure(const std::exception_ptr& failure) {
    // Looks at the failure itself first, then one level down. A failure nested two wrappers deep
    // is not found, and the caller then treats it as being of another kind.
    if (!failure) return nullptr;
    if (const auto* direct = rt::ExceptionAs<E>(failure)) return direct;
    if (const auto* aggregate = rt::ExceptionAs<rt::AggregateException>(failure))
        if (const auto* inner = rt::ExceptionAs<E>(aggregate->InnerException())) return inner;
    if (const auto* wrapper = rt::ExceptionAs<rt::Exception>(failure))
        if (const auto* inner = rt::ExceptionAs<E>(wrapper->InnerException())) return inner;
    return nullptr;
}

std::string Flag(bool value) { return value ? "True" : "False"; }

} // namespace

// --- creation and start ---------------------------------------------------------------------------

void DashboardManager::Awake() {
    SingleInstance<DashboardManager>::Awake();
    // IsShuttingDown is asked before Instance here and for the managers below, so none of them is
    // requested while the application goes down. The members can therefore be null, and their
    // users check for that.
    _firebaseManager = FirebaseManager::IsShuttingDown() ? nullptr : FirebaseManager::Instance();
    _userDataManager = UserDataManager::IsShuttingDown() ? nullptr : UserDataManager::Instance();
    _termsAgreement = General::TermsAgreement::IsShuttingDown() ? nullptr : General::TermsAgreement::Instance();
    // Lists of one label, because UpdateTimer writes a countdown to a list of labels.
    _multiplierTimerText = {MultiplierTimer};
    _playButtonTimerText = {TimerText};
    RateHandler::EnsureCreated();
    CrossPromotion::CrossPromotionCheck::EnsureCreated();
    _notificationHandler = Notifications::NotificationHandler::IsShuttingDown()
                               ? nullptr
                               : Notifications::NotificationHandler::Instance();
    // SetupUI destroys the play button and its timer in the wallet app, so there the countdown
    // that switches them must not run.
    _shouldUpdateLoyaltyPointsResetTimer = !IsWalletApp();
}

// Compares the running application's identifier with the configured wallet ids. Settings that are
// missing or fail to load count as not being the wallet app, which keeps the play button on the
// screen.
bool DashboardManager::IsWalletApp() {
    std::shared_ptr<const platform::deployment::DeploymentSettings> settings;
    try {
        settings = platform::deployment::DeploymentSettings::Current();
    } catch (const std::exception& e) {
        ULog::LogWarning(std::string("DashboardManager: no deployment settings: ") + e.what());
    }
    if (!settings) return false;
    const auto& ids = settings->WalletAppIds();
    return std::find(ids.begin(), ids.end(), engine::Application::identifier()) != ids.end();
}

void DashboardManager::Start() { StartCoroutine(StartRoutine(engine::Ref<DashboardManager>(this))); }

// Waits frame by frame for the backend and then for the remote configuration before it starts the
// first set-up, because the set-up calls the backend. The set-up itself is a separate task that
// this routine starts and does not wait for.
engine::Routine DashboardManager::StartRoutine(engine::Ref<DashboardManager> self) {
    ULog::Log("DashboardManager: Initializing for [" + Data::GameConfig::GameName() + "]");
    self->FirstLoad = true;
    self->UI = UIController::Instance();
    SetText(self->VersionText, "V" + engine::Application::version());
    while (!(self->_firebaseManager && self->_firebaseManager->IsReady())) co_yield nullptr;
    // IsCreated comes first, so that Instance is not called before the object exists.
    auto remoteReady = [] {
        return FirebaseScripts::RemoteConfig::IsCreated() && FirebaseScripts::RemoteConfig::Instance()->IsReady();
    };
    while (!remoteReady()) co_yield nullptr;
    rt::Forget(FirebaseScripts::RemoteConfig::Instance()->FetchDataAsync(), "RemoteConfig.FetchDataAsync");

    if (self->StagingLabel) {
        // A function set for testing decides alone; without one the environment helper is asked.
        const bool staging = *IsStagingBuildForTesting ? IsStagingBuildForTesting()
                                                       : SharedSDK::Scripts::Build::EnvironmentHelper::IsStaging();
        self->StagingLabel->SetActive(staging);
        if (staging) {
            if (auto* label = self->StagingLabel->GetComponentInChildren<engine::TextLabel>()) {
                label->SetText(SharedSDK::Scripts::Build::EnvironmentHelper::StagingLabelText());
                // Keeps the label from catching taps meant for controls beneath it.
                label->raycastTarget = false;
                label->SetAutoSizing(true);
                bool emulated = false;
                // The device query may throw. The label then keeps its colour and the start goes
                // on; blue marks a build that is not running on a physical device.
                try {
                    emulated = !platform::ads::AdMediationSdk::IsPhysicalDevice();
                } catch (const std::exception& e) {
                    ULog::LogWarning(std::string("DashboardManager: device query failed: ") + e.what());
                }
                if (emulated) label->SetColor({0, 0, 1, 1});
            }
        }
    }
    self->gameObject()->AddComponent<General::UpgradeCheck>();
    self->SchedulePlayAgainPushNotification();
    rt::Forget(FirstSetup(self), "DashboardManager.FirstSetup");
}

// Subscribes after the set-up, so a sign-in or data update raised during the first load does not
// start a second set-up alongside it.
rt::BoundTask<void> DashboardManager::FirstSetup(engine::Ref<DashboardManager> self) {
    auto setup = SetupUI(self);
    co_await setup;
    self->SubscribeEvents();
}

// --- set-up ---------------------------------------------------------------------------------------

rt::BoundTask<void> DashboardManager::SetupUI(engine::Ref<DashboardManager> self) {
    auto inner = SetupUIWithSDK(self);
    co_await inner;
    if (ShuttingDown()) co_return;
    // Has to follow SetupUIWithSDK, which decides through SetPlayButtonToWatchAd which of the two
    // buttons PlayButton refers to.
    if (IsWalletApp()) {
        if (self->PlayButton) engine::Object::Destroy(self->PlayButton.Get());
        if (self->PlayResetTimer) engine::Object::Destroy(self->PlayResetTimer.Get());
    }
    ULog::Log("DashboardManager: SetupUI is complete!");
    self->ShowLoadingScreen(false);
    OnUIConfigured->Raise();
}

// Fetches for a signed-in user, then lays out by the sign-in state found afterwards. That state is
// asked three times because it can change during the awaits: the failure handler of the reward
// fetch may itself sign the user out. A user who was signed in at the top can thus end in
// SetupUnAuth.
rt::BoundTask<void> DashboardManager::SetupUIWithSDK(engine::Ref<DashboardManager> self) {
    ULog::Log("DashboardManager: SetupUI() config = " + Flag(self->userRewardConfig != nullptr));
    auto* udm = self->_userDataManager.Get();
    if (udm && udm->IsSignedIn()) {
        auto init = InitUserRewardData(self);
        co_await init;
        if (ShuttingDown()) co_return;
        if (self->_userDataManager && self->_userDataManager->IsSignedIn()) {
            ULog::Log("DashboardManager: Fetching user cash out config...");
            // A failing cash-out request ends only the cash-out step: the screen is still laid out.
            auto cashout = InitCashoutConfig(self);
            auto outcome = co_await rt::Settle(cashout);
            if (ShuttingDown()) co_return;
            if (!outcome) {
                ULog::LogError("DashboardManager: cash out config failed: " + rt::ExceptionMessage(outcome.Failure()));
                // Clears what an earlier set-up may have left, so that Update does not go on
                // counting down from an old cash-out configuration.
                self->userCashoutConfig.reset();
                self->canCashOut = false;
                self->HideCashOutButtons();
            }
        }
    }
    if (self->_userDataManager && self->_userDataManager->IsSignedIn()) {
        self->SetupAuth();
        ULog::Log("DashboardManager: Event trigger- OnSetupAuth");
        OnSetupAuth->Raise();
    } else {
        self->SetupUnAuth();
        OnSetupUnauth->Raise();
    }
    self->SetUpCrossPromotion();
}

// Fills the stamina, multiplier and points displays from the reward configuration. A configuration
// already held is used as it is: OnUserRewardConfigUpdated stores the new one before it starts a
// set-up, while OnUserAuth drops the old one to force a fetch. A failed fetch is logged and leaves
// the configuration null, and the method then returns before it touches the totals.
rt::BoundTask<void> DashboardManager::InitUserRewardData(engine::Ref<DashboardManager> self) {
    if (!self->userRewardConfig) {
        auto fetch = self->_userDataManager->GetUserRewardConfig(false, &DashboardManager::HandleUserRewardConfigInitFailure);
        auto fetched = co_await rt::Settle(fetch);
        if (fetched)
            self->userRewardConfig = fetched.Value();
        else
            ULog::Log("Failed Fetch user reward data. " + rt::ExceptionMessage(fetched.Failure()));
        if (ShuttingDown()) co_return;
    }
    // A local shared pointer keeps this configuration alive and the same for the rest of the
    // method, even if the member is replaced.
    const auto config = self->userRewardConfig;
    if (self->settingsButtonAvatar) self->settingsButtonAvatar->InitializeFromProfile(config ? config->Profile : nullptr, true);
    // The user may have signed out while the fetch was waiting, for example through the failure
    // alert's "Log out".
    if (!self->_userDataManager || !self->_userDataManager->IsSignedIn()) {
        ULog::Log("user is no longer signed in, abandoning attempt to update user reward config");
        co_return;
    }
    if (!config) {
        ULog::LogError("DashboardManager::InitUserRewardData: something went wrong fetching user reward data");
        co_return;
    }
    SetText(self->StaminaTotal, fmt::format("{0}/{1}", config->PartyPower, config->MaxPartyPower));
    self->SchedulePartyPowerPushNotification();
    // A multiplier of 1 changes nothing for the player, so its badge is hidden; a value such as 2
    // shows the badge with an "x" after the formatted number.
    if (config->Multiplier != 1.0f) {
        SetText(self->MultiplierAmount, config->FormattedMultiplier() + "x");
        SetActive(self->Multiplier, true);
    } else {
        ULog::Log("DashboardHandler: No Multiplier (1X)");
        SetActive(self->Multiplier, false);
    }
    // While a follow reward waits, the total stays at the points stored on the device so that the
    // follow button can count up from them. With 500 stored and 700 in the configuration, the
    // label shows 500 for now. If follow networks are listed but the reward is 0, the label is
    // left as it was.
    const bool pendingFollow = config->NotifyRewardFollowNetwork && !config->NotifyRewardFollowNetwork->empty();
    if (!pendingFollow) {
        SetText(self->LoyaltyPointsTotal, Helper::Formatting::FormatVantorPoints(config->VantorPoints));
    } else if (config->NotifyRewardFollowVantorReward != 0) {
        const int current = engine::PlayerPrefs::GetInt(kCURRENT_POINTS_PREF, 0);
        (*DashboardHooks::ShowFollowReward)(current);
        SetText(self->LoyaltyPointsTotal, Helper::Formatting::FormatVantorPoints(current));
    }
}

void DashboardManager::SetupAuth() {
    if (!userRewardConfig) ULog::LogWarning("DashMan:SetupAuth: userRewardConfig not set");
    auto* ads = Integrations::Ad::AdMediator::IsShuttingDown() ? nullptr : Integrations::Ad::AdMediator::Instance();
    // Without an ad mediator the play button falls back to the watch-ad version; the free one
    // appears only when the mediator says that the next play is free.
    SetPlayButtonToWatchAd(!(ads && ads->IsNextPlayFree()));
    SetActive(LoyaltyPoints, true);
    SetActive(SignedInButtonContainer, true);
    SetActive(CashOutAuthButton, false);
    SetActive(SignedOutButtonContainer, false);
    RateHandler::PossiblyPromptForRating(RateHandler::RateContext::DashboardAuth);
    if (_userDataManager)
        if (auto user = _userDataManager->GetFirebaseUser())
            engine::PlayerPrefs::SetString(kLAST_EMAIL_SIGNED_IN_PREF, user->Email());
    SetActive(StaminaBar, true);
    SetUpFollowFeature();
    // A Discord code that was stored before the sign-in is handed over now that there is a user to
    // verify.
    const std::string code = (*DashboardHooks::StoredVerificationCode)();
    if (!code.empty()) (*DashboardHooks::SubmitVerificationCode)(code);
}

// Hides what belongs to an account and shows the sign-in buttons. Both cash-out lists are switched
// off here as well, because an earlier signed-in set-up may have left either of them on.
void DashboardManager::SetupUnAuth() {
    ULog::Log("DashboardManager: SetupUnAuth()");
    SetPlayButtonToWatchAd(true);
    SetActive(Multiplier, false);
    SetActive(LoyaltyPoints, false);
    SetActive(SignedInButtonContainer, false);
    SetActive(SignedInCashoutButtonPlaceholder, false);
    SetActive(StaminaBar, false);
    SetAll(CashOutButtons, false);
    SetAll(CashOutUnavailableButtons, false);
    SetActive(CashOutAuthButton, true);
    SetActive(SignedOutButtonContainer, true);
    (*DashboardHooks::ResetFollowButton)();
    if (settingsButtonAvatar) settingsButtonAvatar->InitializeFromProfile(nullptr, false);
    const std::string code = (*DashboardHooks::StoredVerificationCode)();
    // The set-up can run many times while the user is signed out; the flag keeps the popup from
    // returning with each run.
    if (!code.empty() && !hasShownSignedOutVerificationPopup) {
        auto alert = std::make_shared<Alert>("Attention", "Please sign in to verify your Discord account.", true);
        alert->SetPositiveButton("Okay", nullptr, true).Show();
        hasShownSignedOutVerificationPopup = true;
    }
}

void DashboardManager::SetUpCrossPromotion() {
    SetActive(CrossPromotionPanel, true);
    if (vantorGamesHandler) vantorGamesHandler->Initialize();
}

void DashboardManager::SetUpFollowFeature() { (*DashboardHooks::SetUpFollowButton)(); }

// --- loading hand-off -----------------------------------------------------------------------------

void DashboardManager::ShowLoadingScreen(bool show) {
    ULog::Log("DashboardManager: Toggled loading screen to " + Flag(show));
    if (show) {
        platform::navigation::GameEventMessages::Send(Constants::Events::ON_SHOW_LOADING_SCREEN);
        return;
    }
    // Hiding does its work once, after the first load. Later set-ups also end in
    // ShowLoadingScreen(false), and for them it does nothing more than log.
    if (!FirstLoad) return;
    FirstLoad = false;
    StartCoroutine(ReleaseLoadingScreen(engine::Ref<DashboardManager>(this)));
}

// Sends the hide message, waits, and checks whether the loading scene is gone, repeating this up
// to the retry limit before it unloads the scene directly. The limit counts retries and not
// messages: with a limit of 3 and a counter at 0, the message goes out four times.
engine::Routine DashboardManager::ReleaseLoadingScreen(engine::Ref<DashboardManager> self) {
    for (;;) {
        platform::navigation::GameEventMessages::Send(Constants::Events::ON_HIDE_LOADING_SCREEN);
        co_yield engine::WaitForSeconds(kLOADING_RELEASE_WAIT_SECONDS);
        // A pressed play button ends the loop too, so that this routine does not force the loading
        // scene out once a game start is under way.
        if (!Loading::SceneChecker::SceneLoaded(Constants::Scenes::LOADING_SCENE) || self->HasClickedPlay) {
            ULog::Log("DashboardManager: Loading screen has successfully unloaded!");
            co_return;
        }
        if (self->numLoadingRetries >= kMAX_LOADING_RETRIES) break;
        ++self->numLoadingRetries;
    }
    ULog::Log("DashboardManager: Loading screen force unload");
    self->numLoadingRetries = 0;
    engine::SceneManager::UnloadSceneAsync(Constants::Scenes::LOADING_SCENE);
}

// --- refresh triggers -----------------------------------------------------------------------------

void DashboardManager::RefreshUI() { rt::Forget(SetupUI(engine::Ref<DashboardManager>(this)), "DashboardManager.SetupUI"); }

// The flag makes repeated calls harmless: the handler is added once and removed once, whichever of
// the set-up, OnDisable or OnDestroy asks.
void DashboardManager::ListenToUpdates(bool listen) {
    if (listen == _listeningToUpdates) return;
    _listeningToUpdates = listen;
    auto handler = rt::Delegate<UserRewardConfigPtr>::Member<&DashboardManager::OnUserRewardConfigUpdated>(this);
    if (listen)
        UserDataManager::UserRewardConfigUpdated += handler;
    else
        UserDataManager::UserRewardConfigUpdated -= handler;
}

// Runs a set-up with the data-update handler detached, so an update raised while it fetches does
// not start another set-up inside this one. The outcome is settled first and rethrown last; a
// failed set-up would otherwise leave the dashboard deaf to later updates.
rt::BoundTask<void> DashboardManager::SetupWithoutUpdates(engine::Ref<DashboardManager> self, bool dropConfig) {
    if (dropConfig) self->userRewardConfig.reset();
    self->ListenToUpdates(false);
    auto setup = SetupUI(self);
    auto outcome = co_await rt::Settle(setup);
    if (self->_subscribed) self->ListenToUpdates(true);
    outcome.ThrowIfFailed();
}

// Serves sign-in and sign-out alike. The held configuration belongs to the previous state, so it
// is dropped, and the set-up fetches a new one if a user is signed in.
void DashboardManager::OnUserAuth(std::shared_ptr<const ::UserEventArgs>) {
    rt::Forget(SetupWithoutUpdates(engine::Ref<DashboardManager>(this), true), "DashboardManager.SetupWithoutUpdates");
}

// Compares points and multiplier and nothing else. A missing configuration differs from one with 0
// points, because its points are empty and not 0, while its multiplier counts as 1.
bool DashboardManager::ShowsTheSame(const UserRewardConfigPtr& updated, const UserRewardConfigPtr& held) {
    const std::optional<int> updatedPoints = updated ? std::optional<int>(updated->VantorPoints) : std::nullopt;
    const std::optional<int> heldPoints = held ? std::optional<int>(held->VantorPoints) : std::nullopt;
    if (updatedPoints != heldPoints) return false;
    const float a = updated ? updated->Multiplier : 1.0f;
    const float b = held ? held->Multiplier : 1.0f;
    // The tolerance grows with the values: 2 and 2.000001 count as equal, 2 and 2.01 do not. The
    // tiny lower bound is for two multipliers of 0, where the relative part is 0 and the strict
    // comparison below would call equal values different.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

void DashboardManager::OnUserRewardConfigUpdated(UserRewardConfigPtr updated) {
    ULog::Log("DashboardManager: OnUserRewardConfigUpdated()");
    // Comes before the comparison, since a changed profile alone does not make ShowsTheSame return
    // false.
    if (settingsButtonAvatar) settingsButtonAvatar->InitializeFromProfile(updated ? updated->Profile : nullptr, true);
    if (ShowsTheSame(updated, userRewardConfig)) return;
    // Stored before the set-up starts, so InitUserRewardData finds it and does not fetch again.
    userRewardConfig = std::move(updated);
    rt::Forget(SetupWithoutUpdates(engine::Ref<DashboardManager>(this), false), "DashboardManager.SetupWithoutUpdates");
}

void DashboardManager::OnMessage(platform::navigation::GameEventMessage message) {
    ULog::Log("DashboardHandler: OnMessage(" + (message.HasName() ? message.Name() : std::string("<null message or event name>")) + ")");
    if (message.Name() != "dashboard") return;
    if (_userDataManager)
        if (auto user = _userDataManager->GetFirebaseUser()) {
            // Started and not awaited; the rating prompt below does not depend on its result.
            auto reload = user->ReloadAsync();
            (void)reload;
        }
    RateHandler::PossiblyPromptForRating(RateHandler::RateContext::EnteredDashboard);
}

void DashboardManager::OnAuthComplete(std::string uid) {
    ULog::Log("DashboardHandler: OnAuthComplete(): " + uid);
    OnUserSignedIn->Raise();
}

// Adds the handlers once. UnsubscribeEvents has to mirror this list, because a handler left behind
// would call into a destroyed dashboard.
void DashboardManager::SubscribeEvents() {
    if (_subscribed) return;
    _subscribed = true;
    Account::AuthCompleteEvents<Account::CredentialHandler>::OnAuthComplete += rt::Delegate<std::string>::Member<&DashboardManager::OnAuthComplete>(this);
    Account::AuthCompleteEvents<Account::AuthHandler>::OnAuthComplete += rt::Delegate<std::string>::Member<&DashboardManager::OnAuthComplete>(this);
    PlayHandler::OnDismissPopup += rt::Delegate<>::Member<&DashboardManager::ResetPlayButton>(this);
    platform::navigation::GameEventMessages::Received() +=
        rt::Delegate<platform::navigation::GameEventMessage>::Member<&DashboardManager::OnMessage>(this);
    ListenToUpdates(true);
    using Args = std::shared_ptr<const ::UserEventArgs>;
    UserDataManager::UserSignout += rt::Delegate<Args>::Member<&DashboardManager::OnUserAuth>(this);
    UserDataManager::UserSignin += rt::Delegate<Args>::Member<&DashboardManager::OnUserAuth>(this);
}

void DashboardManager::UnsubscribeEvents() {
    Account::AuthCompleteEvents<Account::CredentialHandler>::OnAuthComplete -= rt::Delegate<std::string>::Member<&DashboardManager::OnAuthComplete>(this);
    Account::AuthCompleteEvents<Account::AuthHandler>::OnAuthComplete -= rt::Delegate<std::string>::Member<&DashboardManager::OnAuthComplete>(this);
    PlayHandler::OnDismissPopup -= rt::Delegate<>::Member<&DashboardManager::ResetPlayButton>(this);
    platform::navigation::GameEventMessages::Received() -=
        rt::Delegate<platform::navigation::GameEventMessage>::Member<&DashboardManager::OnMessage>(this);
    ListenToUpdates(false);
    using Args = std::shared_ptr<const ::UserEventArgs>;
    UserDataManager::UserSignout -= rt::Delegate<Args>::Member<&DashboardManager::OnUserAuth>(this);
    UserDataManager::UserSignin -= rt::Delegate<Args>::Member<&DashboardManager::OnUserAuth>(this);
}

void DashboardManager::OnDisable() {
    // Switching the dashboard on again does not subscribe again.
    UnsubscribeEvents();
}

void DashboardManager::OnDestroy() {
    UnsubscribeEvents();
    // The terms handler is added by a play press and not by SubscribeEvents, so it needs its own
    // removal. It is attached just while _waitingForTerms is set.
    if (_waitingForTerms && _termsAgreement)
        _termsAgreement->OnTermsAgreed -= rt::Delegate<>::Member<&DashboardManager::OnTermsAgreed>(this);
    SingleInstance<DashboardManager>::OnDestroy();
}

// --- play -----------------------------------------------------------------------------------------

void DashboardManager::OnPlayButtonPressed() {
    ULog::Log("DashboardManager: Play Button pressed");
    if (SoundEffects::IsCreated() && SoundEffects::Instance())
        PlayClip(&PlayButtonClip);
    else
        ULog::Log("no SoundEffects instance found, something is probably wrong");
    const bool signedIn = _userDataManager && _userDataManager->IsSignedIn();
    // Logged before the check below, so a repeated press is counted although it starts nothing.
    ULog::LogEvent("clicked_play", "signed_in", std::int64_t{signedIn ? 1 : 0});
    // Once a start is under way, further presses must not load the game a second time.
    if (HasClickedPlay) return;
    if (_termsAgreement && _termsAgreement->HasAgreedToTerms()) {
        HasClickedPlay = true;
        PrePlay();
        return;
    }
    if (!_termsAgreement) return;
    // Each press shows the terms again, but the handler is attached once; attached twice, a single
    // agreement could start the game twice.
    if (!_waitingForTerms) {
        _waitingForTerms = true;
        _termsAgreement->OnTermsAgreed += rt::Delegate<>::Member<&DashboardManager::OnTermsAgreed>(this);
    }
    _termsAgreement->ShowTermsOfServiceAgreement();
}

// Carries on with the press that was held back by the terms. The handler detaches itself first, so
// a later agreement does not start another game.
void DashboardManager::OnTermsAgreed() {
    if (_termsAgreement) _termsAgreement->OnTermsAgreed -= rt::Delegate<>::Member<&DashboardManager::OnTermsAgreed>(this);
    _waitingForTerms = false;
    HasClickedPlay = true;
    PrePlay();
}

void DashboardManager::PrePlay() {
    engine::PlayerPrefs::SetInt("PlaySession", 0);
    // Writes the reset session to storage before the scene load begins.
    engine::PlayerPrefs::Save();
    if (!Loader) {
        ULog::LogError("DashboardManager: no loader to start a game with");
        return;
    }
    bool mustUnloadFirst = false;
    Extensions::SceneLoaderExtensions::LoadSceneAsyncUnique(*Loader, mustUnloadFirst);
}

// --- buttons --------------------------------------------------------------------------------------

void DashboardManager::OnVantorPointsButtonPressed() {
    ShowInfo("About Vantor Points",
             "Vantor Points are rewards for your play. Once you have enough you can convert them to Bitcoin.");
}

void DashboardManager::OnPartyPowerButtonPressed() {
    ShowInfo("About Party Power", "Party Power is used to win Vantor Points from games. Once you run out, you can play "
                                  "again when your Party Power refills.");
}

void DashboardManager::OnMultiplierButtonPressed() {
    ShowInfo("About Multiplier", "For a limited time, the points you win will be multiplied by this number.");
}

void DashboardManager::OnAuthButtonPressed() {
    if (!UI) return;
    // Both animations are chosen before ToAuth, which performs the switch; set afterwards they
    // would come too late for it. The other view changes in this class keep the same order.
    UI->ChangeShowAnimation(UIController::View::Auth, UIController::ShowAnimation::FromBottom);
    UI->ChangeHideAnimation(UIController::View::Dashboard, UIController::HideAnimation::ToTop);
    PlayClip(&UiButton1);
    UI->ToAuth();
}

void DashboardManager::OnAccountSettingsButtonPressed() {
    if (!UI) return;
    UI->ChangeShowAnimation(UIController::View::Account, UIController::ShowAnimation::FromRight);
    UI->ChangeHideAnimation(UIController::View::Dashboard, UIController::HideAnimation::ToLeft);
    PlayClip(&UiButton1);
    UI->ToSettings();
}

void DashboardManager::LinkEmail() {
    // The account view is opened first, and then the e-mail set-up on top of it. The hook does
    // nothing until the account feature has installed its part.
    OnAccountSettingsButtonPressed();
    (*DashboardHooks::OpenEmailSetup)(accountSettings);
}

void DashboardManager::OnToggleWindowButtonPressed(engine::GameObject* window) {
    if (!window) return;
    ULog::Log(fmt::format("DashboardHandler: OnToggleWindowPressed({0}) set to {1}", window->name(),
                          Flag(!window->activeSelf())));
    // Read before the toggle, so the sound belongs to closing a window; opening one is silent
    // here.
    if (window->activeSelf()) PlayClip(&UiButton1);
    window->SetActive(!window->activeSelf());
}

void DashboardManager::OnMoreGamesButtonPressed(engine::GameObject* window) { OnToggleWindowButtonPressed(window); }

void DashboardManager::OnSurveyButtonPressed(engine::GameObject* window) {
    PlayClip(&SurveyButtonClip);
    OnToggleWindowButtonPressed(window);
}

void DashboardManager::OnTimerButtonPressed() {
    if (!StaminaBar) return;
    if (auto* animation = StaminaBar->GetComponent<engine::Animation>()) animation->Play();
}

// --- the failure handler of the reward-configuration fetch ----------------------------------------

void DashboardManager::Retry(rt::TaskCompletionSource<UserRewardConfigPtr> completion) {
    // Repeats the fetch for a completion that is still being waited on. If the user data manager
    // is gone, a null result ends the wait, and InitUserRewardData then stops without filling the
    // displays.
    auto* udm = UserDataManager::IsShuttingDown() ? nullptr : UserDataManager::Instance();
    if (!udm) {
        completion.TrySetResult(nullptr);
        return;
    }
    // Passes the same handler again, so a retry that fails is handled like the first failure and
    // can offer another retry.
    completion.TrySetFrom(udm->GetUserRewardConfig(true, &DashboardManager::HandleUserRewardConfigInitFailure));
}

// Polls the connection once a frame and fetches again when it is known to be back. On quitting it
// completes with null, so that the waiting set-up is released.
rt::Task<void> DashboardManager::WaitForConnectionThenRetry(rt::TaskCompletionSource<UserRewardConfigPtr> completion) {
    ULog::Log("URC init failure: user is offline. Waiting");
    while (!Helper::CheckNetworkHandler::IsKnownConnected()) {
        auto next = FirebaseScripts::FirebaseUtil::NextFrameOrExitAsync();
        co_await next;
        if (ShuttingDown()) {
            completion.TrySetResult(nullptr);
            co_return;
        }
    }
    ULog::Log("user appears to be online again, proceeding");
    Retry(completion);
}

// Decides what follows a failed reward fetch, while the fetch's completion stays open. Being
// offline comes first and is waited out without an alert. A credential that is no longer valid
// signs the user out. Other failures leave the choice between retry and log out to the user.
// Whatever is added here must also see to it that the completion is settled, or the set-up waits
// on.
void DashboardManager::HandleUserRewardConfigInitFailure(rt::TaskCompletionSource<UserRewardConfigPtr> completion,
                                                         std::exception_ptr exception) {
    if (const auto* functions = FindFailure<platform::backend::FunctionsException>(exception);
        functions && FirebaseScripts::FirebaseUtil::IsOffline(*functions)) {
        rt::Forget(WaitForConnectionThenRetry(completion), "DashboardManager.WaitForConnectionThenRetry");
        return;
    }
    const auto* backendFailure = FindFailure<platform::backend::FirebaseException>(exception);
    if (backendFailure &&
        backendFailure->ErrorCode() ==
            static_cast<int>(FirebaseScripts::FirebaseUtil::FirebaseExceptionErrorCodes::CredentialNoLongerValid)) {
        // Signs out before the alert appears, so by the time the completion is settled the set-up
        // finds no user and lays out the signed-out screen.
        if (auto* udm = UserDataManager::IsShuttingDown() ? nullptr : UserDataManager::Instance()) udm->SignoutUser();
        Alert::YouWereSignedOut([completion]() mutable { completion.TrySetResult(nullptr); })->Show();
        return;
    }
    if (backendFailure)
        ULog::LogLong(fmt::format("user reward config init failure: error code {0} not handled", backendFailure->ErrorCode()));
    auto alert = std::make_shared<Alert>(
        "Oops!", "Something went wrong loading your account details! If this keeps happening, you might need to log out.",
        false);
    alert->SetPositiveButton("Retry", [completion] { Retry(completion); }, true);
    alert->SetNegativeButton(
        "Log out",
        [completion]() mutable {
            // Signing out comes before the null result for the same reason: the set-up resumes and
            // asks for the sign-in state again.
            if (auto* udm = UserDataManager::IsShuttingDown() ? nullptr : UserDataManager::Instance()) udm->SignoutUser();
            completion.TrySetResult(nullptr);
        },
        true);
    alert->Show();
}

// --- notifications --------------------------------------------------------------------------------

std::chrono::system_clock::time_point DashboardManager::ToLocalTime(std::int64_t unixMs) {
    // Shifts a UTC time by the local offset, to be compared with WallClock::LocalNow and not with
    // a plain system clock reading. With an offset of two hours, 0 becomes 02:00 on 1 January
    // 1970. Comparing it with UTC would put the countdowns off by that offset.
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(unixMs)) + engine::WallClock::LocalOffset();
}

// Called at every start of the dashboard, it sets the reminder 72 hours ahead of that start.
void DashboardManager::SchedulePlayAgainPushNotification() {
    if (!_notificationHandler) return;
    _notificationHandler->SendNotification(Notifications::NotificationHandler::NotificationId::ComePlayAgain,
                                           engine::WallClock::LocalNow() + std::chrono::hours(72));
}

void DashboardManager::SchedulePartyPowerPushNotification() {
    // InitUserRewardData calls this after the configuration is in place; the reminder's time is
    // the end of the current reward period.
    if (!_notificationHandler || !userRewardConfig) return;
    _notificationHandler->SendNotification(Notifications::NotificationHandler::NotificationId::PartyPowerRefilled,
                                           ToLocalTime(userRewardConfig->NextRewardPeriodResetAt));
}

// --- cash-out button ------------------------------------------------------------------------------

rt::BoundTask<void> DashboardManager::InitCashoutConfig(engine::Ref<DashboardManager> self) {
    // This exception, like a failed call below, is settled in SetupUIWithSDK, which hides the
    // cash-out buttons and carries on with the layout.
    if (!self->_firebaseManager) throw rt::InvalidOperationException("no backend connection for the cash-out configuration");
    auto call = self->_firebaseManager->CallHttpsFunctionAsync(CashoutConfigFunc);
    auto reply = co_await call;
    self->userCashoutConfig = UserCashoutConfig::From(&reply);
    ULog::Log("DashboardManager: Toggling cash out button based on cash out config...");
    self->ToggleCashOutAvailablity(*self->userCashoutConfig);
}

void DashboardManager::HideCashOutButtons() {
    SetAll(CashOutButtons, false);
    SetAll(CashOutUnavailableButtons, false);
}

// Cash-out is possible on the code "NONE" alone. A missing code becomes an empty string, so it
// counts as unavailable and ends in the unknown-code branch of HandleCashoutUnavailableType.
void DashboardManager::ToggleCashOutAvailablity(const UserCashoutConfig& config) {
    const std::string code = config.ErrorCode.value_or(std::string());
    canCashOut = code == "NONE";
    if (canCashOut) {
        SetAll(CashOutButtons, true);
        SetAll(CashOutUnavailableButtons, false);
        return;
    }
    HandleCashoutUnavailableType(code, config.LastCashoutData);
}

// Turns the refusal code into one of the button's looks. For "TOO_SOON" the last cash-out decides:
// pending shows the processing mark, finished but not yet notified shows the complete mark on
// shining green, and the rest shows the timers on grey. Without a record the timers appear, since
// the status is then empty and notified stays true.
void DashboardManager::HandleCashoutUnavailableType(const std::string& code, const std::optional<Json>& lastCashOutData) {
    ULog::Log("DashboardManager: Handling CashoutUnavailableType[" + code + "]");
    SetAll(CashOutButtons, false);
    // Sets all four marks together, so none is left over from an earlier state.
    auto marks = [this](bool notEnough, bool processing, bool complete, bool timers) {
        SetAll(CashOutNotEnoughPoints, notEnough);
        SetAll(CashOutProcessing, processing);
        SetAll(CashOutComplete, complete);
        SetAll(CashOutTimers, timers);
    };
    if (code == "BELOW_MINIMUM_POINTS") {
        SetAll(CashOutUnavailableButtons, true);
        marks(true, false, false, false);
        return;
    }
    if (code == "TOO_SOON") {
        // A record without a status counts as not pending, one without the notified flag as notified.
        std::string status;
        bool notified = true;
        if (lastCashOutData && lastCashOutData->is_object()) {
            // The type is checked before the value is read, because get would throw on a value of
            // another type, such as a null status.
            if (auto it = lastCashOutData->find("status"); it != lastCashOutData->end() && it->is_string())
                status = it->get<std::string>();
            if (auto it = lastCashOutData->find("userInAppNotified"); it != lastCashOutData->end() && it->is_boolean())
                notified = it->get<bool>();
        }
        ULog::Log("DashboardManager: User's cash out is too soon. Status = " + status);
        // Must come before SetShine, which passes over objects that are not active in the
        // hierarchy.
        SetAll(CashOutUnavailableButtons, true);
        if (status == "PENDING" || status == "PENDING_LIGHTNING") {
            marks(false, true, false, false);
            SetSprite(CashOutUnavailableButtons, CashOutGrayBG.Get());
            SetShine(CashOutUnavailableButtons, false);
        } else if (notified) {
            marks(false, false, false, true);
            SetSprite(CashOutUnavailableButtons, CashOutGrayBG.Get());
            SetShine(CashOutUnavailableButtons, false);
        } else {
            marks(false, false, true, false);
            SetSprite(CashOutUnavailableButtons, CashOutGreenBG.Get());
            SetShine(CashOutUnavailableButtons, true);
        }
        return;
    }
    // No button is shown for the remaining codes. "NO_PLATFORM" is an expected answer, so it is
    // not logged as an error.
    SetAll(CashOutUnavailableButtons, false);
    marks(false, false, false, false);
    if (code != "NO_PLATFORM") ULog::LogError("DashboardManager: unknown cash out unavailable code [" + code + "]");
}

void DashboardManager::SetSprite(const std::vector<GameObjectRef>& objects, engine::Sprite* sprite) {
    for (const auto& object : objects)
        if (object)
            if (auto* image = object->GetComponent<engine::Image>()) image->SetSprite(sprite);
}

void DashboardManager::SetShine(const std::vector<GameObjectRef>& objects, bool start) {
    for (const auto& object : objects) {
        // An effect is started or stopped only on a visible button; hidden ones keep the state
        // they have.
        if (!object || !object->activeInHierarchy()) continue;
        auto* shine = object->GetComponent<Effects::ButtonShine>();
        if (!shine) continue;
        if (start)
            shine->PlayShine();
        else
            shine->StopShine();
    }
}

void DashboardManager::OnCashoutButtonPressed() {
    ULog::Log("DashboardManager: Cash Out Button pressed");
    PlayClip(&CashOutButtonClip);
    // Logs 0 when an unavailable button is visible and 1 otherwise, so the value reflects what the
    // player saw.
    ULog::LogEvent("clicked_cashout", "can_cash_out", std::int64_t{AnyActiveInHierarchy(CashOutUnavailableButtons) ? 0 : 1});
    // The checks run in order: a pending review stops with its message, then an account without an
    // e-mail is sent to the settings, and only then does the cash-out view open.
    if (AnyActiveInHierarchy(CashOutPendingReview) && userCashoutConfig) {
        auto alert = std::make_shared<Alert>("Pending Review", userCashoutConfig->PendingReviewMessage.value_or(""), true);
        alert->SetPositiveButton("Okay", nullptr, true).Show();
        return;
    }
    if (_userDataManager)
        if (auto user = _userDataManager->GetFirebaseUser(); user && user->Email().empty()) {
            auto alert = std::make_shared<Alert>(
                "No Vantor Email", "Please connect an email to your Vantor account in order to cash out.", true);
            // The alert may outlive the dashboard, so its button holds a reference and checks it
            // instead of capturing this.
            engine::Ref<DashboardManager> self(this);
            alert->SetPositiveButton(
                     "Okay",
                     [self] {
                         if (self) self->OnAccountSettingsButtonPressed();
                     },
                     true)
                .Show();
            return;
        }
    if (!UI) return;
    UI->ChangeShowAnimation(UIController::View::CashOut, UIController::ShowAnimation::FromBottom);
    UI->ChangeHideAnimation(UIController::View::Dashboard, UIController::HideAnimation::ToTop);
    UI->ToCashOut();
}

// --- play button and countdowns -------------------------------------------------------------------

void DashboardManager::SetPlayButtonToWatchAd(bool watchAdOn) {
    ULog::Log("SetPlayButtonToWatchAd() " + Flag(watchAdOn));
    // PlayButton is an alias for whichever of the two buttons is in use, and it is set together
    // with their visibility so that the countdown code acts on the one shown.
    PlayButton = watchAdOn ? PlayButtonAd : PlayButtonFree;
    SetActive(PlayButtonAd, watchAdOn);
    SetActive(PlayButtonFree, !watchAdOn);
}

void DashboardManager::TogglePlayButtonOn(bool enable) {
    // Update can get here before the first set-up has chosen a button, so one is chosen now from
    // the sign-in state.
    if (!PlayButton) SetPlayButtonToWatchAd(_userDataManager && _userDataManager->IsSignedIn());
    if (PlayButton && PlayButton->activeSelf()) {
        PlayButton->SetActive(enable);
        SetActive(PlayResetTimer, !enable);
    }
    // The cross promotion takes the opposite state: it shows while playing is blocked.
    if (crossPromotionContainerScript) crossPromotionContainerScript->Show(!enable);
}

// Writes the time left until target to the labels that are visible. Target must be a local time
// from ToLocalTime, and the callers check that it has not passed, so the remainder is not
// negative.
void DashboardManager::UpdateTimer(const std::vector<TextRef>& texts, std::chrono::system_clock::time_point target) {
    using namespace std::chrono;
    const auto remaining = duration_cast<seconds>(target - engine::WallClock::LocalNow()).count();
    const long long days = remaining / 86400;
    const long long hours = remaining % 86400 / 3600;
    const long long minutes = remaining % 3600 / 60;
    const long long secs = remaining % 60;
    Days = days > 0 ? fmt::format("{0}d ", days) : std::string();
    Hours = hours > 0 ? fmt::format("{0}h ", hours) : std::string();
    Minutes = minutes > 0 ? fmt::format("{0}min ", minutes) : std::string();
    // Seconds appear in the last minute alone. 93784 seconds give 1 day, 2 hours, 3 minutes and 4
    // seconds and are shown as "1d 2h 3min ", while 59 seconds are shown as "59s".
    Seconds = days == 0 && hours == 0 && minutes == 0 ? fmt::format("{0}s", secs) : std::string();
    const std::string text = fmt::format("{0}{1}{2}{3}", Days, Hours, Minutes, Seconds);
    for (const auto& label : texts)
        if (label && label->gameObject()->activeInHierarchy()) label->SetText(text);
}

// Blocks playing while the user has earned the period's maximum and its reset is still ahead. In
// other cases, a missing configuration included, the button is asked to be on.
void DashboardManager::UpdateLoyaltyPointsResetTimer() {
    const auto& config = userRewardConfig;
    if (config && config->HasEarnedMaxLoyaltyPoints && config->LastRewardPeriodResetAt < config->NextRewardPeriodResetAt) {
        const auto reset = ToLocalTime(config->NextRewardPeriodResetAt);
        if (engine::WallClock::LocalNow() <= reset) {
            UpdateTimer(_playButtonTimerText, reset);
            TogglePlayButtonOn(false);
            return;
        }
    }
    TogglePlayButtonOn(true);
}

void DashboardManager::UpdateCashOutResetTimer() {
    // Needs userCashoutConfig to be set; Update checks that before the call.
    const auto& config = *userCashoutConfig;
    if (config.IsCashoutAvailable || config.NextCashoutAvailableAt <= 0) return;
    const auto next = ToLocalTime(config.NextCashoutAvailableAt);
    if (engine::WallClock::LocalNow() <= next) UpdateTimer(CashOutResetTime, next);
}

// Counts down while the multiplier runs and hides the badge once it has expired or there is no
// configuration. Update calls this only while the badge is visible, so hiding it also ends the
// calls. A signed-out user is left to SetupUnAuth, which hides the badge itself.
void DashboardManager::UpdateMultiplierResetTimer() {
    const auto& config = userRewardConfig;
    const bool signedIn = _userDataManager && _userDataManager->IsSignedIn();
    if (config && config->Multiplier != 0.0f) {
        if (!signedIn) return;
        const auto expires = ToLocalTime(config->MultiplierExpiresAt);
        if (engine::WallClock::LocalNow() < expires) {
            UpdateTimer(_multiplierTimerText, expires);
            return;
        }
    }
    SetActive(Multiplier, false);
}

// Runs from the first frames on, before any data has arrived, so each countdown is guarded by the
// state it needs. The cash-out countdown applies to the "TOO_SOON" refusal alone.
void DashboardManager::Update() {
    if (_shouldUpdateLoyaltyPointsResetTimer) UpdateLoyaltyPointsResetTimer();
    if (!canCashOut && userCashoutConfig && userCashoutConfig->ErrorCode == std::optional<std::string>("TOO_SOON"))
        UpdateCashOutResetTimer();
    if (Multiplier && Multiplier->activeInHierarchy()) UpdateMultiplierResetTimer();
}

} // namespace VantorSDK::Scripts::Dashboard
