#pragma once
// The device's Android API level and runtime permission requests.
#include "runtime/Enum.h"
#include "runtime/Task.h"

#include <cstdint>
#include <string>

namespace VantorSDK::Scripts::Android {

class AndroidUtil {
public:
    enum class PermissionResult : std::int32_t { Granted = 0, Denied = 1, DeniedAndDontAskAgain = 2 };

    AndroidUtil() = delete;

    // Read once and kept for the run. In the editor: InvalidOperationException "only valid on devices";
    // a failure of the platform reaches the reader (and is asked again next time).
    static int CurrentApiLevel();
    // Main thread only (else the main-thread guard raises). A permission already granted completes at
    // once without asking; otherwise the first answer of the platform completes it.
    static rt::Task<PermissionResult> RequestPermission(std::string permission);
};

} // namespace VantorSDK::Scripts::Android

RT_ENUM_NAMES(VantorSDK::Scripts::Android::AndroidUtil::PermissionResult,
              {VantorSDK::Scripts::Android::AndroidUtil::PermissionResult::Granted, "Granted"},
              {VantorSDK::Scripts::Android::AndroidUtil::PermissionResult::Denied, "Denied"},
              {VantorSDK::Scripts::Android::AndroidUtil::PermissionResult::DeniedAndDontAskAgain, "DeniedAndDontAskAgain"})
