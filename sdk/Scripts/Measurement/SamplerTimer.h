#pragma once
// The one sampler: it keeps its name and flags and measures nothing (this system records no timings);
// only the test seam hears when one starts and ends.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Measurement/ISamplerTimer.h"

#include <string>

namespace VantorSDK::Scripts::Measurement {

class SamplerTimer final : public ISamplerTimer {
public:
    void Start() override;
    void End() override;
    void Release() override {}
    void Dispose() override {}
    const std::string& TaskName() const override { return _taskName; }
    void SetTaskName(std::string taskName) override { _taskName = std::move(taskName); }

    bool ReportStartTime = false;
    // True while the timer lies in the pool.
    bool Pooled = false;
    // Every timer is single-use; setting it changes nothing.
    bool SingleUse() const { return true; }
    void SetSingleUse(bool) {}

private:
    std::string _taskName;
};

} // namespace VantorSDK::Scripts::Measurement

RT_TYPE_NAME(VantorSDK::Scripts::Measurement::SamplerTimer, "VantorSDK.Scripts.Measurement.SamplerTimer")
