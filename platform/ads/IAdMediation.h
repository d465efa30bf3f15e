#pragma once
// The advert-mediation SDK as the system sees it: the device query and rewarded adverts. The installed
// implementation (AdMediationSdk) is the local one unless a test installed the scripted one.
#include "runtime/Exceptions.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>

namespace platform::ads {

// A device query the SDK could not answer.
class AdMediationException : public rt::Exception {
public:
    using rt::Exception::Exception;
    std::string TypeFullName() const override { return "Platform.Ads.AdMediationException"; }
};

enum class AdEnding { Watched, Dismissed };

class IAdMediation {
public:
    using EndedCallback = std::function<void(AdEnding)>;

    virtual ~IAdMediation() = default;

    // True on a physical device; AdMediationException when the query fails. Any thread.
    virtual bool IsPhysicalDevice() = 0;

    // Shows one rewarded advert: false when none is shown (nothing follows); true when one is on screen,
    // and then ended is called once, on the main thread, when the player watched or dismissed it. Main
    // thread only.
    virtual bool ShowRewardedAd(EndedCallback ended) = 0;
    // The app has given up on the advert on screen (its callbacks did not come in time): no ending follows.
    // Main thread only.
    virtual void AbandonAd() = 0;
};

} // namespace platform::ads

RT_TYPE_NAME(platform::ads::AdMediationException, "Platform.Ads.AdMediationException")
