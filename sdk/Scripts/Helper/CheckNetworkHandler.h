#pragma once
// The connectivity watchdog as far as it is built: the device always reports a connection here.
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Helper {

class CheckNetworkHandler {
public:
    CheckNetworkHandler() = delete;
    static bool IsConnected() { return true; }
};

} // namespace VantorSDK::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Scripts::Helper::CheckNetworkHandler, "VantorSDK.Scripts.Helper.CheckNetworkHandler")
