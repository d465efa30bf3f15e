#pragma once
// The pump of the logging facade's queued texts (ULog::LogErrorThreadSafeQueued, LogLongThreadSafeQueued):
// a singleton component that, once the backend connection is ready, sends them on the main thread each
// frame. It sits with the singletons, since logging itself reads nothing above it.
#include "sdk/Scripts/General/Singleton.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Logging {

class ULog::QueuedLogMessages : public General::Singleton<QueuedLogMessages> {
public:
    void Update() override;
    static void Enqueue(std::string text);
    static size_t PendingCount();

private:
    bool _canLog = false;
};

} // namespace VantorSDK::Scripts::Logging

RT_TYPE_NAME(VantorSDK::Scripts::Logging::ULog::QueuedLogMessages, "VantorSDK.Scripts.Logging.ULog.QueuedLogMessages")
