/*
 * Sends the device queries to the installed mediation SDK, while SetPhysicalDevice and Local reach
 * the local one whether or not it is installed. A setting made on the local SDK therefore outlasts
 * a test's replacement.
 */
#include "platform/ads/AdMediationSdk.h"

#include "platform/InstalledService.h"
#include "platform/ads/LocalAdMediation.h"

namespace platform::ads {

namespace {
using Installed = InstalledService<IAdMediation, LocalAdMediation, ServiceThreads::AnyThread>;
} // namespace

bool AdMediationSdk::IsPhysicalDevice() {
    auto mediation = Installed::Current();
    return mediation->IsPhysicalDevice();
}

bool AdMediationSdk::IsTablet() { return Installed::Current()->IsTablet(); }

void AdMediationSdk::SetPhysicalDevice(bool physical) { Installed::Platform()->SetPhysicalDevice(physical); }

std::shared_ptr<LocalAdMediation> AdMediationSdk::Local() { return Installed::Platform(); }

void AdMediationSdk::Install(std::shared_ptr<IAdMediation> mediation) { Installed::Install(std::move(mediation)); }

std::shared_ptr<IAdMediation> AdMediationSdk::Current() { return Installed::Current(); }

void AdMediationSdk::ResetForTesting() {
    Installed::ResetForTesting();
    SetPhysicalDevice(true);
    Local()->SetTablet(false);
    Local()->SetMode(LocalAdMediation::Mode::Fill);
    // Clearing both callbacks keeps the local SDK from calling into variables of a test that has
    // ended.
    Local()->SetOnPlayerLeft(nullptr);
    Local()->SetOnCovering(nullptr);
}

} // namespace platform::ads
