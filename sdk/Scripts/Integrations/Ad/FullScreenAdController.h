#pragma once
// What the rewarded and the interstitial controllers share: the SDK's readiness of the format, the load,
// the show after the base check, and the callbacks both formats answer alike (loaded, load failed,
// displayed, clicked). Hidden and display failures, and the reward, are each format's own.
#include "sdk/Scripts/Integrations/Ad/AdController.h"

namespace VantorSDK::Scripts::Integrations::Ad {

class FullScreenAdController : public AdController {
public:
    bool Show(const std::string& customData) override;
    void DoLoadAd(float timeWaited) override;
    bool AdReady() override;
    // Not supported by the full-screen formats: a not-implemented failure.
    bool AdVisible() const override;
    float AdWaitTime() const override;

protected:
    FullScreenAdController(const std::shared_ptr<const AdUnitConfig>& units, AdType type, platform::ads::AdFormat format,
                           InProgress adInProgress, Callback watched, Callback adDismissed, const char* logName,
                           const char* displayedPrefix);
    // Subscribes the shared callbacks; each format adds its own and then starts its first load.
    void SubscribeShared();
    platform::ads::FormatEvents& Events() { return Sdk->Events(_format); }
    bool IsMine(const std::string& adUnitId) const { return adUnitId == AdUnitId(); }
    virtual void OnAdLoaded(const platform::ads::AdInfo& info);
    void OnAdLoadFailed(const platform::ads::ErrorInfo& error);
    // The advert could not be shown: it counts as watched (the play entry's own time-out ends the wait),
    // and the next load starts at once or after a back-off.
    void OnAdDisplayFailed(const platform::ads::ErrorInfo& error, const platform::ads::AdInfo& info, const char* source,
                           bool reloadAtOnce);

    platform::ads::AdFormat _format;
    float _startLoadTime = 0;

private:
    const char* _displayedPrefix;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::FullScreenAdController,
             "VantorSDK.Scripts.Integrations.Ad.FullScreenAdController")
