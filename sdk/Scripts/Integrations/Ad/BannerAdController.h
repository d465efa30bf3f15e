#pragma once
// The banner's controller: the SDK keeps a created banner loaded and refreshed, so a load is a banner
// created at the bottom centre (transparent white behind it); it is ready once a load was reported.
// Showing puts it on screen; hiding takes it down, destroys it and creates the next at once. A load that
// fails while the banner is shown changes nothing; otherwise it backs off like any load.
#include "sdk/Scripts/Integrations/Ad/AdController.h"

namespace VantorSDK::Scripts::Integrations::Ad {

class BannerAdController : public AdController {
public:
    // An "NA" banner id is an argument failure: the banner then takes a BannedAdController.
    explicit BannerAdController(const std::shared_ptr<const AdUnitConfig>& units);

    bool Show(const std::string& customData) override;
    void Hide() override;
    void DoLoadAd(float timeWaited) override;
    bool AdReady() override { return FirstLoadRequestedFlag && State() == ControllerState::Ready; }
    bool AdVisible() const override { return _bannerActive; }
    std::string AdUnitId() const override { return AdUnits.Banner.value_or(""); }
    float AdWaitTime() const override { return State() == ControllerState::LoadingAd ? Now() - _startLoadTime : 0; }

private:
    void DismissBannerAd();

    bool _bannerActive = false;
    float _startLoadTime = 0;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::BannerAdController,
             "VantorSDK.Scripts.Integrations.Ad.BannerAdController")
