#pragma once
// A named sampler for a stretch of work, used as a scope: take it, do the work, dispose of it.
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Measurement {

class ISamplerTimer {
public:
    virtual ~ISamplerTimer() = default;
    virtual void Start() = 0;
    virtual void End() = 0;
    virtual void Release() = 0;
    virtual const std::string& TaskName() const = 0;
    virtual void SetTaskName(std::string taskName) = 0;
    virtual void Dispose() = 0;
};

} // namespace VantorSDK::Scripts::Measurement

RT_TYPE_NAME(VantorSDK::Scripts::Measurement::ISamplerTimer, "VantorSDK.Scripts.Measurement.ISamplerTimer")
