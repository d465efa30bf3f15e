#pragma once
// The Java VM of the tests: the result every attach reports (0 succeeds, negative fails) and a count of
// the attaches. Any thread may use it.
#include "platform/android/IJavaVm.h"

#include <atomic>

namespace platform::android {

class ScriptedJavaVm : public IJavaVm {
public:
    int AttachCurrentThread() override {
        _attaches.fetch_add(1, std::memory_order_relaxed);
        return _result.load(std::memory_order_relaxed);
    }

    // --- test controls ---
    void SetAttachResult(int result) { _result.store(result, std::memory_order_relaxed); }
    int AttachCount() const { return _attaches.load(std::memory_order_relaxed); }

private:
    std::atomic<int> _result{0};
    std::atomic<int> _attaches{0};
};

} // namespace platform::android
