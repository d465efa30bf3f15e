/*
 * Holds log text in ULog's queue until the backend is ready, then writes it out oldest first from
 * Update.
 */
#include "sdk/Scripts/General/QueuedLogMessages.h"

namespace VantorSDK::Scripts::Logging {

void ULog::QueuedLogMessages::Enqueue(std::string text) { ULog::Enqueue(std::move(text)); }

size_t ULog::QueuedLogMessages::PendingCount() {
    std::lock_guard lock(QueueLock());
    return QueuedMessages().size();
}

void ULog::QueuedLogMessages::Update() {
    if (IsShuttingDown()) return;
    // Readiness is asked for on each update until it is first true, then remembered; messages stay
    // queued meanwhile.
    if (!_canLog) {
        _canLog = (*BackendReady)();
        if (!_canLog) return;
    }
    std::lock_guard lock(QueueLock());
    auto& queue = QueuedMessages();
    while (!queue.empty()) {
        std::string text = std::move(queue.front());
        queue.pop_front();
        LogLong(text);
    }
}

} // namespace VantorSDK::Scripts::Logging
