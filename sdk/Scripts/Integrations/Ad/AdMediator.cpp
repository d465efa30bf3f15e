/*
 * Brings the advert SDK up once its conditions are met, and decides for each play whether an
 * advert shows and which format it has. Start launches a coroutine that waits for Firebase and the
 * remote config, loads the saved ad unit ids and subscribes to sign-in, terms and reward-config
 * events. Those events and newly received ids lead to AttemptMaxInitialization, whose success
 * builds one controller per format. ShowAd then takes the format at the head of the cycle, and the
 * controllers' callbacks report progress, completion and dismissal back. _adMediatorState guards
 * the set-up, while _adFinished, _adOnScreen and a saved preference carry one advert's outcome
 * between calls.
 */
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

#include "SharedSDK/Scripts/Build/Version.h"
#include "SharedSDK/Scripts/Extensions/StringExtensions.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "platform/ads/AdMediationSdk.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Android/AppStatusPlugin.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/PrivacyManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Integrations/Ad/AdMetricMonitor.h"
#include "sdk/Scripts/Integrations/Ad/AdSettings.h"
#include "sdk/Scripts/Integrations/Ad/BannerAdController.h"
#include "sdk/Scripts/Integrations/Ad/InterstitialAdController.h"
#include "sdk/Scripts/Integrations/Ad/PlayEntryEvents.h"
#include "sdk/Scripts/Integrations/Ad/RewardedAdController.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/TestLab/TestLoops.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::Integrations::Ad {

using Logging::LogPrefixer;
using Logging::ULog;
using SharedSDK::Scripts::Extensions::StringExtensions;

namespace {
const LogPrefixer& MediatorLog() { return LogPrefixer::Get("AdMediator"); }
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
// Returns a reference, so the answer for a type without an id has to be a static object that
// outlives the call. Banned gets that empty id, as does any value outside the enum through the
// last return.
const AdUnitConfig::Id& IdOf(const AdUnitConfig& ids, AdType type) {
    static const AdUnitConfig::Id none;
    switch (type) {
    case AdType::Rewarded: return ids.Rewarded;
    case AdType::Interstitial: return ids.Interstitial;
    case AdType::Banner: return ids.Banner;
    case AdType::Banned: return none;
    }
    return none;
}
// Covers an absent id and an empty string, but not the literal NA marker. Callers that need a
// usable id therefore test StringExtensions::IsNA as well.
bool Missing(const AdUnitConfig::Id& id) { return !id || id->empty(); }
// Gives null unless the config exists and reports itself ready, so callers can skip their
// remote-config step with a single test. IsCreated is asked first so that Instance is not called
// before there is one.
FirebaseScripts::RemoteConfig* ReadyRemoteConfig() {
    if (!FirebaseScripts::RemoteConfig::IsCreated()) return nullptr;
    auto* config = FirebaseScripts::RemoteConfig::Instance();
    return config && config->IsReady() ? config : nullptr;
}
} // namespace

// Static, so it can be asked before the mediator exists. It stays false during Initializing, and
// turns true only after the controllers and the metric monitor have been built.
bool AdMediator::IsReady() { return IsCreated() && Instance()->_adMediatorState == MediatorState::Initialized; }

AdMediator::AdMediator() = default;
AdMediator::~AdMediator() = default;

void AdMediator::Awake() { Singleton<AdMediator>::Awake(); }

void AdMediator::Start() {
    // Subscribed here and not in StartUp, whose waits may take long or end early. OnDestroy
    // removes it with an identical delegate.
    Dashboard::PlayEntryEvents::OnAdCallbacksTimedOut += rt::Delegate<>::Member<&AdMediator::OnAdCallbacksTimedOut>(this);
    rt::Forget(StartUp(engine::Ref<AdMediator>(this)), "AdMediator.StartUp");
}

void AdMediator::OnDestroy() {
    Singleton<AdMediator>::OnDestroy();
    Dashboard::PlayEntryEvents::OnAdCallbacksTimedOut -= rt::Delegate<>::Member<&AdMediator::OnAdCallbacksTimedOut>(this);
    // StartUp may return before it reaches the terms subscription, so the flag tells whether there
    // is one to remove.
    if (_subscribedToTerms) Data::PrivacyManager::WhenTermsAgreed -= rt::Delegate<>::Member<&AdMediator::AttemptMaxInitialization>(this);
    // These handlers capture a raw pointer to this object, so the subscriptions are dropped before
    // it goes away.
    _initialization.Reset();
    _onUserSignin.Reset();
    _onRewardConfigUpdated.Reset();
}

// Runs in a fixed order: services first, then ids, policy and event subscriptions. Nothing is
// subscribed until both waits are over, so a sign-in or terms event raised earlier is not heard
// here. Ids arriving later still lead to an attempt through OnAdUnitsReceived.
rt::BoundTask<void> AdMediator::StartUp(engine::Ref<AdMediator> self) {
    auto firebase = FirebaseScripts::FirebaseUtil::WaitForFirebaseAsync(0);
    auto* manager = co_await firebase;
    (void)manager;
    auto remote = FirebaseScripts::FirebaseUtil::WaitForRemoteConfigAsync(0);
    auto* remoteConfig = co_await remote;
    (void)remoteConfig;
    // The waits can end because the application is closing. Leaving here avoids creating state and
    // subscriptions during shutdown.
    if (FirebaseScripts::FirebaseManager::IsShuttingDown() || !engine::Application::isPlaying()) co_return;
    ULog::Log("AdMediator: finished waiting for FirebaseManager and RemoteConfig");
    // Built after the remote-config wait. ShowAd creates the cycle itself if a play comes before
    // this point.
    self->_adCycle.emplace();
    self->InitializeAdUnitIds();
    rt::Forget(FetchNextAdTime(self), "AdMediator.FetchNextAdTime");
    if (auto* policy = self->ResolveService<IGameConfiguration>()) {
        self->_mediatorConfig = policy;
        // Holds the same policy seen as an engine component, or null when the implementation is
        // not one.
        self->_mediatorConfigObject = dynamic_cast<engine::Component*>(policy);
        policy->OnAdMediatorCreated(self.Get());
    } else {
        ULog::LogWarning("AdMediator: no game configuration registered; adverts follow no policy");
    }
    self->_onUserSignin = Data::UserDataManager::UserSignin->Subscribe(
        rt::Delegate<std::shared_ptr<const UserEventArgs>>::WithKey(
            self.Get(), 1, [mediator = self.Get()](std::shared_ptr<const UserEventArgs>) { mediator->OnUserSignedIn(); },
            "OnUserSignedIn"));
    self->_subscribedToTerms = true;
    Data::PrivacyManager::WhenTermsAgreed += rt::Delegate<>::Member<&AdMediator::AttemptMaxInitialization>(self.Get());
    self->_onRewardConfigUpdated = Data::UserDataManager::UserRewardConfigUpdated->Subscribe(
        Data::UserDataManager::UserRewardConfigEvent::WithKey(
            self.Get(), 2,
            [mediator = self.Get()](Data::UserDataManager::UserRewardConfigPtr config) { mediator->OnRewardConfigUpdated(std::move(config)); },
            "OnRewardConfigUpdated"));
}

// One pushed config feeds two things: the ad unit ids, which take the same path as fetched ones,
// and the countdown to the next advert. A null config changes neither.
void AdMediator::OnRewardConfigUpdated(std::shared_ptr<const Data::Model::UserRewardConfig> config) {
    if (!config) return;
    OnAdUnitsReceived(config->AdUnits);
    _nextAdTimer = static_cast<float>(config->TimeUntilNextAdSeconds);
}

rt::BoundTask<void> AdMediator::FetchNextAdTime(engine::Ref<AdMediator> self) {
    // Polls once per frame until the user data manager exists. Shutdown also ends the loop, which
    // is why IsCreated is tested again afterwards before Instance is used.
    while (!Data::UserDataManager::IsCreated() && !Data::UserDataManager::IsShuttingDown()) {
        auto frame = rt::NextFrame();
        co_await frame;
    }
    if (!Data::UserDataManager::IsCreated()) co_return;
    rt::Task<Data::UserDataManager::UserRewardConfigPtr> fetch = Data::UserDataManager::Instance()->GetUserRewardConfig(false, nullptr);
    // Settle hands a failed fetch back as a value instead of throwing, so the failure is logged
    // and the timer keeps its earlier value. A successful fetch with a null config also leaves the
    // timer alone.
    auto settled = co_await rt::Settle(fetch);
    if (settled.Failure()) {
        ULog::LogError("FetchNextAdTime(): " + rt::ExceptionMessage(settled.Failure()));
        co_return;
    }
    if (auto config = settled.Value()) self->_nextAdTimer = static_cast<float>(config->TimeUntilNextAdSeconds);
}

// --- advert unit ids -----------------------------------------------------------------------------------

void AdMediator::InitializeAdUnitIds() {
    ULog::Log("Initializing App Status Plugin");
    _appStatusPlugin = Android::AppStatusPlugin::Instance();
    // The saved ids become the baseline before the fetch starts. They let initialization go ahead
    // even if the fetch fails, and they are what OnAdUnitsReceived compares the fetched ids with.
    _latestAdUnitIds = AdUnitConfig::Load();
    if (!_latestAdUnitIds.IsEmpty())
        MediatorLog().Log(_latestAdUnitIds.AreAllNA() ? "found previous ad unit ids, but they are all NA" : "found previous ad unit ids");
    rt::Forget(FetchAdUnits(engine::Ref<AdMediator>(this)), "AdMediator.FetchAdUnits");
}

// Collects a failure from any of three stages (waiting for Firebase, the function call, parsing or
// applying the reply) into one exception pointer and logs it once at the end. The ids already held
// stay in use after a failed wait, call or parse.
rt::BoundTask<void> AdMediator::FetchAdUnits(engine::Ref<AdMediator> self) {
    auto wait = FirebaseScripts::FirebaseUtil::WaitForFirebaseAsync(0);
    auto settledManager = co_await rt::Settle(wait);
    std::exception_ptr failure = settledManager.Failure();
    if (!failure) {
        auto call = settledManager.Value()->CallHttpsFunctionAsync(kGET_AD_UNIT_ID_LIST_FUNCTION_NAME);
        auto settled = co_await rt::Settle(call);
        failure = settled.Failure();
        if (!failure) {
            try {
                self->OnAdUnitsReceived(AdUnitConfig::From(settled.Value().Data()));
            } catch (...) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) MediatorLog().Log(failure, "FetchAdUnits");
}

// Entry point for ids from both the fetch and the reward config. It saves a change, reports it,
// and then either adjusts the running adverts or tries to initialize. Null or empty input is
// dropped before it can overwrite the ids held.
void AdMediator::OnAdUnitsReceived(std::shared_ptr<const AdUnitConfig> updated) {
    const auto& log = LogPrefixer::Get("AdMediator:OnAdUnitsUpdated");
    if (!updated) return;
    if (updated->IsEmpty()) {
        ULog::LogError("AdMediator:UpdateAdUnitIds: received empty ad units");
        return;
    }
    // A copy, because _latestAdUnitIds may be replaced just below while the report and the
    // comparison further down still need the previous ids.
    const AdUnitConfig old = _latestAdUnitIds;
    if (*updated != old) {
        _latestAdUnitIds = updated->Clone();
        _latestAdUnitIds.Save();
    }
    ReportAdUnitsChange(old, *updated);
    // Once the SDK is running, its controllers keep the ids they were built with. New ids can only
    // hide formats that became NA. For example, going from rewarded "a" to "b" changes nothing on
    // screen this session, while "a" to NA hides rewarded adverts.
    if (IsReady()) {
        if (old == *updated) {
            log.LogVerbose("ad units have not changed");
            return;
        }
        const char* labels[] = {"old rewarded ad id: [", "old interstitial ad id: [", "old banner ad id: ["};
        const AdType types[] = {AdType::Rewarded, AdType::Interstitial, AdType::Banner};
        for (int i = 0; i < 3; ++i)
            log.LogVerbose(std::string(labels[i]) + IdOf(old, types[i]).value_or("") + "] | new [" +
                           IdOf(*updated, types[i]).value_or("") + "]");
        log.Log("ad units have changed");
        // Compared with the ids used at initialization, not with the previous ones. If the session
        // started with A, moved to B and now returns to A, no message about the next session is
        // logged.
        if (!updated->AreAllNA() && *updated != _initializedAdUnitIds)
            log.Log("changed ad units will apply next session since they are not NA");
        HideAdsIfNa();
        return;
    }
    // Without a policy, initialization is allowed. AttemptMaxInitialization checks the policy
    // again because its other callers do not.
    if (auto* policy = GameConfiguration(); !policy || policy->AllowInitialization()) AttemptMaxInitialization();
}

// Sends a general event for a change, then a more specific one chosen by whether all ids were NA
// before and after. The first ids ever received count as no change, since the old set is empty.
// Two differing sets that are both all NA send only the general event.
void AdMediator::ReportAdUnitsChange(const AdUnitConfig& old, const AdUnitConfig& updated) {
    if (old.IsEmpty() || old == updated) return;
    ULog::LogEvent("ad_units_changed", {});
    if (old.AreAllNA() && !updated.AreAllNA()) {
        ULog::LogEvent("ad_units_became_non_na", {});
        ULog::LogWarning("ad units changed from NA to non-NA");
    } else if (!old.AreAllNA() && updated.AreAllNA()) {
        ULog::LogEvent("ad_units_became_na", {});
    } else if (!old.AreAllNA() && !updated.AreAllNA()) {
        ULog::LogEvent("ad_units_list_changed", {});
    }
}

// Looks only at the latest ids, so it must run after they are stored. A controller pointer is null
// before initialization, in which case the line is logged and nothing is hidden.
void AdMediator::HideAdsIfNa() {
    const struct {
        AdType type;
        const char* line;
        IAdController* controller;
    } formats[] = {{AdType::Rewarded, "rewarded ads NA", _rewardedAdController.get()},
                   {AdType::Interstitial, "interstitial ads NA", _interstitialAdController.get()},
                   {AdType::Banner, "banner ads NA", _bannerAdController.get()}};
    for (const auto& format : formats) {
        if (!StringExtensions::IsNA(IdOf(_latestAdUnitIds, format.type))) continue;
        MediatorLog().Log(format.line);
        if (format.controller) format.controller->Hide();
    }
}

// One real id is enough. For instance, a real rewarded id beside an NA interstitial and an NA
// banner passes.
bool AdMediator::CanInitWithLatestAdUnits() const { return !_latestAdUnitIds.IsEmpty() && !_latestAdUnitIds.AreAllNA(); }

// A format is usable only if its id is real both in the set used at initialization and in the
// latest set. Initialized "a" with latest NA gives true, and so does initialized NA with latest
// "a", because no real controller was built for it. Before initialization every format counts as
// NA.
bool AdMediator::IsAdNa(AdType type) const {
    if (type == AdType::Banned) return true;
    if (type != AdType::Rewarded && type != AdType::Interstitial && type != AdType::Banner)
        throw rt::ArgumentOutOfRangeException("adType");
    const auto& initialized = IdOf(_initializedAdUnitIds, type);
    const auto& latest = IdOf(_latestAdUnitIds, type);
    return Missing(initialized) || Missing(latest) || StringExtensions::IsNA(initialized) || StringExtensions::IsNA(latest);
}

bool AdMediator::CanShowAdOfType(AdType type) { return IsReady() && !IsAdNa(type); }

// The result is null for Banned, and for the other formats until BuildControllers has run, so
// callers test it before use.
IAdController* AdMediator::Controller(AdType type) const {
    switch (type) {
    case AdType::Rewarded: return _rewardedAdController.get();
    case AdType::Interstitial: return _interstitialAdController.get();
    case AdType::Banner: return _bannerAdController.get();
    case AdType::Banned: return nullptr;
    }
    return nullptr;
}

// --- the SDK's initialisation --------------------------------------------------------------------------

void AdMediator::AttemptMaxInitialization() {
    if (_adMediatorState != MediatorState::Uninitialized) return;
    if (TestScenarios::TestLoops::IsTestScenario) {
        ULog::LogTagged("not starting max; in a test scenario", "AttemptMaxInitialization");
        return;
    }
    if (!CanInitWithLatestAdUnits()) return;
    if (!General::TermsAgreement::Instance() || !General::TermsAgreement::Instance()->HasAgreedToTerms()) {
        ULog::LogTagged("not starting max; user hasn't agreed to terms", "AttemptMaxInitialization");
        return;
    }
    if (auto* policy = GameConfiguration(); policy && !policy->AllowInitialization()) {
        ULog::LogTagged("not starting max; initialization not allowed", "AttemptMaxInitialization");
        return;
    }
    ULog::Log("user just signed in, initialization is allowed");
    InitializeMax();
}

void AdMediator::InitializeMax() {
    if (_adMediatorState == MediatorState::Initializing) {
        ULog::Log("InitMaxSDK: initialization already in progress");
        return;
    }
    if (_adMediatorState == MediatorState::Initialized) {
        ULog::LogError("InitMaxSDK: already initialized; ignoring initialization attempt");
        return;
    }
    if (_latestAdUnitIds.IsEmpty()) {
        ULog::LogError("InitMaxSDK: ad unit ids are empty! cannot initialize max");
        return;
    }
    // Set before any SDK call, so another attempt made meanwhile stops at the checks above. Each
    // failing path has to put it back to Uninitialized, or no later attempt could start.
    _adMediatorState = MediatorState::Initializing;
    try {
        auto sdk = platform::ads::AdMediationSdk::Current();
        // The key is the game's secret: handed to the SDK, never written anywhere.
        sdk->SetSdkKey(Data::GameConfig::MaxSDKKey());
        sdk->SetIsAgeRestrictedUser(false);
        sdk->SetVerboseLogging(false);
        if (engine::Application::isDebugBuild()) AdSettings::SetDataProcessingOptions({"LDU"});
        std::vector<std::string> usable;
        // Keeps just the real ids. Rewarded "a", interstitial NA and banner "c" give a list of
        // two, later logged as "a,c".
        for (const auto* id : {&_latestAdUnitIds.Rewarded, &_latestAdUnitIds.Interstitial, &_latestAdUnitIds.Banner})
            if (!Missing(*id) && !StringExtensions::IsNA(*id)) usable.push_back(**id);
        if (usable.empty()) {
            if (!engine::Application::isEditor()) ULog::LogErrorTagged("all ad units are NA, will not initialize", "InitializeMax");
            _adMediatorState = MediatorState::Uninitialized;
            return;
        }
        // This attempt alone hears the SDK's answer, once: a later attempt replaces the subscription, so
        // an earlier attempt's late answer is never heard.
        const AdUnitConfig units = _latestAdUnitIds.Clone();
        // Subscribed before InitializeSdk is called, so an answer that comes at once is still
        // heard. The ids are captured by value, so a change to _latestAdUnitIds while the SDK
        // starts does not alter what this attempt is recorded as having used.
        _initialization = sdk->OnSdkInitialized().Subscribe(rt::Delegate<const platform::ads::SdkConfiguration&>::WithKey(
            this, 3,
            [this, units](const platform::ads::SdkConfiguration& configuration) {
                _initialization.Reset();
                OnMaxSDKInitialized(configuration.IsSuccessfullyInitialized, units);
            },
            "OnMaxSDKInitialized"));
        std::string joined;
        for (const auto& id : usable) joined += (joined.empty() ? "" : ",") + id;
        ULog::Log("InitializeMax: ad units: " + joined);
        sdk->InitializeSdk(usable);
    } catch (...) {
        // Drops the subscription first, so an answer to the failed attempt cannot reach
        // OnMaxSDKInitialized. With the state back at Uninitialized, a later event can try again.
        _initialization.Reset();
        ULog::Log(std::current_exception(), "InitMaxSDK", false, true);
        ULog::LogError("InitMaxSDK: failed to initialize SDK");
        _adMediatorState = MediatorState::Uninitialized;
        ULog::LogEvent("max_initialization_failed", {});
    }
}

// Finishes an attempt. A failure returns to Uninitialized so that a later event may retry. A
// success sets things up in dependency order: ids, controllers, metric monitor, subscriptions, and
// the Initialized state last.
void AdMediator::OnMaxSDKInitialized(bool success, const AdUnitConfig& units) {
    const auto& log = LogPrefixer::Get("AdMediator:OnMaxSDKInitialized");
    if (_adMediatorState != MediatorState::Initializing) return;
    if (!success) {
        log.LogError("failed to initialize!");
        _adMediatorState = MediatorState::Uninitialized;
        ULog::LogEvent("max_initialization_failed", {});
        return;
    }
    log.Log("init [" + units.Rewarded.value_or("") + "," + units.Interstitial.value_or("") + "," + units.Banner.value_or("") + "]");
    // Must come before BuildControllers, which calls IsAdNa, and IsAdNa reports every format as NA
    // while these ids are empty.
    _initializedAdUnitIds = units.Clone();
    BuildControllers(units);
    // The monitor takes pointers to the metrics of all three controllers, so it can only be made
    // once they exist. The subscriptions below in turn point at the monitor.
    _adMetricMonitor = std::make_unique<Logging::AdMetricMonitor>(
        &_rewardedAdController->Metrics(), &_interstitialAdController->Metrics(), &_bannerAdController->Metrics());
    for (auto* controller : {_rewardedAdController.get(), _interstitialAdController.get(), _bannerAdController.get()})
        _metricSubscriptions.push_back(controller->Metrics().OnMetricEvent().Subscribe(
            Data::Model::IAdMetrics::AdMetricEvent::Handler::Member<&Logging::AdMetricMonitor::OnMetricEvent>(
                _adMetricMonitor.get())));
    for (auto* controller : {_rewardedAdController.get(), _interstitialAdController.get(), _bannerAdController.get()})
        Dashboard::PlayEntryEvents::OnAdCallbacksTimedOut += rt::Delegate<>::WithKey(
            this, reinterpret_cast<std::uintptr_t>(controller), [controller] { controller->CancelWatchTimer(); }, "CancelWatchTimer");
    log.Log("initialization complete");
    // Set only now because IsReady opens the way to showing, and that code uses the controllers
    // without a null check in places. SetSdkUserId also returns early unless IsReady is true, so
    // it has to follow.
    _adMediatorState = MediatorState::Initialized;
    rt::Forget(SetSdkUserId(engine::Ref<AdMediator>(this)), "AdMediator.SetSdkUserId");
}

// Gives each format a controller in every case: a BannedAdController stands in where the id is NA,
// so none of the three pointers is null afterwards. An id that turned NA while the SDK was
// starting is also caught, as IsAdNa looks at the latest ids too.
void AdMediator::BuildControllers(const AdUnitConfig& units) {
    const auto& log = LogPrefixer::Get("AdMediator:OnMaxSDKInitialized");
    log.LogVerbose("initializing ad controllers");
    auto ids = std::make_shared<const AdUnitConfig>(units);
    auto inProgress = [this](int active) { AdInProgress(active); };
    auto watched = [this] { ReportAdCompletion(); };
    auto dismissed = [this] { AdDismissed(); };
    if (IsAdNa(AdType::Rewarded))
        _rewardedAdController = std::make_unique<BannedAdController>(ids, AdType::Rewarded);
    else
        _rewardedAdController = std::make_unique<RewardedAdController>(ids, inProgress, watched, dismissed);
    log.LogVerbose("initialized rewarded ad controller (" + _rewardedAdController->AdUnitId() + ")");
    if (IsAdNa(AdType::Interstitial))
        _interstitialAdController = std::make_unique<BannedAdController>(ids, AdType::Interstitial);
    else
        _interstitialAdController = std::make_unique<InterstitialAdController>(ids, inProgress, watched, dismissed);
    log.LogVerbose("initialized interstitial ad controller (" + _interstitialAdController->AdUnitId() + ")");
    if (IsAdNa(AdType::Banner))
        _bannerAdController = std::make_unique<BannedAdController>(ids, AdType::Banner);
    else
        _bannerAdController = std::make_unique<BannerAdController>(ids);
    log.LogVerbose("initialized banner ad controller (" + _bannerAdController->AdUnitId() + ")");
}

// Runs after initialization and again on a sign-in while initialized. Without a user id, an empty
// string is passed to the SDK.
rt::BoundTask<void> AdMediator::SetSdkUserId(engine::Ref<AdMediator> self) {
    if (!IsReady() || !Data::UserDataManager::IsCreated()) co_return;
    auto get = Data::UserDataManager::Instance()->GetUserId();
    auto id = co_await get;
    ULog::Log("AdMediator setting user id to '" + id.value_or("") + "'");
    platform::ads::AdMediationSdk::Current()->SetUserId(id.value_or(""));
}

void AdMediator::OnUserSignedIn() {
    switch (_adMediatorState) {
    // Nothing is lost by returning here: OnMaxSDKInitialized sets the user id itself once the SDK
    // is up.
    case MediatorState::Initializing: return;
    case MediatorState::Initialized: rt::Forget(SetSdkUserId(engine::Ref<AdMediator>(this)), "AdMediator.SetSdkUserId"); return;
    case MediatorState::Uninitialized:
        if (!CanInitWithLatestAdUnits()) {
            ULog::Log("OnUserSignedIn: user is signed in, but can't init with latest ad units");
            return;
        }
        ULog::Log("AdMediator: user just signed in and max isn't initialized, beginning init");
        AttemptMaxInitialization();
        return;
    }
}

// --- showing -------------------------------------------------------------------------------------------

bool AdMediator::ShowAd() {
    const auto& log = LogPrefixer::Get("AdMediator:ShowAd");
    // One advert at a time: the flag of the advert on screen is no trace of a run that died.
    if (_adOnScreen) {
        log.Log("an advert is already on screen");
        return false;
    }
    // The preference outlives the process, so 1 with no advert on screen can mean the app ended
    // during one, or that SkipNextAd(true) was called. It is cleared and saved before returning,
    // so it costs one advert and no more.
    if (engine::PlayerPrefs::GetInt(kAdInProgressPref, 0) == 1) {
        engine::PlayerPrefs::SetInt(kAdInProgressPref, 0);
        engine::PlayerPrefs::Save();
        log.Log("Player had a previous ad in progress. Skipping ad...");
        ULog::LogEvent("ad_bypass", "generic_string_param", std::int64_t{1});
        return false;
    }
    if (ReadyRemoteConfig()) {
        if (!_adCycle)
            _adCycle.emplace();
        else
            _adCycle->RegenerateIfRateChanged();
    }
    if (!_adCycle) _adCycle.emplace();
    bool anyShowable = false;
    // The skipping loop below ends only if some entry can be shown, so the whole cycle is searched
    // first. With interstitial NA and rewarded usable, an interstitial head is passed over until a
    // rewarded entry comes up. If nothing is showable, the head stays where it is.
    for (auto type : *_adCycle) anyShowable = anyShowable || CanShowAdOfType(type);
    if (anyShowable && !CanShowAdOfType(_adCycle->Peek())) {
        while (!CanShowAdOfType(_adCycle->Peek())) _adCycle->Next();
        ULog::LogWarning(fmt::format("AdMediator: ShowAd() - skipped to {} in cycle", Ad::ToString(_adCycle->Peek())));
    }
    const AdType head = _adCycle->Peek();
    const bool finishedBefore = _adFinished;
    // Cleared before the show, because ReportAdCompletion ignores a completion while this is still
    // true from an earlier advert.
    _adFinished = false;
    log.LogVerbose(fmt::format("current ad type: [{}]", Ad::ToString(head)));
    const bool shown = ShowInCycle(head);
    // A play that shows nothing leaves the last advert's completion as it was: the level-reward display
    // waits for it.
    if (!shown) _adFinished = finishedBefore;
    return shown;
}

// Tries the head's format, then the other one if the first is not loaded. Eligibility is checked
// before the free play, so a free play is not deducted when no advert could have been shown
// anyway.
bool AdMediator::ShowInCycle(AdType head) {
    const auto& log = LogPrefixer::Get("AdMediator:ShowAd");
    if (!IsAbleToShowAd(head)) {
        // IsAdNa is also true before initialization, so IsReady is required to keep a mere late
        // start from being reported as an NA id.
        if (IsReady() && IsAdNa(head)) ULog::LogEvent("ad_id_is_na", "ad_type", std::string(Ad::ToString(head)));
        return false;
    }
    if (IsNextPlayFree()) {
        log.Log("skipping ad: User was allowed a free play");
        GameConfiguration()->DeductFreePlay();
        return false;
    }
    try {
        IAdController* preferred = head == AdType::Rewarded ? _rewardedAdController.get() : _interstitialAdController.get();
        const AdType otherType = GetOtherAdType(head);
        IAdController* other = Controller(otherType);
        const bool otherShowable = CanShowAdOfType(otherType);
        if (preferred->Show(_customData)) {
            RecordShown(head, preferred);
            return true;
        }
        // Swapping is meant for a format that is not loaded. If the preferred one is ready but
        // still did not show, the play goes without an advert.
        if (preferred->AdReady() || !otherShowable || !other || !other->AdReady()) return false;
        const float wait = preferred->AdWaitTime();
        ULog::LogWarning(fmt::format("{} was not ready but {} is", Ad::ToString(head), Ad::ToString(otherType)));
        // Steps back so that the advance made on completion lands on the format that was missed.
        // With the head at slot 3, Back gives slot 2, and Next after a watched advert returns to
        // slot 3, which is still due. If the other format does not show either, the Next below
        // restores slot 3 at once.
        _adCycle->Back();
        const bool shown = other->Show(_customData);
        if (shown)
            RecordShown(otherType, other);
        else
            _adCycle->Next();
        ULog::LogEvent("ad_not_ready_swap",
                       {{"ad_type", std::string(Ad::ToString(head))}, {"preferred_ad_wait_time", static_cast<double>(wait)}});
        return shown;
    } catch (...) {
        ULog::Log(std::current_exception(), "AdMediator:ShowAd", false, true);
        return false;
    }
}

// Called after a successful Show. It keeps the format really shown, which the completion and
// dismissal reports rely on, and numbers adverts from 1, so the third one recorded gets number 3.
// A missing network name becomes an empty string.
void AdMediator::RecordShown(AdType type, IAdController* controller) {
    _shownAdType = type;
    const auto& info = controller->LastLoadedAdInfo();
    _lastShown = ShownAdvert{type, info && info->NetworkName ? *info->NetworkName : std::string(),
                             _lastShown ? _lastShown->number + 1 : 1};
}

bool AdMediator::IsAbleToShowAd(AdType type) {
    try {
        return DoIsAbleToShowAd(type);
    } catch (...) {
        // Whatever fails here (a live build that cannot be compared) answers "no advert", logged.
        LogPrefixer::Get(fmt::format("AdMediator: IsAbleToShowAd [{}]", Ad::ToString(type))).Log(std::current_exception(), "IsAbleToShowAd");
        return false;
    }
}

// Runs the checks in order and logs the first that fails. Expected causes, such as a test scenario
// or NA ids, are plain log lines, while unaccepted terms or an unexpected state are logged as
// errors. It may throw, and IsAbleToShowAd turns that into false.
bool AdMediator::DoIsAbleToShowAd(AdType type) {
    const auto& log = LogPrefixer::Get(fmt::format("AdMediator: IsAbleToShowAd [{}]", Ad::ToString(type)));
    if (!IsReady()) {
        if (TestScenarios::TestLoops::IsTestScenario)
            log.Log("mediator not ready - test scenario");
        else if (_latestAdUnitIds.IsEmpty() || _latestAdUnitIds.AreAllNA())
            log.Log("mediator not ready - empty or NA ad units");
        else if (!Data::PrivacyManager::AreTermsAgreed())
            log.LogError("mediator not ready - terms weren't agreed to");
        else
            log.LogError("mediator not ready - mediator state " + rt::EnumToString(_adMediatorState));
        return false;
    }
    if (auto* remote = ReadyRemoteConfig()) {
        const std::string live = remote->GetLatestLiveBuild();
        // Refuses adverts when the live build compares as lower than this app's version, and equal
        // versions pass. For example, live 1.4.0 against a running 1.5.0 is refused. Without a
        // ready remote config the check is skipped.
        if (SharedSDK::Scripts::Build::Version::Compare(live, engine::Application::version()) < 0) {
            log.LogError("Failed - Reason: Latest live version");
            return false;
        }
    }
    if (StringExtensions::IsNA(IdOf(_latestAdUnitIds, type))) {
        log.Log("Failed - ad unit id is NA");
        return false;
    }
    if (type == AdType::Banned) {
        log.Log("Failed - will never show");
        return false;
    }
    if (auto* policy = GameConfiguration(); policy && !policy->IsAdAllowedToShow(type)) {
        log.Log(fmt::format("Failed - ad '{}' not allowed", Ad::ToString(type)));
        return false;
    }
    return true;
}

bool AdMediator::IsNextPlayFree() {
    auto* policy = GameConfiguration();
    return policy && policy->NextPlayIsFree();
}

// Banners are left out: this covers only the two formats that ShowInCycle picks its controllers
// from.
bool AdMediator::CanSeeAnyAds() { return CanShowAdOfType(AdType::Interstitial) || CanShowAdOfType(AdType::Rewarded); }

// Showing an advert does not use the value up. ShowInCycle and ShowBanner pass it to every Show
// until another call replaces it.
void AdMediator::SetCustomData(std::string customData) {
    ULog::Log("AdMediator: Custom data for the next ad watch = [" + customData + "]");
    _customData = std::move(customData);
}

// Reuses the in-progress preference, so the next ShowAd takes the same path as after an
// interrupted advert: it clears the flag, logs a bypass event and shows nothing. Passing false
// also wipes the trace of a real interrupted advert.
void AdMediator::SkipNextAd(bool toggle) {
    ULog::Log(std::string("AdMediator: SkipNextAd() [") + TrueFalse(toggle) + "]");
    engine::PlayerPrefs::SetInt(kAdInProgressPref, toggle ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void AdMediator::ShowBanner() {
    // Bound to the game's events: nothing may escape into them.
    try {
        // Banners stand outside the cycle: they neither advance it nor touch the completion flags,
        // and free plays are not consulted.
        if (IsAbleToShowAd(AdType::Banner)) {
            const bool shown = _bannerAdController && _bannerAdController->Show(_customData);
            ULog::Log(shown ? "AdMediator: ShowBanner() - banner ad shown" : "AdMediator: ShowBanner() - banner ad NOT shown");
            return;
        }
        ULog::Log("AdMediator: ShowBanner() - banner ad not shown");
        if (IsAdNa(AdType::Banner)) ULog::LogEvent("ad_id_is_na", "ad_type", std::string(Ad::ToString(AdType::Banner)));
    } catch (...) {
        ULog::Log(std::current_exception(), "AdMediator:ShowBanner", false, true);
    }
}

void AdMediator::DismissBanner() {
    if (IsReady() && _bannerAdController) _bannerAdController->Hide();
}

bool AdMediator::BannerAdActive() const { return _bannerAdController && _bannerAdController->AdVisible(); }

// --- an advert's end -----------------------------------------------------------------------------------

void AdMediator::AdInProgress(int active) {
    engine::PlayerPrefs::SetInt(kAdInProgressPref, active);
    engine::PlayerPrefs::Save();
    _adOnScreen = active == 1;
    if (_appStatusPlugin) _appStatusPlugin->Listen(active == 1);
    if (active == 1) {
        _wasWatchingAd = true;
        // A clear scheduled by the previous advert could otherwise fire during this one and drop
        // the flag too early. After an advert ends, the flag lingers for kWasWatchingAdSeconds.
        CancelInvoke("ClearWasWatchingAd");
    } else {
        Invoke<&AdMediator::ClearWasWatchingAd>(kWasWatchingAdSeconds);
    }
}

void AdMediator::ReportAdCompletion() {
    // A repeated completion callback for the same advert is ignored, so ad_finish is sent once.
    // ShowAd re-arms this by clearing the flag.
    if (_adFinished) return;
    _adFinished = true;
    // The format shown: after a swap the cycle's head is the slot stepped back to, not the advert.
    const bool rewarded = _shownAdType == AdType::Rewarded;
    ULog::Log(rewarded ? "AdMediator: AdFinish() - Report rewarded ad finished"
                       : "AdMediator: AdFinish() - Report interstitial ad finished");
    IAdController* controller = rewarded ? _rewardedAdController.get() : _interstitialAdController.get();
    const auto& info = controller ? controller->LastLoadedAdInfo() : std::optional<platform::ads::AdInfo>();
    ULog::LogEvent("ad_finish", {{"ad_type", rewarded ? "Rewarded" : "Interstitial"},
                                 {"ad_network_name", info && info->NetworkName ? *info->NetworkName : std::string()}});
}

// The in-progress state is cleared before the outcome is decided, so listeners to the watch events
// already find no advert on screen.
void AdMediator::AdDismissed() {
    ULog::Log("AdMediator: AdDismissed()");
    AdInProgress(0);
    engine::PlayerPrefs::Save();
    CheckAdFinish();
}

// Chooses between three outcomes: a reported completion grants the reward, no completion after the
// user went home counts as skipped, and no completion without leaving the app still grants it.
// Only the granting paths advance the cycle, so a skipped advert leaves the head in place for the
// next play.
void AdMediator::CheckAdFinish() {
    ULog::Log("AdMediator: CheckAdFinish()");
    if (_adFinished) {
        ULog::Log("AdMediator: Ad was finish! Granting reward!");
        if (_adCycle) _adCycle->Next();
        ULog::LogEvent("check_ad_watch", {{"watched_ad", 1}, {"ad_check_result", "Successful rewarded ad callback"}});
        AdWatchComplete->Raise();
        return;
    }
    // Without the status plugin there is no evidence that the user stayed in the app, so a missing
    // completion counts as skipped.
    if (!_appStatusPlugin || _appStatusPlugin->CheckIfUserWentHome()) {
        ULog::Log("AdMediator: Ad was skipped. Do not grant reward.");
        ULog::LogEvent("check_ad_watch", {{"watched_ad", 0}, {"ad_check_result", "Ad was skipped"}});
        IAdController* controller =
            _shownAdType == AdType::Rewarded ? _rewardedAdController.get() : _interstitialAdController.get();
        const auto& info = controller ? controller->LastLoadedAdInfo() : std::optional<platform::ads::AdInfo>();
        ULog::LogEvent("ad_skipped", "ad_network_name", info && info->NetworkName ? *info->NetworkName : std::string());
        AdWatchDismissed->Raise();
        return;
    }
    ULog::Log("AdMediator: No rewarded ad finish callback, but user did not go home. Granting reward!");
    if (_adCycle) _adCycle->Next();
    ULog::LogEvent("check_ad_watch", {{"watched_ad", 1}, {"ad_check_result", "No rewarded ad callback, but did not go home"}});
    AdWatchComplete->Raise();
}

void AdMediator::OnAdCallbacksTimedOut() {
    // The play entry has given up on the advert on screen: the next play may show one again.
    ++_adCallbacksTimedOut;
    _adOnScreen = false;
}

} // namespace VantorSDK::Scripts::Integrations::Ad
