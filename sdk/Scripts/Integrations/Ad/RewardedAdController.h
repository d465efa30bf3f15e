#pragma once
// The rewarded format's controller: a reward callback counts the advert as watched; its close reports
// the dismissal and loads the next at once.
#include "sdk/Scripts/Integrations/Ad/FullScreenAdController.h"

namespace VantorSDK::Scripts::Integrations::Ad {

class RewardedAdController : public FullScreenAdController {
public:
    // An "NA" rewarded id is an argument failure: that format takes a BannedAdController.
    RewardedAdController(const std::shared_ptr<const AdUnitConfig>& units, InProgress adInProgress, Callback watched,
                         Callback adDismissed);
    std::string AdUnitId() const override { return AdUnits.Rewarded.value_or(""); }
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::RewardedAdController,
             "VantorSDK.Scripts.Integrations.Ad.RewardedAdController")
