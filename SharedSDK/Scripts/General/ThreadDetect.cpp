#include "SharedSDK/Scripts/General/ThreadDetect.h"

#include "runtime/Exceptions.h"
#include "runtime/Threading.h"

#include <thread>

namespace SharedSDK::Scripts::General {

// The engine records its main thread when it boots, before any scene or hook runs.
bool ThreadDetect::IsMainThread() { return rt::IsMainThread(); }

void ThreadDetect::ThrowIfNotMainThread() {
    if (!IsMainThread()) throw rt::InvalidOperationException("must be executed on main thread");
}

void ThreadDetect::ThrowIfMainThread() {
    if (IsMainThread()) throw rt::InvalidOperationException("must be executed off the main thread");
}

void ThreadDetect::InitMainThread() {
    if (rt::MainThreadId() == std::thread::id()) rt::SetMainThread();
}

} // namespace SharedSDK::Scripts::General
