/*
 * Adds to the shared full-screen cycle what an interstitial does when it closes, fails to display
 * or loads without details. Construction checks the id, subscribes and requests the first load, in
 * that order. From then on the SDK's callbacks drive it, each close leading to the next load.
 */
#include "sdk/Scripts/Integrations/Ad/InterstitialAdController.h"

#include "SharedSDK/Scripts/Extensions/StringExtensions.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Integrations::Ad {

using Logging::ULog;
using platform::ads::AdInfo;
using platform::ads::ErrorInfo;

InterstitialAdController::InterstitialAdController(const std::shared_ptr<const AdUnitConfig>& units,
                                                   InProgress adInProgress, Callback watched, Callback adDismissed)
    : FullScreenAdController(units, AdType::Interstitial, platform::ads::AdFormat::Interstitial, std::move(adInProgress),
                             std::move(watched), std::move(adDismissed), "InterstitialAdController", "AdDisplayed - [") {
    // Checked before anything is subscribed, so a refused id leaves no handler behind.
    if (SharedSDK::Scripts::Extensions::StringExtensions::IsNA(AdUnits.Interstitial))
        throw rt::ArgumentException("interstitial ad unit id is NA, use BannedAdController instead", "adUnits");
    SubscribeShared();
    auto& events = Events();
    Keep(events.OnAdHidden.Subscribe(rt::Delegate<const std::string&, const AdInfo&>([this](const std::string& id, const AdInfo& info) {
        if (!IsMine(id)) return;
        Log.Log("AdHidden");
        SetWatchingAd(false);
        ULog::LogEvent("ad_dismissed", {{"ad_type", ToString(Type)}, {"ad_network_name", info.NetworkName.value_or("")}});
        SetState(ControllerState::Idle);
        Guarded("Interstitial:OnAdHidden", [this] {
            // No reward callback exists here, so the close itself counts as watching. Watched
            // comes before dismissed, and if it throws, dismissed is not reported.
            AdWasWatched();
            AdWasDismissed();
        });
        PrepareNextAd(true);
    })));
    Keep(events.OnAdDisplayFailed.Subscribe(rt::Delegate<const std::string&, const ErrorInfo&, const AdInfo&>(
        [this](const std::string& id, const ErrorInfo& error, const AdInfo& info) {
            if (IsMine(id)) OnAdDisplayFailed(error, info, "InterstitialAdController:OnAdDisplayFailed", false);
        })));
    // Comes last so that the handlers are in place before a load can answer.
    PrepareNextAd(true);
}

void InterstitialAdController::OnAdLoaded(const AdInfo& info) {
    const bool brought = info.NetworkName || info.CreativeIdentifier || info.Waterfall;
    // Read before the base handler runs, as that replaces the stored info unconditionally.
    const auto previous = LastLoadedAdInfo();
    FullScreenAdController::OnAdLoaded(info);
    // Info carrying only a unit id counts as bringing nothing, so the earlier network name stays
    // available for the show event.
    if (!brought && previous) SetLastLoadedAdInfo(*previous);
}

} // namespace VantorSDK::Scripts::Integrations::Ad
