/*
 * Runs the banner format on top of AdController. The constructor subscribes to the SDK's banner
 * events and requests the first ad; DoLoadAd creates the banner, and a load event moves the state
 * to Ready, after which Show can display it. _bannerActive records whether a banner is on screen:
 * it decides whether a failed load leads to a new attempt and whether Hide has anything to do.
 */
#include "sdk/Scripts/Integrations/Ad/BannerAdController.h"

#include "SharedSDK/Scripts/Extensions/StringExtensions.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Integrations::Ad {

using Logging::ULog;
using platform::ads::AdFormat;
using platform::ads::AdInfo;
using platform::ads::ErrorInfo;

namespace {
void NoProgress(int) {}
void Nothing() {}
std::string NetworkOrNone(const std::optional<AdInfo>& info) {
    return info && info->NetworkName ? *info->NetworkName : std::string("<none>");
}
} // namespace

BannerAdController::BannerAdController(const std::shared_ptr<const AdUnitConfig>& units)
    : AdController(units, AdType::Banner, &NoProgress, &Nothing, &Nothing, "BannerAdController") {
    // Thrown before the subscriptions below, so no handler of a refused controller is registered
    // here.
    if (SharedSDK::Scripts::Extensions::StringExtensions::IsNA(AdUnits.Banner))
        throw rt::ArgumentException("banner ad unit id is NA, use BannedAdController instead", "adUnits");
    auto& events = Sdk->Events(AdFormat::Banner);
    using InfoHandler = rt::Delegate<const std::string&, const AdInfo&>;
    // The events carry an ad unit id, and those for other ids are dropped. The handlers capture
    // this, so they must not outlive the controller; each subscription is handed to Keep.
    auto mine = [this](const std::string& id) { return id == AdUnitId(); };
    Keep(events.OnAdClicked.Subscribe(InfoHandler([this, mine](const std::string& id, const AdInfo& info) {
        if (!mine(id)) return;
        Log.Log("AdClicked event");
        ULog::LogEvent("ad_click_evt", {{"ad_type", ToString(Type)}, {"ad_network_name", info.NetworkName.value_or("")}});
    })));
    for (const bool expanded : {true, false}) {
        auto& event = expanded ? events.OnAdExpanded : events.OnAdCollapsed;
        Keep(event.Subscribe(InfoHandler([this, mine, expanded](const std::string& id, const AdInfo& info) {
            if (!mine(id)) return;
            Log.Log(expanded ? "AdExpanded event" : "AdCollapsed event");
            ULog::LogEvent(expanded ? "ad_banner_expanded" : "ad_banner_collapsed", "ad_network_name",
                           info.NetworkName.value_or(""));
        })));
    }
    Keep(events.OnAdLoaded.Subscribe(InfoHandler([this, mine](const std::string& id, const AdInfo& info) {
        if (!mine(id)) return;
        SetLastLoadedAdInfo(info);
        UpdateWaterfall({&LastKnownWaterfall(), &info.Waterfall});
        SetState(ControllerState::Ready);
        Journal->LogLoadSuccess(&info, Now() - _startLoadTime);
        // Restarted after the journal entry, because the SDK can refresh a banner without
        // DoLoadAd. Started at 10 and loaded at 12, the entry says 2; a refresh at 42 then says
        // 30.
        _startLoadTime = Now();
    })));
    Keep(events.OnAdLoadFailed.Subscribe(rt::Delegate<const std::string&, const ErrorInfo&>(
        [this, mine](const std::string& id, const ErrorInfo& error) {
            if (!mine(id)) return;
            UpdateWaterfall({&LastKnownWaterfall(), &error.Waterfall});
            Journal->LogLoadFailure(&error, Now() - _startLoadTime);
            // A banner on screen stays as it is: the SDK refreshes it.
            if (_bannerActive) return;
            SetState(ControllerState::Idle);
            PrepareNextAd(false);
        })));
    // Comes last, so that the handlers are in place before the first load can report.
    // PrepareNextAd gets true here and after Hide, but false after a failed load or a Show with
    // nothing ready.
    PrepareNextAd(true);
}

void BannerAdController::DoLoadAd(float timeWaited) {
    // Moves the start back by the time already waited, so the journal counts it: with 5 waited at
    // time 50, a load finishing at 52 is logged as 7.
    _startLoadTime = Now() - timeWaited;
    Sdk->CreateBanner(AdUnitId(), platform::ads::BannerPosition::BottomCenter);
    Sdk->SetBannerBackgroundColor(AdUnitId(), platform::ads::Color{1, 1, 1, 0});
    SetState(ControllerState::LoadingAd);
    FirstLoadRequestedFlag = true;
    ULog::LogEvent("ad_load", "ad_type", std::string(ToString(Type)));
}

bool BannerAdController::Show(const std::string&) {
    // With no ad ready, a new one is requested and false returned; the show is not remembered, so
    // the caller has to ask again.
    if (!AdReady()) {
        SetState(ControllerState::Idle);
        PrepareNextAd(false);
        return false;
    }
    ULog::LogEvent("ad_show", "ad_network_name", NetworkOrNone(LastLoadedAdInfo()));
    Log.LogVerbose(DisplayLine(LastLoadedAdInfo()));
    // Set before the SDK call, so that a load failure reported during it already counts as one
    // with the banner on screen.
    _bannerActive = true;
    Sdk->ShowBanner(AdUnitId());
    SetWatchingAd(true);
    return true;
}

void BannerAdController::Hide() {
    if (!_bannerActive) return;
    DismissBannerAd();
    PrepareNextAd(true);
}

// Unlike Hide, this requests no new ad and does not check _bannerActive. The SDK's banner is
// destroyed as well as hidden, since DoLoadAd creates a new one under the same id.
void BannerAdController::DismissBannerAd() {
    _bannerActive = false;
    SetWatchingAd(false);
    SetState(ControllerState::Idle);
    Log.LogVerbose("DismissBannerAd() - id: [" + AdUnitId() + "]");
    ULog::LogEvent("ad_dismissed", "ad_network_name", NetworkOrNone(LastLoadedAdInfo()));
    Sdk->HideBanner(AdUnitId());
    Sdk->DestroyBanner(AdUnitId());
}

} // namespace VantorSDK::Scripts::Integrations::Ad
