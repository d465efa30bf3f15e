#pragma once
// The platform's advert-mediation SDK. So far its device query: whether the app runs on a physical
// device. The answer is physical unless a development setting or a test says otherwise; a test can also
// make the query fail. Any thread.
#include "runtime/Exceptions.h"
#include "runtime/TypeName.h"

#include <string>

namespace platform::ads {

// A device query the SDK could not answer.
class AdMediationException : public rt::Exception {
public:
    using rt::Exception::Exception;
    std::string TypeFullName() const override { return "Platform.Ads.AdMediationException"; }
};

class AdMediationSdk {
public:
    AdMediationSdk() = delete;

    // True on a physical device; AdMediationException when the query fails.
    static bool IsPhysicalDevice();

    // The answer of the device query (the development setting of the run).
    static void SetPhysicalDevice(bool physical);

    // --- test controls ---
    // The query fails with this message until reset or answered again.
    static void SetPhysicalDeviceFailureForTesting(std::string message);
    static int PhysicalDeviceQueryCountForTesting();
    // A physical device again, no failure, no queries counted.
    static void ResetForTesting();
};

} // namespace platform::ads

RT_TYPE_NAME(platform::ads::AdMediationException, "Platform.Ads.AdMediationException")
