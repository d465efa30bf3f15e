#include "platform/adid/AdvertisingIdFetcher.h"

#include "platform/adid/DeviceAdvertisingId.h"

#include <mutex>

namespace platform::adid {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<IAdvertisingIdService> device = std::make_shared<DeviceAdvertisingId>();
    std::shared_ptr<IAdvertisingIdService> service = device;
};

Installed& TheInstalled() {
    static Installed installed;
    return installed;
}

} // namespace

void AdvertisingIdFetcher::RequestAdvertisingId(Callback callback) {
    if (!callback) throw rt::ArgumentNullException("callback");
    Service()->RequestAdvertisingId(std::move(callback));
}

rt::Task<std::string> AdvertisingIdFetcher::FetchAsync() {
    rt::TaskCompletionSource<std::string> source;
    RequestAdvertisingId([source](const std::string& identifier, std::exception_ptr error) mutable {
        if (error)
            source.TrySetException(error);
        else
            source.TrySetResult(identifier);
    });
    return source.Task();
}

void AdvertisingIdFetcher::Install(std::shared_ptr<IAdvertisingIdService> service) {
    auto& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    installed.service = service ? std::move(service) : installed.device;
}

std::shared_ptr<IAdvertisingIdService> AdvertisingIdFetcher::Service() {
    auto& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    return installed.service;
}

void AdvertisingIdFetcher::ResetForTesting() { Install(nullptr); }

} // namespace platform::adid
