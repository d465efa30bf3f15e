#pragma once
// What the local and the scripted advert SDKs share: the settings they keep, the callbacks of each
// format, the adverts loaded and ready, the banners, the data-processing settings and a record of the
// calls made. When an initialisation, a load, a show or a banner's load ends, and how, is left to the
// implementation (the Begin… hooks); it ends them through the Finish…/Fire… helpers, always on the main
// thread and never inside the call that began them.
//
// Main thread only, but for the device query of the implementations.
#include "platform/ads/IAdMediation.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform::ads {

class AdNetworkStandIn : public IAdMediation {
public:
    // One step of an advert on screen, in order.
    enum class ShowStep { Displayed, Reward, Hidden, DisplayFailed, PlayerLeaves };

    struct BannerState {
        bool shown = false;
        std::optional<Color> background;
        std::optional<BannerPosition> position;
    };
    struct DataProcessing {
        std::vector<std::string> options;
        std::optional<int> country;
        std::optional<int> state;
    };

    void SetSdkKey(const std::string& key) override;
    void SetIsAgeRestrictedUser(bool restricted) override;
    void SetVerboseLogging(bool verbose) override;
    void InitializeSdk(const std::vector<std::string>& adUnitIds) override;
    rt::Event<const SdkConfiguration&>& OnSdkInitialized() override { return _onInitialized; }
    void SetUserId(const std::string& userId) override;

    FormatEvents& Events(AdFormat format) override { return _events[static_cast<size_t>(format)]; }
    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) override;
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::optional<std::string>& placement,
                const std::optional<std::string>& customData) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    void SetDataProcessingOptions(const std::vector<std::string>& options, std::optional<int> country,
                                  std::optional<int> state) override;

    // Called when an advert's player leaves the app (the app-status service's answer is the embedder's).
    void SetOnPlayerLeft(std::function<void()> onPlayerLeft) { _onPlayerLeft = std::move(onPlayerLeft); }
    // Called with true when a full-screen advert covers the app and false when it is gone: on a device
    // the game stands still meanwhile, which the embedder reproduces.
    void SetOnCovering(std::function<void(bool)> onCovering) { _onCovering = std::move(onCovering); }

    // --- what was set and called ---
    bool HasSdkKey(const std::string& key) const { return _sdkKey && *_sdkKey == key; }
    bool IsAgeRestrictedUser() const { return _ageRestricted; }
    bool IsVerboseLogging() const { return _verbose; }
    const std::optional<std::string>& UserId() const { return _userId; }
    const std::optional<std::vector<std::string>>& InitializedWith() const { return _initializedWith; }
    const std::optional<DataProcessing>& DataProcessingSettings() const { return _dataProcessing; }
    // The banner under the id; none once destroyed or never created.
    std::optional<BannerState> Banner(const std::string& adUnitId) const;
    // Every call but the device query, as "Name(arguments)"; the key is written "SetSdkKey(…)".
    const std::vector<std::string>& Calls() const { return _calls; }

protected:
    AdNetworkStandIn();

    virtual void BeginInitialization() = 0;
    virtual void BeginLoad(AdFormat format, const std::string& adUnitId) = 0;
    // The advert was ready and is now on screen: the steps of its show are the implementation's.
    virtual void BeginShow(AdFormat format, const std::string& adUnitId) = 0;
    virtual void BeginBanner(const std::string& adUnitId) = 0;
    // Data-processing settings that fail (the scripted SDK's control); empty: they hold.
    virtual std::optional<std::string> DataProcessingFailure() const { return std::nullopt; }

    // Runs the action on the main thread after the delay on the runtime's clock (none: the next frame),
    // unless this SDK is gone by then.
    void Later(double delayMs, std::function<void()> action);

    void FinishInitialization(bool success);
    // A load's answer: filled (the advert is ready) or failed.
    void Fill(AdFormat format, const std::string& adUnitId, AdInfo info);
    void NoFill(AdFormat format, const std::string& adUnitId, ErrorInfo error);
    // One step of the advert on screen of that format.
    void Step(AdFormat format, const std::string& adUnitId, ShowStep step);
    bool HasBanner(const std::string& adUnitId) const { return _banners.count(adUnitId) != 0; }
    void Record(std::string call) { _calls.push_back(std::move(call)); }

private:
    AdInfo ShownInfo(AdFormat format, const std::string& adUnitId) const;

    std::array<FormatEvents, 3> _events;
    rt::Event<const SdkConfiguration&> _onInitialized;
    std::optional<std::string> _sdkKey;
    bool _ageRestricted = false;
    bool _verbose = false;
    std::optional<std::string> _userId;
    std::optional<std::vector<std::string>> _initializedWith;
    std::optional<DataProcessing> _dataProcessing;
    std::set<std::pair<AdFormat, std::string>> _ready;
    std::map<std::pair<AdFormat, std::string>, AdInfo> _lastFill; // what the advert on screen was
    std::map<std::string, BannerState> _banners;
    std::function<void()> _onPlayerLeft;
    std::function<void(bool)> _onCovering;
    std::vector<std::string> _calls;
    std::shared_ptr<int> _life = std::make_shared<int>(0); // read by what is still due when this goes
};

} // namespace platform::ads
