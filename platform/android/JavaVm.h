#pragma once
// The way to the Java VM: attaches go to the installed VM (the host's own unless a test installed
// another). Any thread may call.
#include "platform/android/IJavaVm.h"

#include <memory>

namespace platform::android {

class JavaVm {
public:
    JavaVm() = delete;

    // Attaches the calling thread; 0 on success, a negative value on failure.
    static int AttachCurrentThread();

    // Makes vm the one that later attaches reach (null: the host's own again).
    static void Install(std::shared_ptr<IJavaVm> vm);
    static std::shared_ptr<IJavaVm> Current();
    // The host's own VM again.
    static void ResetForTesting();
};

} // namespace platform::android
