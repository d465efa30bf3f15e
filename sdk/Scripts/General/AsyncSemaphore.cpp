/*
 * Counts free slots and keeps a line of unfinished tasks for callers who found none, all under one
 * mutex. WaitAsync takes a slot or joins the line; Release serves the line before it raises the
 * count, so the count is zero whenever someone waits.
 */
#include "sdk/Scripts/General/AsyncSemaphore.h"

#include "runtime/Exceptions.h"

#include <optional>

namespace VantorSDK::Scripts::General {

AsyncSemaphore::AsyncSemaphore(int initialCount, int maxCount)
    : _maxCount(maxCount), _count(initialCount) {
    if (maxCount < 1) throw rt::ArgumentOutOfRangeException("maxCount");
    if (initialCount < 0 || initialCount > maxCount) throw rt::ArgumentOutOfRangeException("initialCount");
}

rt::Task<> AsyncSemaphore::WaitAsync() {
    rt::TaskCompletionSource<> waiter;
    {
        std::lock_guard lock(_mutex);
        if (_count > 0) {
            --_count;
            return rt::CompletedTask();
        }
        // The stored copy and the local one share a task, so completing the queued copy finishes
        // the task returned below, even if that happens before the return.
        _waiters.push_back(waiter);
    }
    return waiter.Task();
}

void AsyncSemaphore::Release() {
    std::optional<rt::TaskCompletionSource<>> next;
    {
        std::lock_guard lock(_mutex);
        if (!_waiters.empty()) {
            // The slot changes hands without touching _count, so a newcomer cannot take it ahead
            // of the waiter.
            next = _waiters.front();
            _waiters.pop_front();
        } else {
            if (_count >= _maxCount) throw rt::InvalidOperationException("The semaphore has been released too often.");
            ++_count;
        }
    }
    // Completed after the lock is gone: the continuation runs right here and may call WaitAsync or
    // Release, which would deadlock on the non-recursive mutex.
    if (next) next->TrySetResult();
}

int AsyncSemaphore::CurrentCount() const {
    std::lock_guard lock(_mutex);
    return _count;
}

size_t AsyncSemaphore::WaiterCount() const {
    std::lock_guard lock(_mutex);
    return _waiters.size();
}

} // namespace VantorSDK::Scripts::General
