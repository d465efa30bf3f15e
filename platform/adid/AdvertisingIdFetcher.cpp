/*
 * Passes advertising-identifier requests to whichever service is installed, with the device's own
 * as the default. FetchAsync goes through RequestAdvertisingId too, so a task and a callback are
 * answered by the same service.
 */
#include "platform/adid/AdvertisingIdFetcher.h"

#include "platform/InstalledService.h"
#include "platform/adid/DeviceAdvertisingId.h"

namespace platform::adid {
namespace {
using Installed = InstalledService<IAdvertisingIdService, DeviceAdvertisingId, ServiceThreads::AnyThread>;
} // namespace

void AdvertisingIdFetcher::RequestAdvertisingId(Callback callback) {
    if (!callback) throw rt::ArgumentNullException("callback");
    Service()->RequestAdvertisingId(std::move(callback));
}

rt::Task<std::string> AdvertisingIdFetcher::FetchAsync() {
    rt::TaskCompletionSource<std::string> source;
    // The callback keeps its own copy of source, which completes the returned task even when the
    // answer comes after this call has ended; without an answer the task stays pending.
    RequestAdvertisingId([source](const std::string& identifier, std::exception_ptr error) mutable {
        if (error)
            source.TrySetException(error);
        else
            source.TrySetResult(identifier);
    });
    return source.Task();
}

void AdvertisingIdFetcher::Install(std::shared_ptr<IAdvertisingIdService> service) { Installed::Install(std::move(service)); }

std::shared_ptr<IAdvertisingIdService> AdvertisingIdFetcher::Service() { return Installed::Current(); }

void AdvertisingIdFetcher::ResetForTesting() { Installed::ResetForTesting(); }

} // namespace platform::adid
