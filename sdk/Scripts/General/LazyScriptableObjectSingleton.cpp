#include "sdk/Scripts/General/LazyScriptableObjectSingleton.h"

#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::General {

rt::Task<> LazyScriptableObjectSingletonBase::CreationSemaphoreType::WaitAsync() {
    if (_count > 0) {
        --_count;
        return rt::CompletedTask();
    }
    rt::TaskCompletionSource<> waiter;
    _waiters.push_back(waiter);
    return waiter.Task();
}

void LazyScriptableObjectSingletonBase::CreationSemaphoreType::Release() {
    if (!_waiters.empty()) {
        // The slot passes straight to the next waiter, which goes on inside this call.
        auto next = _waiters.front();
        _waiters.pop_front();
        next.TrySetResult();
        return;
    }
    if (_count >= 1) throw rt::InvalidOperationException("The semaphore has been released too often.");
    ++_count;
}

void LazyScriptableObjectSingletonBase::LogError(const std::string& text) { Logging::ULog::LogError(text); }

} // namespace VantorSDK::Scripts::General
