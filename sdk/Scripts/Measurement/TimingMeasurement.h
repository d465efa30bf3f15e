#pragma once
// Named samplers and a task wrapper for timing work. Nothing is measured or reported in this system:
// samplers are empty scopes, and Profiled hands the very task back except in development builds (the
// engine's debug-build flag), where it wraps it in a task that completes exactly as the given one does.
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Measurement/SamplerTimer.h"

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Measurement {

class TimingMeasurement {
public:
    TimingMeasurement() = delete;

    // A timer from the pool or a new one, named (null: the empty name), not started. Any thread.
    static std::shared_ptr<ISamplerTimer> GetSampler(const std::optional<std::string>& taskName, bool singleUse = true,
                                                     bool startRunning = false, bool reportStartTime = false);
    // Any thread.
    static void ReturnToPool(std::shared_ptr<SamplerTimer> timer);

    // A task that completes as the given one does (same value, failure or cancellation), with a sampler
    // around the wait. Null task: ArgumentNullException "task"; null name: "functionName".
    static rt::Task<> ProfileTask(rt::Task<> task, const std::optional<std::string>& functionName);
    template <class T>
    static rt::Task<T> ProfileTask(rt::Task<T> task, const std::optional<std::string>& functionName) {
        if (!task) throw rt::ArgumentNullException("task");
        if (!functionName) throw rt::ArgumentNullException("functionName");
        return Wrap<T>(std::move(task), GetSampler(functionName, true, false, false));
    }

    // Development builds: ProfileTask. Otherwise the given task itself, arguments unexamined.
    static rt::Task<> Profiled(rt::Task<> task, const std::optional<std::string>& functionName);
    template <class T>
    static rt::Task<T> Profiled(rt::Task<T> task, const std::optional<std::string>& functionName) {
        if (!IsDevelopmentBuild()) return task;
        return ProfileTask<T>(std::move(task), functionName);
    }

private:
    static bool IsDevelopmentBuild();
    static rt::Task<> WrapVoid(rt::Task<> task, std::shared_ptr<ISamplerTimer> timer);
    template <class T>
    static rt::Task<T> Wrap(rt::Task<T> task, std::shared_ptr<ISamplerTimer> timer) {
        timer->Start();
        auto settled = co_await rt::Settle(task);
        timer->End();
        co_return std::move(settled).Value();
    }

    static std::mutex& TimerLock();
    static std::vector<std::shared_ptr<SamplerTimer>>& TimerPool();
};

} // namespace VantorSDK::Scripts::Measurement

RT_TYPE_NAME(VantorSDK::Scripts::Measurement::TimingMeasurement, "VantorSDK.Scripts.Measurement.TimingMeasurement")
