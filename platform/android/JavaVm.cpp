#include "platform/android/JavaVm.h"

#include <atomic>

namespace platform::android {
namespace {
std::atomic<int> g_attachResult{0};
std::atomic<int> g_attachCount{0};
} // namespace

int AttachCurrentThread() {
    g_attachCount.fetch_add(1, std::memory_order_relaxed);
    return g_attachResult.load(std::memory_order_relaxed);
}

void SetAttachResult(int result) { g_attachResult.store(result, std::memory_order_relaxed); }
int AttachCount() { return g_attachCount.load(std::memory_order_relaxed); }
void ResetForTests() {
    g_attachResult = 0;
    g_attachCount = 0;
}

} // namespace platform::android
