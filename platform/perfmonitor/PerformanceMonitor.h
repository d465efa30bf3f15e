#pragma once
// Stand-in for the on-screen performance monitor (frame-rate, memory and audio graphs): a component that
// draws nothing and records each time it is shown (its object switched on), with a console line.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace platform::perfmonitor {

class PerformanceMonitor : public engine::Component {
public:
    void OnEnable() override;
    // How often the monitor was shown.
    int Activations() const { return _activations; }

private:
    int _activations = 0;
};

} // namespace platform::perfmonitor

RT_TYPE_NAME(platform::perfmonitor::PerformanceMonitor, "Platform.PerformanceMonitor")
