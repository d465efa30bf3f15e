/*
 * Forwards to one InstalledService: Current gives the installed implementation, while Host and the
 * settings made through it reach the host's own.
 */
#include "platform/android/AndroidNative.h"

#include "platform/InstalledService.h"
#include "platform/android/HostAndroidNative.h"

namespace platform::android {
namespace {
using Installed = InstalledService<IAndroidNative, HostAndroidNative, ServiceThreads::AnyThread>;
} // namespace

std::shared_ptr<IAndroidNative> AndroidNative::Current() { return Installed::Current(); }

std::shared_ptr<HostAndroidNative> AndroidNative::Host() { return Installed::Platform(); }

void AndroidNative::Install(std::shared_ptr<IAndroidNative> native) { Installed::Install(std::move(native)); }

void AndroidNative::SetInstalledPackages(const std::vector<std::string>& packages) { Host()->SetInstalledPackages(packages); }

void AndroidNative::ResetForTesting() {
    Installed::ResetForTesting();
    // These settings live on the host's own object, so they are put back to their defaults one by
    // one.
    Host()->SetUserWentHome(false);
    Host()->SetLaunchExtras({});
}

} // namespace platform::android
