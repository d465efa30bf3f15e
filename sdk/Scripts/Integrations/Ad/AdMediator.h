#pragma once
// The one service through which the system shows adverts. Before each play the play entry calls ShowAd:
// the mediator picks rewarded or interstitial from the ad cycle, asks the game's advert policy whether
// the advert may run or the play is free, shows it through that format's controller and, when it
// closes, decides whether it counts as watched (unless the player left the app) and raises
// AdWatchComplete or AdWatchDismissed. It keeps the advert unit ids current (stored, fetched from
// "getGameAdUnitIdList", and with every reward configuration), initialises the advert SDK once the
// player has agreed to the terms, and shows and dismisses the banner as the game's policy binds it to
// the game's events.
//
// State: Uninitialized → Initializing (an attempt) → Initialized (the SDK succeeded) or back. Each
// attempt hears the SDK's initialisation through a subscription of its own, which goes when it fires or
// when the attempt fails, so the controllers are built once per run. Main thread only.
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/Enum.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/AdCycle.h"
#include "sdk/Scripts/Data/Model/AdType.h"
#include "sdk/Scripts/Data/Model/IAdController.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/Singleton.h"
#include "sdk/Scripts/Integrations/Ad/AdUnitConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Android {
class AppStatusPlugin;
}
namespace VantorSDK::Scripts::Data::Model {
class UserRewardConfig;
}
namespace VantorSDK::Scripts::Logging {
class AdMetricMonitor;
}

namespace VantorSDK::Scripts::Integrations::Ad {

class AdMediator : public General::Singleton<AdMediator> {
public:
    enum class MediatorState : std::int32_t { Uninitialized = 0, Initializing = 1, Initialized = 2 };

    // A game's advert policy.
    class IGameConfiguration {
    public:
        virtual ~IGameConfiguration() = default;
        virtual void OnAdMediatorCreated(AdMediator* mediator) = 0;
        virtual bool NextPlayIsFree() = 0;
        virtual void DeductFreePlay() = 0;
        virtual bool IsAdAllowedToShow(AdType type) = 0;
        virtual bool AllowInitialization() const = 0;
        virtual void BlockAdType(AdType type, bool isBlocked) = 0;
    };

    // The usual policy: a service singleton of the deriving class T with no blocked formats, no free
    // plays and initialisation allowed; T supplies OnAdMediatorCreated.
    template <class T>
    class DefaultConfiguration : public General::Singleton<T>, public IGameConfiguration {
    public:
        bool NextPlayIsFree() override { return false; }
        void DeductFreePlay() override {}
        bool IsAdAllowedToShow(AdType type) override { return _forbiddenAdTypes.count(type) == 0; }
        bool AllowInitialization() const override { return true; }
        // Blocking the banner also takes a visible banner down at once.
        void BlockAdType(AdType type, bool isBlocked) final {
            if (!isBlocked) {
                _forbiddenAdTypes.erase(type);
                return;
            }
            _forbiddenAdTypes.insert(type);
            if (type == AdType::Banner && AdMediator::IsCreated() && AdMediator::Instance()->BannerAdActive())
                AdMediator::Instance()->DismissBanner();
        }

    protected:
        std::set<AdType> _forbiddenAdTypes;
    };

    static constexpr const char* kGET_AD_UNIT_ID_LIST_FUNCTION_NAME = "getGameAdUnitIdList";
    // 1 while a full-screen advert is on screen: it survives the app dying during an advert.
    static constexpr const char* kAdInProgressPref = "adInProgress";
    static constexpr float kWasWatchingAdSeconds = 5.0f;

    // Raised on the main thread when an advert ends: watched (the play is granted) or left unfinished.
    // Each run's events start with one empty handler.
    static inline engine::RunStatic<rt::Event<>> AdWatchComplete{engine::kPrepared,
                                                                 &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> AdWatchDismissed{engine::kPrepared,
                                                                  &General::WithEmptyHandler};

    // The mediator exists and the SDK is initialised (never creates it).
    static bool IsReady();

    // Whether the current advert reported completion; true before any advert.
    bool AdFinished() const { return _adFinished; }
    void SetAdFinished(bool value) { _adFinished = value; }
    // Set when an advert starts, cleared 5 seconds of game time after it ends.
    bool WasWatchingAd() const { return _wasWatchingAd; }
    void SetWasWatchingAd(bool value) { _wasWatchingAd = value; }
    void ClearWasWatchingAd() { _wasWatchingAd = false; }
    // Seconds until the server allows the next advert, as the reward configuration says.
    float NextAdTimer() const { return _nextAdTimer; }
    void SetNextAdTimer(float seconds) { _nextAdTimer = seconds; }

    // Shows the advert for the coming play; true when a show was started (then one of the two events
    // follows).
    bool ShowAd();
    bool IsAbleToShowAd(AdType type);
    // The policy's free play; false without a policy.
    bool IsNextPlayFree();
    void ShowBanner();
    void DismissBanner();
    bool BannerAdActive() const;
    bool CanSeeAnyAds();
    void SetCustomData(std::string customData);
    // The next ShowAd is bypassed (true) or not.
    void SkipNextAd(bool toggle);

    // The ids from the server; null is ignored, an empty set refused.
    void OnAdUnitsReceived(std::shared_ptr<const AdUnitConfig> updated);
    // Starts the SDK's initialisation when nothing stands against it (terms, ids, policy, a test run).
    void AttemptMaxInitialization();
    void OnUserSignedIn();

    // The controllers' callbacks.
    void AdInProgress(int active);
    void ReportAdCompletion();
    void AdDismissed();
    void CheckAdFinish();

    // The policy told at start-up; null before, and once its object is gone.
    IGameConfiguration* GameConfiguration() const { return _mediatorConfigObject ? _mediatorConfig : nullptr; }
    MediatorState State() const { return _adMediatorState; }
    const AdUnitConfig& LatestAdUnitIds() const { return _latestAdUnitIds; }
    const AdUnitConfig& InitializedAdUnitIds() const { return _initializedAdUnitIds; }
    // The ad cycle once start-up made it.
    const Data::Model::AdCycle* Cycle() const { return _adCycle ? &*_adCycle : nullptr; }
    // The controller of a format (Rewarded, Interstitial, Banner) once the SDK is initialised.
    IAdController* Controller(AdType type) const;
    // The monitor of the three controllers' journals, made once the SDK is initialised.
    Logging::AdMetricMonitor* MetricMonitor() const { return _adMetricMonitor.get(); }

    // The last advert a show started: its format, its network (empty when the SDK named none) and its
    // number in the run.
    struct ShownAdvert {
        AdType type;
        std::string network;
        int number;
    };
    const std::optional<ShownAdvert>& LastShownAdvert() const { return _lastShown; }

    // --- for tests ------------------------------------------------------------------------------------
    // How often the play entry told that no advert callback came in time.
    int AdCallbacksTimedOutForTesting() const { return _adCallbacksTimedOut; }

    AdMediator();
    ~AdMediator() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static rt::BoundTask<void> StartUp(engine::Ref<AdMediator> self);
    static rt::BoundTask<void> FetchAdUnits(engine::Ref<AdMediator> self);
    static rt::BoundTask<void> FetchNextAdTime(engine::Ref<AdMediator> self);
    static rt::BoundTask<void> SetSdkUserId(engine::Ref<AdMediator> self);

    void InitializeAdUnitIds();
    void InitializeMax();
    void OnMaxSDKInitialized(bool success, const AdUnitConfig& units);
    void BuildControllers(const AdUnitConfig& units);
    void HideAdsIfNa();
    void ReportAdUnitsChange(const AdUnitConfig& old, const AdUnitConfig& updated);
    bool CanInitWithLatestAdUnits() const;
    bool IsAdNa(AdType type) const;
    bool CanShowAdOfType(AdType type);
    static AdType GetOtherAdType(AdType type) { return type == AdType::Rewarded ? AdType::Interstitial : AdType::Rewarded; }
    bool ShowInCycle(AdType head);
    void OnRewardConfigUpdated(std::shared_ptr<const Data::Model::UserRewardConfig> config);
    void OnAdCallbacksTimedOut();
    bool DoIsAbleToShowAd(AdType type);

    AdUnitConfig _latestAdUnitIds = AdUnitConfig::Empty();
    AdUnitConfig _initializedAdUnitIds = AdUnitConfig::Empty();
    std::optional<Data::Model::AdCycle> _adCycle;
    bool _adFinished = true;
    bool _wasWatchingAd = false;
    engine::Ref<Android::AppStatusPlugin> _appStatusPlugin;
    MediatorState _adMediatorState = MediatorState::Uninitialized;
    std::unique_ptr<IAdController> _rewardedAdController;
    std::unique_ptr<IAdController> _interstitialAdController;
    std::unique_ptr<IAdController> _bannerAdController;
    std::unique_ptr<Logging::AdMetricMonitor> _adMetricMonitor;
    // The monitor's hearing of the three journals: goes before the monitor and the controllers.
    std::vector<rt::Subscription> _metricSubscriptions;
    IGameConfiguration* _mediatorConfig = nullptr;
    engine::Ref<engine::Component> _mediatorConfigObject;
    std::string _customData;
    float _nextAdTimer = 0;
    // The format the advert on screen is of: the cycle's head, or the other one a swap showed.
    AdType _shownAdType = AdType::Rewarded;
    // The running attempt's hearing of the SDK's initialisation.
    rt::Subscription _initialization;
    rt::Subscription _onUserSignin;
    rt::Subscription _onRewardConfigUpdated;
    bool _subscribedToTerms = false;
    bool _adOnScreen = false; // from a controller's AdInProgress(1) to its AdInProgress(0)
    std::optional<ShownAdvert> _lastShown;
    void RecordShown(AdType type, IAdController* controller);
    int _adCallbacksTimedOut = 0;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_ENUM_NAMES(VantorSDK::Scripts::Integrations::Ad::AdMediator::MediatorState,
              {VantorSDK::Scripts::Integrations::Ad::AdMediator::MediatorState::Uninitialized, "Uninitialized"},
              {VantorSDK::Scripts::Integrations::Ad::AdMediator::MediatorState::Initializing, "Initializing"},
              {VantorSDK::Scripts::Integrations::Ad::AdMediator::MediatorState::Initialized, "Initialized"})
RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::AdMediator, "VantorSDK.Scripts.Integrations.Ad.AdMediator")
RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::AdMediator::IGameConfiguration,
             "VantorSDK.Scripts.Integrations.Ad.AdMediator.IGameConfiguration")
