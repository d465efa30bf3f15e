#pragma once
// What the streak window's entry points share: opening the window once the app is past its splash and
// loading scenes and the backend is ready. Main thread only.
#include "runtime/Task.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Streak::Scripts::Helper {

class Common {
public:
    Common() = delete;

    // How long an opening waits after asking a loader for the window, in seconds.
    static constexpr double Delay = 3.0;

    // Waits (a frame at a time) while the loading or the splash scene is open, then for the backend;
    // does nothing more when a streak window exists, else asks the first active window loader to spawn
    // one (loaders outside the persistent scene first) and waits Delay. Fails with
    // InvalidOperationException "user is not signed in" or "no streak window loaders found"; cancelled
    // when the application quits during its waits.
    static rt::Task<> OpenStreakWindowAsync();
};

} // namespace VantorSDK::Streak::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Streak::Scripts::Helper::Common, "VantorSDK.Streak.Scripts.Helper.Common")
