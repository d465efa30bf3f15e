#pragma once
// The device's advertising-identifier service: one random identifier (a version-4 GUID) made when the
// service is, the same for every request, answered on a worker thread (rt::Pool()).
#include "platform/adid/IAdvertisingIdService.h"

#include <string>

namespace platform::adid {

class DeviceAdvertisingId : public IAdvertisingIdService {
public:
    DeviceAdvertisingId();

    void RequestAdvertisingId(Callback callback) override;
    const std::string& Identifier() const { return _identifier; }

private:
    const std::string _identifier;
};

} // namespace platform::adid
