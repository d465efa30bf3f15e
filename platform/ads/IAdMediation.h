#pragma once
// The advert-mediation SDK as the system sees it: the device query, the SDK's settings and its
// initialisation, the user id, per format loading, readiness and showing, the banner, the callbacks of
// each format and the ad network's data-processing settings. The installed implementation
// (AdMediationSdk) is the local one unless a test installed the scripted one.
//
// Everything but the device query is a main-thread call, and every callback arrives on the main thread,
// never inside the call that caused it.
#include "platform/ads/AdRecords.h"
#include "runtime/Event.h"
#include "runtime/Exceptions.h"
#include "runtime/TypeName.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::ads {

// A device query the SDK could not answer, or a native settings call that failed.
class AdMediationException : public rt::Exception {
public:
    using rt::Exception::Exception;
    std::string TypeFullName() const override { return "Platform.Ads.AdMediationException"; }
};

enum class BannerPosition { BottomCenter, TopCenter };

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// The callbacks of one format; each names the advert unit id first.
struct FormatEvents {
    rt::Event<const std::string&, const AdInfo&> OnAdLoaded;
    rt::Event<const std::string&, const ErrorInfo&> OnAdLoadFailed;
    rt::Event<const std::string&, const AdInfo&> OnAdDisplayed;
    rt::Event<const std::string&, const AdInfo&> OnAdHidden;
    rt::Event<const std::string&, const AdInfo&> OnAdClicked;
    rt::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailed;
    rt::Event<const std::string&, const Reward&, const AdInfo&> OnAdReceivedReward;
    rt::Event<const std::string&, const AdInfo&> OnAdExpanded;
    rt::Event<const std::string&, const AdInfo&> OnAdCollapsed;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    // True on a physical device; AdMediationException when the query fails. Any thread.
    virtual bool IsPhysicalDevice() = 0;
    // True on a tablet (the SDK's own judgement of the device). Any thread.
    virtual bool IsTablet() = 0;

    // --- settings and initialisation (the key is a secret: never logged or recorded as text) ---
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    virtual void SetVerboseLogging(bool verbose) = 0;
    // Starts the initialisation with the advert units the app will use; OnSdkInitialized follows.
    virtual void InitializeSdk(const std::vector<std::string>& adUnitIds) = 0;
    virtual rt::Event<const SdkConfiguration&>& OnSdkInitialized() = 0;
    virtual void SetUserId(const std::string& userId) = 0;

    // --- full-screen formats (rewarded, interstitial) ---
    virtual FormatEvents& Events(AdFormat format) = 0;
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) = 0;
    virtual void ShowAd(AdFormat format, const std::string& adUnitId, const std::optional<std::string>& placement,
                        const std::optional<std::string>& customData) = 0;

    // --- the banner: created (and kept loaded and refreshed by the SDK), coloured, shown, hidden, destroyed ---
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    // --- the ad network's native settings: data-processing options (country and state when given) ---
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options, std::optional<int> country,
                                          std::optional<int> state) = 0;
};

} // namespace platform::ads

RT_TYPE_NAME(platform::ads::AdMediationException, "Platform.Ads.AdMediationException")
