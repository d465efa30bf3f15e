#include "sdk/Scripts/Measurement/TimingMeasurement.h"

#include "engine/Application.h"
#include "engine/RunStatic.h"

namespace VantorSDK::Scripts::Measurement {

std::mutex& TimingMeasurement::TimerLock() {
    static std::mutex lock;
    return lock;
}

namespace {
// The timers of the run.
engine::RunStatic<std::vector<std::shared_ptr<SamplerTimer>>> g_pool;
} // namespace

std::vector<std::shared_ptr<SamplerTimer>>& TimingMeasurement::TimerPool() { return *g_pool; }

namespace {
std::mutex g_probeLock;
TimingMeasurement::SamplerProbe g_probe;
} // namespace

void TimingMeasurement::SetSamplerProbeForTesting(SamplerProbe probe) {
    std::lock_guard lock(g_probeLock);
    g_probe = std::move(probe);
}

void TimingMeasurement::TellProbe(const std::string& taskName, bool started) {
    SamplerProbe probe;
    {
        std::lock_guard lock(g_probeLock);
        probe = g_probe;
    }
    if (probe) probe(taskName, started);
}

void SamplerTimer::Start() { TimingMeasurement::TellProbe(_taskName, true); }
void SamplerTimer::End() { TimingMeasurement::TellProbe(_taskName, false); }

std::shared_ptr<ISamplerTimer> TimingMeasurement::GetSampler(const std::optional<std::string>& taskName, bool singleUse,
                                                             bool startRunning, bool reportStartTime) {
    std::shared_ptr<SamplerTimer> timer;
    {
        std::lock_guard lock(TimerLock());
        auto& pool = TimerPool();
        if (!pool.empty()) {
            timer = std::move(pool.back());
            pool.pop_back();
        }
    }
    if (!timer) timer = std::make_shared<SamplerTimer>();
    timer->SetTaskName(taskName.value_or(std::string()));
    timer->Pooled = false;
    timer->ReportStartTime = reportStartTime;
    return timer;
}

void TimingMeasurement::ReturnToPool(std::shared_ptr<SamplerTimer> timer) {
    if (!timer) return;
    std::lock_guard lock(TimerLock());
    timer->Pooled = true;
    TimerPool().push_back(std::move(timer));
}

bool TimingMeasurement::IsDevelopmentBuild() { return engine::Application::isDebugBuild(); }

rt::Task<> TimingMeasurement::WrapVoid(rt::Task<> task, std::shared_ptr<ISamplerTimer> timer) {
    timer->Start();
    auto settled = co_await rt::Settle(task);
    timer->End();
    settled.ThrowIfFailed();
}

rt::Task<> TimingMeasurement::ProfileTask(rt::Task<> task, const std::optional<std::string>& functionName) {
    if (!task) throw rt::ArgumentNullException("task");
    if (!functionName) throw rt::ArgumentNullException("functionName");
    return WrapVoid(std::move(task), GetSampler(functionName, true, false, false));
}

rt::Task<> TimingMeasurement::Profiled(rt::Task<> task, const std::optional<std::string>& functionName) {
    if (!IsDevelopmentBuild()) return task;
    return ProfileTask(std::move(task), functionName);
}

} // namespace VantorSDK::Scripts::Measurement
