#include "platform/android/AndroidNative.h"

#include "platform/android/HostAndroidNative.h"

#include <mutex>

namespace platform::android {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<IAndroidNative> native = std::make_shared<HostAndroidNative>();
};

Installed& TheInstalled() {
    static Installed installed;
    return installed;
}

} // namespace

std::shared_ptr<IAndroidNative> AndroidNative::Current() {
    auto& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    return installed.native;
}

void AndroidNative::Install(std::shared_ptr<IAndroidNative> native) {
    auto& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    installed.native = native ? std::move(native) : std::make_shared<HostAndroidNative>();
}

void AndroidNative::ResetForTesting() { Install(nullptr); }

} // namespace platform::android
