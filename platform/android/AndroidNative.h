#pragma once
// The way to the native side of the app's Android part: calls go to the installed implementation (the
// host's own unless a test installed another).
#include "platform/android/IAndroidNative.h"

#include <memory>

namespace platform::android {

class AndroidNative {
public:
    AndroidNative() = delete;

    static std::shared_ptr<IAndroidNative> Current();
    // Makes native the one that later calls reach (null: the host's own again).
    static void Install(std::shared_ptr<IAndroidNative> native);
    static void ResetForTesting();
};

} // namespace platform::android
