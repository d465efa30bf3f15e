#pragma once
// The platform's advertising-identifier service, as the system uses it: one request answers once, on a
// worker thread, with the device's identifier text or with a failure.
//
// Implementations: DeviceAdvertisingId (the device's own identifier; the default) and
// ScriptedAdvertisingId (test controls). AdvertisingIdFetcher reaches whichever is installed.
#include "runtime/Exceptions.h"

#include <exception>
#include <functional>
#include <string>

namespace platform::adid {

// The identifier of a device that does not allow tracking.
inline constexpr const char* kAllZeroId = "00000000-0000-0000-0000-000000000000";

// A request the service could not answer.
class AdvertisingIdException : public rt::Exception {
public:
    using rt::Exception::Exception;
    std::string TypeFullName() const override { return "Platform.AdvertisingIdException"; }
};

class IAdvertisingIdService {
public:
    // The identifier, or a failure (the identifier is then empty).
    using Callback = std::function<void(const std::string& identifier, std::exception_ptr error)>;

    virtual ~IAdvertisingIdService() = default;
    // Answers exactly once (or never, when the service never answers), on a worker thread.
    virtual void RequestAdvertisingId(Callback callback) = 0;
};

} // namespace platform::adid
