#pragma once
// The advert service, as far as the game and the play entry use it so far. Adverts come from the
// installed mediation SDK (platform::ads::AdMediationSdk): the local one of this build shows none, so
// ShowAd answers false; a test installs the scripted one and says how its adverts end.
//
// Start-up: once the backend connection and remote configuration are ready, the mediator resolves the
// game's advert policy (the registered IGameConfiguration service) and calls its OnAdMediatorCreated
// once; from then on it counts as ready. The banner is a recorded state: shown only when the policy
// allows the format and the reward configuration carries a banner unit id.
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/Singleton.h"
#include "sdk/Scripts/Integrations/Ad/AdType.h"

#include <set>

namespace VantorSDK::Scripts::Integrations::Ad {

class AdMediator : public General::Singleton<AdMediator> {
public:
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

    // Raised on the main thread when an advert ends: watched (the play is granted) or left unfinished.
    // Each run's events start with one empty handler.
    static inline engine::RunStatic<rt::Event<>> AdWatchComplete{engine::kPrepared,
                                                                 &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> AdWatchDismissed{engine::kPrepared,
                                                                  &General::WithEmptyHandler};

    // Start-up has finished: the policy was told.
    static bool IsReady() { return IsCreated() && Instance()->_ready; }

    // True before any advert; false from the moment one is shown until its completion is reported.
    bool AdFinished() const { return _adFinished; }
    void SetAdFinished(bool value) { _adFinished = value; }
    // Set when an advert starts, cleared 5 seconds of game time after it ends.
    bool WasWatchingAd() const { return _wasWatchingAd; }
    void SetWasWatchingAd(bool value) { _wasWatchingAd = value; }
    void ClearWasWatchingAd() { _wasWatchingAd = false; }

    // The policy's free play; false without a policy.
    bool IsNextPlayFree();
    // Shows one advert for a play; whether one was shown (then AdWatchComplete or AdWatchDismissed follows).
    bool ShowAd();
    void ShowBanner();
    void DismissBanner();
    bool BannerAdActive() const { return _bannerVisible; }
    // The policy told at start-up; null before, and once its object is gone.
    IGameConfiguration* GameConfiguration() const { return _mediatorConfigObject ? _mediatorConfig : nullptr; }

    // --- for tests ------------------------------------------------------------------------------------
    bool IsAdOnScreenForTesting() const { return _adOnScreen; }
    int ShowAdCallsForTesting() const { return _showAdCalls; }
    // How often the play entry told that no advert callback came in time.
    int AdCallbacksTimedOutForTesting() const { return _adCallbacksTimedOut; }

    void Start() override;
    void OnDestroy() override;

private:
    static rt::BoundTask<void> StartUp(engine::Ref<AdMediator> self);
    void OnAdCallbacksTimedOut();
    // The SDK's advert has ended: watched (AdWatchComplete) or dismissed (AdWatchDismissed).
    void OnAdEnded(bool watched);

    bool _ready = false;
    bool _adFinished = true;
    bool _wasWatchingAd = false;
    bool _bannerVisible = false;
    bool _adOnScreen = false;
    int _showAdCalls = 0;
    int _adCallbacksTimedOut = 0;
    IGameConfiguration* _mediatorConfig = nullptr;
    engine::Ref<engine::Component> _mediatorConfigObject;
    rt::Task<void> _startUp;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::AdMediator, "VantorSDK.Scripts.Integrations.Ad.AdMediator")
RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::AdMediator::IGameConfiguration,
             "VantorSDK.Scripts.Integrations.Ad.AdMediator.IGameConfiguration")
