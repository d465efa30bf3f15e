#pragma once
// The way to the platform's advert-mediation SDK: calls go to the installed implementation (the local one
// of this build, LocalAdMediation, unless a test installed ScriptedAdMediation). The slot may be reached
// from any thread; the adverts themselves are main-thread calls.
#include "platform/ads/IAdMediation.h"
#include "platform/ads/LocalAdMediation.h"

#include <memory>

namespace platform::ads {

class AdMediationSdk {
public:
    AdMediationSdk() = delete;

    // The installed SDK's device query: true on a physical device; AdMediationException when it fails.
    static bool IsPhysicalDevice();
    // The SDK's tablet query.
    static bool IsTablet();
    // The local SDK's answer to the device query (the development setting of the run).
    static void SetPhysicalDevice(bool physical);

    // The local SDK, installed or not (for its settings: the mode of its adverts, the player's leaving).
    static std::shared_ptr<LocalAdMediation> Local();

    // Makes mediation the SDK that later calls reach (null: the local one again).
    static void Install(std::shared_ptr<IAdMediation> mediation);
    static std::shared_ptr<IAdMediation> Current();
    // The local SDK again, answering a physical device, filling its adverts.
    static void ResetForTesting();
};

} // namespace platform::ads
