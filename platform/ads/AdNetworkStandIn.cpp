/*
 * Keeps an advert SDK's state in memory and turns requests into callbacks. A request is recorded,
 * then handed to a Begin hook; the implementation answers later through FinishInitialization,
 * Fill, NoFill or Step, which raise the events. A full-screen advert passes through _ready: Fill
 * puts it there and ShowAd takes it out, while _lastFill keeps its details for the events of the
 * show. Banners live in _banners, so one must be created before a colour or visibility setting
 * takes hold.
 */
#include "platform/ads/AdNetworkStandIn.h"

#include "runtime/Threading.h"

namespace platform::ads {

const char* ToString(AdFormat format) {
    switch (format) {
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Banner: return "Banner";
    }
    return "Banner";
}

std::string AdLoadStateName(int state) {
    switch (state) {
    case 0: return "NotAttempted";
    case 1: return "Loaded";
    case 2: return "FailedToLoad";
    }
    return std::to_string(state);
}

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
// A comma is added once the result holds text: {"a","b"} gives "a,b", but a leading empty text
// leaves no trace, so {"","a"} gives "a".
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const auto& text : texts) joined += (joined.empty() ? "" : ",") + text;
    return joined;
}
std::string Named(const char* name, AdFormat format, const std::string& adUnitId) {
    return std::string(name) + "(" + ToString(format) + "," + adUnitId + ")";
}
} // namespace

AdNetworkStandIn::AdNetworkStandIn() = default;

void AdNetworkStandIn::SetSdkKey(const std::string& key) {
    _sdkKey = key;
    Record("SetSdkKey(…)");
}

void AdNetworkStandIn::SetIsAgeRestrictedUser(bool restricted) {
    _ageRestricted = restricted;
    Record(std::string("SetIsAgeRestrictedUser(") + TrueFalse(restricted) + ")");
}

void AdNetworkStandIn::SetVerboseLogging(bool verbose) {
    _verbose = verbose;
    Record(std::string("SetVerboseLogging(") + TrueFalse(verbose) + ")");
}

void AdNetworkStandIn::InitializeSdk(const std::vector<std::string>& adUnitIds) {
    Record("InitializeSdk(" + Joined(adUnitIds) + ")");
    // The ids are stored after the hook returns, so InitializedWith() is left unchanged if the
    // hook throws.
    BeginInitialization();
    _initializedWith = adUnitIds;
}

void AdNetworkStandIn::SetUserId(const std::string& userId) {
    _userId = userId;
    Record("SetUserId(" + userId + ")");
}

void AdNetworkStandIn::LoadAd(AdFormat format, const std::string& adUnitId) {
    Record(Named("LoadAd", format, adUnitId));
    BeginLoad(format, adUnitId);
}

bool AdNetworkStandIn::IsAdReady(AdFormat format, const std::string& adUnitId) {
    return _ready.count({format, adUnitId}) != 0;
}

void AdNetworkStandIn::ShowAd(AdFormat format, const std::string& adUnitId, const std::optional<std::string>& placement,
                              const std::optional<std::string>& customData) {
    std::string call = "ShowAd(" + std::string(ToString(format)) + "," + adUnitId;
    if (placement) call += ",placement=" + *placement;
    if (customData) call += ",customData=" + *customData;
    Record(call + ")");
    // erase returns how many entries it removed, so this one call both tests readiness and uses
    // the advert up. IsAdReady is false from here on, and showing the same unit again needs
    // another Fill.
    if (!_ready.erase({format, adUnitId})) {
        // Shown without an advert: the SDK answers with a display failure.
        Later(0, [this, format, adUnitId] { Step(format, adUnitId, ShowStep::DisplayFailed); });
        return;
    }
    BeginShow(format, adUnitId);
}

void AdNetworkStandIn::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Record("CreateBanner(" + adUnitId + (position == BannerPosition::BottomCenter ? ",BottomCenter)" : ",TopCenter)"));
    // A second banner replaces the first.
    _banners.clear();
    _banners[adUnitId].position = position;
    // The entry has to exist before the hook runs, because the implementation can check HasBanner
    // before it answers.
    BeginBanner(adUnitId);
}

void AdNetworkStandIn::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    Record("SetBannerBackgroundColor(" + adUnitId + ")");
    if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.background = color;
}

void AdNetworkStandIn::ShowBanner(const std::string& adUnitId) {
    Record("ShowBanner(" + adUnitId + ")");
    if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.shown = true;
}

void AdNetworkStandIn::HideBanner(const std::string& adUnitId) {
    Record("HideBanner(" + adUnitId + ")");
    // Hiding keeps the entry with its colour and position, so HasBanner stays true until the
    // banner is destroyed or replaced.
    if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.shown = false;
}

void AdNetworkStandIn::DestroyBanner(const std::string& adUnitId) {
    Record("DestroyBanner(" + adUnitId + ")");
    _banners.erase(adUnitId);
}

void AdNetworkStandIn::SetDataProcessingOptions(const std::vector<std::string>& options, std::optional<int> country,
                                                std::optional<int> state) {
    std::string call = "SetDataProcessingOptions(" + Joined(options);
    if (country) call += "," + std::to_string(*country);
    if (state) call += "," + std::to_string(*state);
    Record(call + ")");
    // A failing call is still on record, and the throw comes before the assignment, so earlier
    // settings stay as they were.
    if (auto failure = DataProcessingFailure()) throw AdMediationException(*failure);
    _dataProcessing = DataProcessing{options, country, state};
}

std::optional<AdNetworkStandIn::BannerState> AdNetworkStandIn::Banner(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return std::nullopt;
    return it->second;
}

void AdNetworkStandIn::Later(double delayMs, std::function<void()> action) {
    // The queued action holds a weak reference to _life, which goes with this object; if lock()
    // finds nothing, the action is dropped. Without this, a late timer would run a lambda whose
    // captured this points at a destroyed object. Schedule's result is discarded, so a queued
    // action must check for itself whether its work is still wanted.
    std::weak_ptr<int> alive = _life;
    auto guarded = [alive, action = std::move(action)] {
        if (alive.lock()) action();
    };
    if (delayMs <= 0)
        rt::OnNextFrame(std::move(guarded));
    else
        (void)rt::Timers().Schedule(delayMs, std::move(guarded));
}

void AdNetworkStandIn::FinishInitialization(bool success) { _onInitialized.Raise(SdkConfiguration{success}); }

void AdNetworkStandIn::Fill(AdFormat format, const std::string& adUnitId, AdInfo info) {
    info.AdUnitIdentifier = adUnitId;
    // Readiness is set before the event is raised, so an OnAdLoaded handler can call ShowAd at
    // once. Banners stay out of the set, so IsAdReady is false for them even when loaded.
    if (format != AdFormat::Banner) _ready.insert({format, adUnitId});
    _lastFill[{format, adUnitId}] = info;
    Events(format).OnAdLoaded.Raise(adUnitId, info);
}

void AdNetworkStandIn::NoFill(AdFormat format, const std::string& adUnitId, ErrorInfo error) {
    // A failed load also withdraws an advert that an earlier load of the same unit had left ready.
    _ready.erase({format, adUnitId});
    Events(format).OnAdLoadFailed.Raise(adUnitId, error);
}

AdInfo AdNetworkStandIn::ShownInfo(AdFormat format, const std::string& adUnitId) const {
    auto it = _lastFill.find({format, adUnitId});
    // A unit without a fill, such as one shown before any load, gets details that hold just its
    // id.
    if (it != _lastFill.end()) return it->second;
    AdInfo info;
    info.AdUnitIdentifier = adUnitId;
    return info;
}

void AdNetworkStandIn::Step(AdFormat format, const std::string& adUnitId, ShowStep step) {
    const AdInfo info = ShownInfo(format, adUnitId);
    auto& events = Events(format);
    // The embedder is told before the event handlers run, so an OnAdHidden handler runs with the
    // cover already lifted. When ShowAd finds no ready advert, DisplayFailed comes without
    // Displayed, so _onCovering can receive false with no true before it.
    if (format != AdFormat::Banner && _onCovering) {
        if (step == ShowStep::Displayed) _onCovering(true);
        if (step == ShowStep::Hidden || step == ShowStep::DisplayFailed) _onCovering(false);
    }
    switch (step) {
    case ShowStep::Displayed: events.OnAdDisplayed.Raise(adUnitId, info); break;
    case ShowStep::Reward: events.OnAdReceivedReward.Raise(adUnitId, Reward{"coins", 1}, info); break;
    case ShowStep::Hidden: events.OnAdHidden.Raise(adUnitId, info); break;
    case ShowStep::DisplayFailed: {
        ErrorInfo error;
        error.Code = kAdNotReadyCode;
        error.Message = "Ad not ready";
        events.OnAdDisplayFailed.Raise(adUnitId, error, info);
        break;
    }
    case ShowStep::PlayerLeaves:
        if (_onPlayerLeft) _onPlayerLeft();
        break;
    }
}

} // namespace platform::ads
