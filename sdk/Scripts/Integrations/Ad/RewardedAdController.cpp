/*
 * Adds the reward, close and display-failure handling of rewarded adverts to the shared
 * full-screen cycle. Watching and dismissal arrive as separate callbacks: the reward reports the
 * first, the close only the second. A close without a reward therefore never counts as watched,
 * while a display failure does, through the shared handler. The constructor subscribes everything
 * before it requests the first load.
 */
#include "sdk/Scripts/Integrations/Ad/RewardedAdController.h"

#include "SharedSDK/Scripts/Extensions/StringExtensions.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Integrations::Ad {

using Logging::ULog;
using platform::ads::AdInfo;
using platform::ads::ErrorInfo;

RewardedAdController::RewardedAdController(const std::shared_ptr<const AdUnitConfig>& units, InProgress adInProgress,
                                           Callback watched, Callback adDismissed)
    : FullScreenAdController(units, AdType::Rewarded, platform::ads::AdFormat::Rewarded, std::move(adInProgress),
                             std::move(watched), std::move(adDismissed), "RewardedAdController", "AdDisplayed - Ad unit id: [") {
    // Thrown before any subscription is made, so the failed object leaves no handler pointing at
    // it.
    if (SharedSDK::Scripts::Extensions::StringExtensions::IsNA(AdUnits.Rewarded))
        throw rt::ArgumentException("rewarded ad unit id is NA, use BannedAdController instead", "adUnits");
    SubscribeShared();
    auto& events = Events();
    Keep(events.OnAdReceivedReward.Subscribe(rt::Delegate<const std::string&, const platform::ads::Reward&, const AdInfo&>(
        [this](const std::string& id, const platform::ads::Reward&, const AdInfo& info) {
            if (!IsMine(id)) return;
            UpdateWaterfall({&LastKnownWaterfall(), &info.Waterfall});
            Log.Log("AdReceivedReward - " + id + ": " + info.NetworkName.value_or("<null>"));
            ULog::LogEvent("ad_received_reward", "ad_network_name", info.NetworkName.value_or(""));
            // Only the watched report is made here. State, watching flag and next load wait for
            // the close, since the advert may still be on screen.
            AdWasWatched();
        })));
    Keep(events.OnAdHidden.Subscribe(rt::Delegate<const std::string&, const AdInfo&>([this](const std::string& id, const AdInfo& info) {
        if (!IsMine(id)) return;
        Log.Log("AdHidden event");
        SetWatchingAd(false);
        // Idle is set before the dismissal is reported, so a listener that looks at the state no
        // longer finds the shown advert's.
        SetState(ControllerState::Idle);
        ULog::LogEvent("ad_dismissed", {{"ad_type", ToString(Type)}, {"ad_network_name", info.NetworkName.value_or("")}});
        Guarded("RewardedAdController:OnAdHidden", [this] { AdWasDismissed(); });
        PrepareNextAd(true);
    })));
    Keep(events.OnAdDisplayFailed.Subscribe(rt::Delegate<const std::string&, const ErrorInfo&, const AdInfo&>(
        [this](const std::string& id, const ErrorInfo& error, const AdInfo& info) {
            // True reloads at once, where the interstitial passes false and backs off.
            if (IsMine(id)) OnAdDisplayFailed(error, info, "RewardedAdController:OnAdDisplayFailed", true);
        })));
    PrepareNextAd(true);
}

} // namespace VantorSDK::Scripts::Integrations::Ad
