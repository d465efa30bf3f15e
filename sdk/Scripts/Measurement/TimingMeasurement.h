#pragma once
// Named samplers and a task wrapper for timing work. Nothing is measured or reported in this system:
// samplers are empty scopes, and Profiled hands the very task back except in development builds (the
// engine's debug-build flag), where it wraps it in a task that completes exactly as the given one does.
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Measurement/SamplerTimer.h"

#include <exception>
#include <functional>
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

    // Test control: told of every sampler's start and end (its name; true at the start), from the
    // thread that starts or ends it.
    using SamplerProbe = std::function<void(const std::string& taskName, bool started)>;
    static void SetSamplerProbeForTesting(SamplerProbe probe);
    static void TellProbe(const std::string& taskName, bool started);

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

// A named sampler held for a scope: taken and started when made, ended and disposed of when it goes (a
// step that fails or a routine that stops ends it too).
class SamplerScope {
public:
    explicit SamplerScope(const std::string& taskName) : _timer(TimingMeasurement::GetSampler(taskName)) {
        _timer->Start();
    }
    ~SamplerScope() {
        _timer->End();
        _timer->Dispose();
    }
    SamplerScope(const SamplerScope&) = delete;
    SamplerScope& operator=(const SamplerScope&) = delete;

private:
    std::shared_ptr<ISamplerTimer> _timer;
};

} // namespace VantorSDK::Scripts::Measurement

RT_TYPE_NAME(VantorSDK::Scripts::Measurement::TimingMeasurement, "VantorSDK.Scripts.Measurement.TimingMeasurement")
