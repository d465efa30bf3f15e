#pragma once
// A counting semaphore whose waits are tasks, so a routine of work can wait for a slot without blocking
// its thread. Waiters get slots in the order they asked; a slot given back while someone waits passes
// straight to the first waiter, whose continuation runs inside Release (outside the lock). Any thread.
#include "runtime/Task.h"

#include <deque>
#include <memory>
#include <mutex>

namespace VantorSDK::Scripts::General {

class AsyncSemaphore {
public:
    explicit AsyncSemaphore(int initialCount = 1, int maxCount = 1);
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    // Completes once a slot is granted (at once when one is free).
    rt::Task<> WaitAsync();
    // Gives a slot back; InvalidOperationException "The semaphore has been released too often." when
    // that would exceed the maximum.
    void Release();
    int CurrentCount() const;
    size_t WaiterCount() const;

private:
    const int _maxCount;
    mutable std::mutex _mutex;
    int _count;
    std::deque<rt::TaskCompletionSource<>> _waiters;
};

// A slot held until the holder goes: it gives the slot back however the holder's scope ends. It keeps its
// semaphore alive, so a sequence that outlives the semaphore's owner still gives the slot back safely.
class HeldSlot {
public:
    explicit HeldSlot(std::shared_ptr<AsyncSemaphore> semaphore) : _semaphore(std::move(semaphore)) {}
    HeldSlot(const HeldSlot&) = delete;
    HeldSlot& operator=(const HeldSlot&) = delete;
    ~HeldSlot() {
        if (_semaphore) _semaphore->Release();
    }

private:
    std::shared_ptr<AsyncSemaphore> _semaphore;
};

} // namespace VantorSDK::Scripts::General
