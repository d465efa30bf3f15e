#include "platform/android/JavaVm.h"

#include "platform/android/HostJavaVm.h"

#include <mutex>

namespace platform::android {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<IJavaVm> vm = std::make_shared<HostJavaVm>();
};

Installed& TheInstalled() {
    static Installed installed;
    return installed;
}

} // namespace

int JavaVm::AttachCurrentThread() { return Current()->AttachCurrentThread(); }

void JavaVm::Install(std::shared_ptr<IJavaVm> vm) {
    auto& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    installed.vm = vm ? std::move(vm) : std::make_shared<HostJavaVm>();
}

std::shared_ptr<IJavaVm> JavaVm::Current() {
    auto& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    return installed.vm;
}

void JavaVm::ResetForTesting() { Install(nullptr); }

} // namespace platform::android
