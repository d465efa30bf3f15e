#pragma once
// The way to the platform's advertising-identifier service: requests go to the installed service (the
// device's own unless a test installed another). Any thread may call.
#include "platform/adid/IAdvertisingIdService.h"
#include "runtime/Task.h"

#include <memory>
#include <string>

namespace platform::adid {

class AdvertisingIdFetcher {
public:
    AdvertisingIdFetcher() = delete;

    static constexpr const char* kAllZeroId = adid::kAllZeroId;
    using Callback = IAdvertisingIdService::Callback;

    static void RequestAdvertisingId(Callback callback);
    // The same as a task that completes on the service's worker thread.
    static rt::Task<std::string> FetchAsync();

    // Makes service the one that answers later requests (null: the device's own again).
    static void Install(std::shared_ptr<IAdvertisingIdService> service);
    static std::shared_ptr<IAdvertisingIdService> Service();
    // The device's own service again (its identifier stays the same for the whole process).
    static void ResetForTesting();
};

} // namespace platform::adid
