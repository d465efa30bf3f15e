/*
 * Counts each enabling of the component and logs it, so showing it twice gives 2.
 */
#include "platform/perfmonitor/PerformanceMonitor.h"

#include "engine/Console.h"

namespace platform::perfmonitor {

void PerformanceMonitor::OnEnable() {
    ++_activations;
    engine::Console::Log("PerformanceMonitor: showing the frame-rate, memory and audio graphs");
}

} // namespace platform::perfmonitor
