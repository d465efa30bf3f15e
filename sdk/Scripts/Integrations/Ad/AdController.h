#pragma once
// The base of the ad controllers: the controller's own copy of the ids, the mediator's three callbacks
// (advert in progress, watched, dismissed), its metrics journal, its state, the watch stopwatch, and the
// load with exponential back-off: a failed load waits 2, 4, 8, 16, 32, then 64 s before the next (on the
// runtime's clock, the engine's unscaled time), a successful one loads again at once.
//
// "now" is the real time since start-up. Main thread only; the SDK's callbacks arrive there. A
// controller lives as long as its owner keeps it; what it scheduled does nothing once it is gone.
#include "engine/Time.h"
#include "platform/ads/IAdMediation.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/AdMetrics.h"
#include "sdk/Scripts/Data/Model/AdType.h"
#include "sdk/Scripts/Data/Model/IAdController.h"
#include "sdk/Scripts/Integrations/Ad/AdUnitConfig.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Logging {
class LogPrefixer;
}

namespace VantorSDK::Scripts::Integrations::Ad {

class AdController : public IAdController {
public:
    static constexpr float kBACKOFF_BASE = 2.0f;
    static constexpr int kMAX_BACKOFF_EXPONENT = 6;

    using InProgress = std::function<void(int)>;
    using Callback = std::function<void()>;

    ~AdController() override;

    // The base check of a show (see the controllers); true when the show may go on.
    bool Show(const std::string& customData) override;
    void Hide() override {}
    void CancelWatchTimer() override { _watching = false; }
    virtual void PrepareNextAd(bool lastLoadSuccessful);
    virtual void DoLoadAd(float timeWaited) = 0;

    const std::optional<platform::ads::AdInfo>& LastLoadedAdInfo() const override { return _lastLoadedAdInfo; }
    const std::optional<platform::ads::WaterfallInfo>& LastKnownWaterfall() const override { return _lastKnownWaterfall; }
    ControllerState State() const override { return _controllerState; }
    Data::Model::IAdMetrics& Metrics() override { return *Journal; }
    Data::Model::AdMetrics& MetricsJournal() { return *Journal; }
    bool IsWatchingAd() const { return _watching; }
    // Failed loads in a row that started a back-off.
    int BackoffAttempts() const { return _numAttempts; }

protected:
    // Null callbacks or ids are argument-null failures, empty ids an argument failure ("adUnits").
    AdController(const std::shared_ptr<const AdUnitConfig>& units, AdType type, InProgress adInProgress, Callback watched,
                 Callback adDismissed, const char* logName);

    static float Now() { return engine::Time::realtimeSinceStartup(); }
    void SetState(ControllerState state);
    void SetWatchingAd(bool watching);
    // The newest of the candidates (the first present, from the last, with a name or a latency).
    void UpdateWaterfall(std::initializer_list<const std::optional<platform::ads::WaterfallInfo>*> oldestFirst);
    static const char* NetworkOrEmpty(const std::optional<platform::ads::AdInfo>& info);
    static std::string DisplayLine(const std::optional<platform::ads::AdInfo>& info);
    // Runs the mediator's callbacks; a failure is logged under the source, and what follows still runs.
    void Guarded(const char* source, const std::function<void()>& callbacks);
    void SetLastLoadedAdInfo(const platform::ads::AdInfo& info) { _lastLoadedAdInfo = info; }
    // Keeps a subscription to one of the SDK's callbacks for the controller's life.
    void Keep(rt::Subscription subscription) { _subscriptions.push_back(std::move(subscription)); }

    AdUnitConfig AdUnits;
    InProgress AdInProgress;
    Callback AdWasWatched;
    Callback AdWasDismissed;
    const Logging::LogPrefixer& Log;
    AdType Type;
    std::unique_ptr<Data::Model::AdMetrics> Journal;
    bool FirstLoadRequestedFlag = false;
    // The SDK the controller was built over: its loads, shows and callbacks.
    std::shared_ptr<platform::ads::IAdMediation> Sdk;

private:
    void LoadWithDelay(bool lastLoadSuccessful);

    ControllerState _controllerState = ControllerState::Idle;
    bool _watching = false;
    float _watchStart = 0;
    float _backoffStartTime = 0;
    int _numAttempts = 0;
    std::optional<platform::ads::AdInfo> _lastLoadedAdInfo;
    std::optional<platform::ads::WaterfallInfo> _lastKnownWaterfall;
    std::vector<rt::Subscription> _subscriptions;
    std::shared_ptr<int> _life = std::make_shared<int>(0); // read by a back-off still waiting when this goes
};

// Stands in for a format whose id is "NA": always ready, never loads, never shows.
class BannedAdController : public AdController {
public:
    BannedAdController(const std::shared_ptr<const AdUnitConfig>& units, AdType type);

    bool Show(const std::string& customData) override;
    void PrepareNextAd(bool) override {}
    void DoLoadAd(float) override {}
    bool AdReady() override { return true; }
    bool AdVisible() const override { return false; }
    std::string AdUnitId() const override { return "NA"; }
    float AdWaitTime() const override { return 0; }
    AdType ReplacedType() const { return _adType; }

private:
    AdType _adType;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::AdController, "VantorSDK.Scripts.Integrations.Ad.AdController")
RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::BannedAdController,
             "VantorSDK.Scripts.Integrations.Ad.BannedAdController")
