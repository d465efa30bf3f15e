/*
 * Plays an advert network from timers: each Begin hook queues its answer through Later, and _mode
 * decides how loads, banners and shows turn out. Loads and banners end in a fill or a no-fill with
 * a one-network waterfall, and a show runs as timed steps. _mode is read when a timer fires, so
 * changing it affects requests already under way.
 */
#include "platform/ads/LocalAdMediation.h"

#include <string>

namespace platform::ads {

double LocalAdMediation::LoadMs() {
    std::uniform_int_distribution<int> ms(1000, 3000);
    return ms(_random);
}

namespace {
// The local network's waterfall: the network alone, answering as the load did.
WaterfallInfo LocalWaterfall(const std::string& adUnitId, double latencyMs, int loadState, std::shared_ptr<const ErrorInfo> error) {
    NetworkResponseInfo response;
    response.MediatedNetworkName = LocalAdMediation::kNetworkName;
    response.AdLoadState = loadState;
    response.LatencyMillis = static_cast<std::int64_t>(latencyMs);
    response.Credentials = {{"placement_id", adUnitId}};
    response.Error = std::move(error);
    WaterfallInfo waterfall;
    waterfall.Name = "Local waterfall";
    waterfall.TestName = "none";
    waterfall.LatencyMillis = response.LatencyMillis;
    waterfall.NetworkResponses.push_back(std::move(response));
    return waterfall;
}
} // namespace

AdInfo LocalAdMediation::Filled(const std::string& adUnitId, double latencyMs) {
    AdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.NetworkName = kNetworkName;
    info.CreativeIdentifier = "local-" + std::to_string(++_fills);
    info.Waterfall = LocalWaterfall(adUnitId, latencyMs, 1, nullptr);
    return info;
}

// The failure is described at two levels: networkError sits in the waterfall's response, and the
// outer error carries that waterfall. networkError has no waterfall of its own, which ends the
// nesting.
ErrorInfo LocalAdMediation::NotFilled(const std::string& adUnitId, double latencyMs) {
    auto networkError = std::make_shared<ErrorInfo>();
    networkError->Code = kNoFillCode;
    networkError->Message = "No Fill";
    networkError->MediatedNetworkErrorCode = kNoFillCode;
    networkError->MediatedNetworkErrorMessage = "no advert to serve";
    ErrorInfo error;
    error.Code = kNoFillCode;
    error.Message = "No Fill";
    error.AdLoadFailureInfo = std::string(kNetworkName) + ": no advert to serve";
    error.Waterfall = LocalWaterfall(adUnitId, latencyMs, 2, std::move(networkError));
    return error;
}

void LocalAdMediation::BeginInitialization() {
    Later(kInitializationMs, [this] { FinishInitialization(true); });
}

void LocalAdMediation::BeginLoad(AdFormat format, const std::string& adUnitId) {
    // Drawn once so that the wait and the reported latency agree: a draw of 1500 answers after
    // 1500 ms and reports 1500.
    const double ms = LoadMs();
    Later(ms, [this, format, adUnitId, ms] {
        if (_mode == Mode::NoFill)
            NoFill(format, adUnitId, NotFilled(adUnitId, ms));
        else
            Fill(format, adUnitId, Filled(adUnitId, ms));
    });
}

void LocalAdMediation::BeginShow(AdFormat format, const std::string& adUnitId) {
    Later(0, [this, format, adUnitId] {
        Step(format, adUnitId, ShowStep::Displayed);
        if (_mode == Mode::Leave) Step(format, adUnitId, ShowStep::PlayerLeaves);
    });
    const bool rewarded = format == AdFormat::Rewarded;
    // Both timers count from the show call, so the show's length must outlast the wait for the
    // next frame, or Hidden would precede Displayed. In Leave mode the reward is skipped but the
    // advert still closes.
    Later(rewarded ? kRewardedMs : kInterstitialMs, [this, format, adUnitId, rewarded] {
        if (rewarded && _mode != Mode::Leave) Step(format, adUnitId, ShowStep::Reward);
        Step(format, adUnitId, ShowStep::Hidden);
    });
}

void LocalAdMediation::BeginBanner(const std::string& adUnitId) {
    // The number tells apart banners that share an id. If one took 1 and is replaced under the
    // same id, HasBanner is still true, but its timer carries 1 against 2 and is dropped.
    const int generation = ++_bannerGeneration;
    const double ms = LoadMs();
    Later(ms, [this, adUnitId, ms, generation] { AnswerBanner(adUnitId, ms, generation); });
}

void LocalAdMediation::AnswerBanner(const std::string& adUnitId, double latencyMs, int generation) {
    // A banner destroyed or replaced since is not answered any more.
    if (generation != _bannerGeneration || !HasBanner(adUnitId)) return;
    // A no-fill does not end the banner: the refresh below is queued either way.
    if (_mode == Mode::NoFill)
        NoFill(AdFormat::Banner, adUnitId, NotFilled(adUnitId, latencyMs));
    else
        Fill(AdFormat::Banner, adUnitId, Filled(adUnitId, latencyMs));
    // The SDK keeps the banner refreshed while it exists.
    Later(kBannerRefreshMs, [this, adUnitId, generation] { AnswerBanner(adUnitId, kBannerRefreshMs, generation); });
}

} // namespace platform::ads
