#include "platform/ads/AdMediationSdk.h"

#include <mutex>
#include <optional>

namespace platform::ads {

namespace {
struct DeviceState {
    std::mutex mutex;
    bool physical = true;
    std::optional<std::string> failure;
    int queries = 0;
};
DeviceState& Device() {
    static DeviceState state;
    return state;
}
} // namespace

bool AdMediationSdk::IsPhysicalDevice() {
    auto& device = Device();
    std::lock_guard lock(device.mutex);
    ++device.queries;
    if (device.failure) throw AdMediationException(*device.failure);
    return device.physical;
}

void AdMediationSdk::SetPhysicalDevice(bool physical) {
    auto& device = Device();
    std::lock_guard lock(device.mutex);
    device.physical = physical;
    device.failure.reset();
}

void AdMediationSdk::SetPhysicalDeviceFailureForTesting(std::string message) {
    auto& device = Device();
    std::lock_guard lock(device.mutex);
    device.failure = std::move(message);
}

int AdMediationSdk::PhysicalDeviceQueryCountForTesting() {
    auto& device = Device();
    std::lock_guard lock(device.mutex);
    return device.queries;
}

void AdMediationSdk::ResetForTesting() {
    auto& device = Device();
    std::lock_guard lock(device.mutex);
    device.physical = true;
    device.failure.reset();
    device.queries = 0;
}

} // namespace platform::ads
