#pragma once
// The interstitial format's controller: its close counts the advert as watched and then dismissed; a
// display failure backs off before the next load.
#include "sdk/Scripts/Integrations/Ad/FullScreenAdController.h"

namespace VantorSDK::Scripts::Integrations::Ad {

class InterstitialAdController : public FullScreenAdController {
public:
    // An "NA" interstitial id is an argument failure: that format takes a BannedAdController.
    InterstitialAdController(const std::shared_ptr<const AdUnitConfig>& units, InProgress adInProgress, Callback watched,
                             Callback adDismissed);
    std::string AdUnitId() const override { return AdUnits.Interstitial.value_or(""); }

protected:
    // A load that brings no advert info keeps the last one.
    void OnAdLoaded(const platform::ads::AdInfo& info) override;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::InterstitialAdController,
             "VantorSDK.Scripts.Integrations.Ad.InterstitialAdController")
