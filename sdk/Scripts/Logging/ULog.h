#pragma once
// The SDK's logging facade. Every call writes a console line at once; once the backend connection is
// ready the text also goes to analytics as "debug_log" events ("generic_string_param"), long texts in
// pieces of at most 100 UTF-16 code units, and logged failures go to the crash reporter. Secrets (id
// tokens, push tokens) never reach a line; e-mail addresses are masked in what leaves the device.
//
// Main thread, except the two ...ThreadSafeQueued forms, which any thread may call.
#include "engine/RunStatic.h"
#include "platform/addressables/AsyncOperationHandle.h"
#include "platform/backend/FirebaseAnalytics.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Logging {

class ULog {
public:
    ULog() = delete;

    static constexpr const char* hexColor = "#CDF6FF";
    static constexpr size_t kMAX_LENGTH = 100;
    static constexpr size_t kTRUNCATED_LOG_LENGTH = 512;
    static constexpr const char* kDebugLogEvent = "debug_log";
    static constexpr const char* kDebugLogParameter = "generic_string_param";

    // Format arguments: a missing value is written "<null>".
    using Arg = std::optional<std::string>;

    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    static void LogLong(const std::string& text);
    static void LogVerbose(const std::string& text);
    static void LogTruncated(const std::string& text);
    static void LogFormat(const std::string& format, const std::vector<Arg>& args);
    static void LogErrorFormat(const std::string& format, const std::vector<Arg>& args);
    static void LogTagged(const std::string& text, const std::string& memberName);
    static void LogErrorTagged(const std::string& text, const std::string& memberName);
    static void LogTaggedVerbose(const std::string& text, const std::string& memberName);
    static void LogErrorThreadSafeQueued(const std::string& text);
    static void LogLongThreadSafeQueued(const std::string& text);
    static void Log(const std::exception_ptr& exception, const std::string& source, bool fullStackTrace,
                    bool logCrashlytics);
    // An asset-loading handle that is valid and has not succeeded (still running counts): the message as
    // an error, then the handle's failure, if it carries one. Nothing for any other handle.
    static void Log(const platform::addressables::AsyncOperationHandle<>& handle, const std::string& source,
                    const std::string& message);

    static void LogEvent(const std::string& name, std::vector<platform::backend::FirebaseAnalytics::Parameter> parameters);
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value);
    static void LogEvent(const std::string& name, const std::string& parameterName, double value);

    static bool IsFirebaseStarted();
    static bool IsVerbose();
    // Sends the first 100 units as one event and returns the rest (nothing before readiness).
    static std::string Send(const std::string& text);
    static void SendAll(const std::string& text);
    static void CheckLengthAndPreventBlanks(const std::string& text);

    // The "{0}".."{n}" expansion of the format forms.
    static std::string ExpandFormat(const std::string& format, const std::vector<Arg>& args);
    static std::string Colored(const std::string& text);

    // Sends the texts queued by the ...ThreadSafeQueued forms, once the backend connection is ready: a
    // singleton component, so it is defined with the singletons (sdk/Scripts/General/QueuedLogMessages.h).
    class QueuedLogMessages;

    // What logging needs of the backend connection, which sits above it: the SDK points these at the
    // connection and its remote configuration at start-up (VantorSDK::SetReaderHooks). Each starts every
    // run answering "no backend": nothing is sent, nothing is verbose.
    // Whether the connection is ready, making it when it does not exist yet.
    static engine::RunStatic<std::function<bool()>> StartBackend;
    // Whether the connection exists and is ready (makes nothing).
    static engine::RunStatic<std::function<bool()>> BackendReady;
    // The remote switch of verbose logging once the server's configuration is in; empty before.
    static engine::RunStatic<std::function<std::optional<bool>()>> RemoteVerboseLogging;

private:
    static void SendEvent(const std::string& text);
    // The texts of the ...ThreadSafeQueued forms that wait for the pump.
    static std::mutex& QueueLock();
    static std::deque<std::string>& QueuedMessages();
    static void Enqueue(std::string text);
    // Latched once per run.
    static engine::RunStatic<bool> _firebaseStarted;
    static engine::RunStatic<bool> _isVerbose;
};

} // namespace VantorSDK::Scripts::Logging

RT_TYPE_NAME(VantorSDK::Scripts::Logging::ULog, "VantorSDK.Scripts.Logging.ULog")
