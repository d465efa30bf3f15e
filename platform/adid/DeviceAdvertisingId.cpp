/*
 * Makes one GUID together with the service and posts each callback to the worker pool with a copy
 * of it, so a pending answer does not read the service again.
 */
#include "platform/adid/DeviceAdvertisingId.h"

#include "runtime/Guid.h"
#include "runtime/Threading.h"

namespace platform::adid {

DeviceAdvertisingId::DeviceAdvertisingId() : _identifier(rt::NewGuid()) {}

void DeviceAdvertisingId::RequestAdvertisingId(Callback callback) {
    if (!callback) throw rt::ArgumentNullException("callback");
    rt::Pool().Post([callback = std::move(callback), identifier = _identifier] { callback(identifier, nullptr); });
}

} // namespace platform::adid
