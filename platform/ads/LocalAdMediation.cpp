#include "platform/ads/LocalAdMediation.h"

#include <string>

namespace platform::ads {

double LocalAdMediation::LoadMs() {
    std::uniform_int_distribution<int> ms(1000, 3000);
    return ms(_random);
}

AdInfo LocalAdMediation::Filled(const std::string& adUnitId, double latencyMs) {
    AdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.NetworkName = kNetworkName;
    info.CreativeIdentifier = "local-" + std::to_string(++_fills);
    WaterfallInfo waterfall;
    waterfall.Name = "Local waterfall";
    waterfall.TestName = "none";
    waterfall.LatencyMillis = static_cast<std::int64_t>(latencyMs);
    NetworkResponseInfo response;
    response.MediatedNetworkName = kNetworkName;
    response.AdLoadState = 1;
    response.LatencyMillis = waterfall.LatencyMillis;
    response.Credentials = {{"placement_id", adUnitId}};
    waterfall.NetworkResponses.push_back(std::move(response));
    info.Waterfall = std::move(waterfall);
    return info;
}

void LocalAdMediation::BeginInitialization() {
    Later(kInitializationMs, [this] { FinishInitialization(true); });
}

void LocalAdMediation::BeginLoad(AdFormat format, const std::string& adUnitId) {
    const double ms = LoadMs();
    Later(ms, [this, format, adUnitId, ms] {
        if (_mode == Mode::NoFill) {
            ErrorInfo error;
            error.Code = kNoFillCode;
            error.Message = "No Fill";
            NoFill(format, adUnitId, error);
        } else {
            Fill(format, adUnitId, Filled(adUnitId, ms));
        }
    });
}

void LocalAdMediation::BeginShow(AdFormat format, const std::string& adUnitId) {
    Later(0, [this, format, adUnitId] {
        Step(format, adUnitId, ShowStep::Displayed);
        if (_mode == Mode::Leave) Step(format, adUnitId, ShowStep::PlayerLeaves);
    });
    const bool rewarded = format == AdFormat::Rewarded;
    Later(rewarded ? kRewardedMs : kInterstitialMs, [this, format, adUnitId, rewarded] {
        if (rewarded && _mode != Mode::Leave) Step(format, adUnitId, ShowStep::Reward);
        Step(format, adUnitId, ShowStep::Hidden);
    });
}

void LocalAdMediation::BeginBanner(const std::string& adUnitId) {
    const int generation = ++_bannerGeneration;
    const double ms = LoadMs();
    Later(ms, [this, adUnitId, ms, generation] { AnswerBanner(adUnitId, ms, generation); });
}

void LocalAdMediation::AnswerBanner(const std::string& adUnitId, double latencyMs, int generation) {
    // A banner destroyed or replaced since is not answered any more.
    if (generation != _bannerGeneration || !HasBanner(adUnitId)) return;
    if (_mode == Mode::NoFill) {
        ErrorInfo error;
        error.Code = kNoFillCode;
        error.Message = "No Fill";
        NoFill(AdFormat::Banner, adUnitId, error);
    } else {
        Fill(AdFormat::Banner, adUnitId, Filled(adUnitId, latencyMs));
    }
    // The SDK keeps the banner refreshed while it exists.
    Later(kBannerRefreshMs, [this, adUnitId, generation] { AnswerBanner(adUnitId, kBannerRefreshMs, generation); });
}

} // namespace platform::ads
