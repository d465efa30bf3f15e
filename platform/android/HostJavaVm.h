#pragma once
// The Java VM of a host without one: every attach succeeds.
#include "platform/android/IJavaVm.h"

namespace platform::android {

class HostJavaVm : public IJavaVm {
public:
    int AttachCurrentThread() override { return 0; }
};

} // namespace platform::android
