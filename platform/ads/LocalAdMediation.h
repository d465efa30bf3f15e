#pragma once
// The mediation SDK of this build: no advert network is part of it, so it plays one of its own on the
// runtime's clock (the engine's, in a running program). Initialisation ends after 0.5 s; a load fills
// (or, with NoFill, fails) after 1 to 3 s, drawn from a generator of fixed seed; an interstitial closes
// 5 s after it is shown, a rewarded advert rewards and closes after 15 s; a banner loads like an advert
// and reloads every 30 s while it exists. With Leave the player leaves the app during every advert,
// which closes without a reward. The device query answers the development setting of the run.
#include "platform/ads/AdNetworkStandIn.h"

#include <atomic>
#include <cstdint>
#include <random>

namespace platform::ads {

class LocalAdMediation : public AdNetworkStandIn {
public:
    enum class Mode { Fill, NoFill, Leave };

    static constexpr double kInitializationMs = 500;
    static constexpr double kInterstitialMs = 5000;
    static constexpr double kRewardedMs = 15000;
    static constexpr double kBannerRefreshMs = 30000;
    static constexpr const char* kNetworkName = "LocalNetwork";

    bool IsPhysicalDevice() override { return _physical.load(std::memory_order_relaxed); }
    void SetPhysicalDevice(bool physical) { _physical.store(physical, std::memory_order_relaxed); }
    // A host counts as a phone unless told otherwise.
    bool IsTablet() override { return _tablet.load(std::memory_order_relaxed); }
    void SetTablet(bool tablet) { _tablet.store(tablet, std::memory_order_relaxed); }

    void SetMode(Mode mode) { _mode = mode; }
    Mode GetMode() const { return _mode; }
    void SetSeed(std::uint32_t seed) { _random.seed(seed); }

protected:
    void BeginInitialization() override;
    void BeginLoad(AdFormat format, const std::string& adUnitId) override;
    void BeginShow(AdFormat format, const std::string& adUnitId) override;
    void BeginBanner(const std::string& adUnitId) override;

private:
    double LoadMs();
    void AnswerBanner(const std::string& adUnitId, double latencyMs, int generation);
    AdInfo Filled(const std::string& adUnitId, double latencyMs);
    // No fill, with the waterfall in which the local network answered none.
    static ErrorInfo NotFilled(const std::string& adUnitId, double latencyMs);

    std::atomic<bool> _physical{true};
    std::atomic<bool> _tablet{false};
    Mode _mode = Mode::Fill;
    std::mt19937 _random{0};
    int _fills = 0;
    int _bannerGeneration = 0;
};

} // namespace platform::ads
