#pragma once
// The way to the native side of the app's Android part: calls go to the installed implementation (the
// host's own unless a test installed another).
#include "platform/android/HostAndroidNative.h"
#include "platform/android/IAndroidNative.h"

#include <memory>

namespace platform::android {

class AndroidNative {
public:
    AndroidNative() = delete;

    static std::shared_ptr<IAndroidNative> Current();
    // The host's own, installed or not (for its settings).
    static std::shared_ptr<HostAndroidNative> Host();
    // Makes native the one that later calls reach (null: the host's own again).
    static void Install(std::shared_ptr<IAndroidNative> native);
    // The host's own: the packages its device holds.
    static void SetInstalledPackages(const std::vector<std::string>& packages);
    static void ResetForTesting();
};

} // namespace platform::android
