#include "sdk/Scripts/Logging/ULog.h"

#include "engine/Application.h"

#include "engine/Console.h"
#include "platform/backend/FirebaseCrashlytics.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/FunctionsException.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Logging/FailureLookup.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "SharedSDK/Scripts/General/ThreadDetect.h"

namespace VantorSDK::Scripts::Logging {

using platform::backend::FirebaseAnalytics;
using platform::backend::FirebaseCrashlytics;

engine::RunStatic<bool> ULog::_firebaseStarted{false};
engine::RunStatic<bool> ULog::_isVerbose{false};
engine::RunStatic<std::function<bool()>> ULog::StartBackend{[] { return false; }};
engine::RunStatic<std::function<bool()>> ULog::BackendReady{[] { return false; }};
engine::RunStatic<std::function<std::optional<bool>()>> ULog::RemoteVerboseLogging{[] { return std::optional<bool>(); }};

namespace {
// Console text: tokens never show, e-mail addresses may (the console stays on the device).
std::string ForConsole(const std::string& text) { return LogRedaction::Redact(text, false); }
std::string ForAnalytics(const std::string& text) { return LogRedaction::Redact(text, true); }

} // namespace

std::string ULog::Colored(const std::string& text) { return rt::Format("<color={0}>{1}</color>", hexColor, text); }

bool ULog::IsFirebaseStarted() {
    if (_firebaseStarted) return true;
    // The first log call of a run creates the backend connection.
    if ((*StartBackend)()) _firebaseStarted = true;
    return _firebaseStarted;
}

bool ULog::IsVerbose() {
    if (_isVerbose) return true;
    if (!IsFirebaseStarted()) return false;
    const std::optional<bool> remote = (*RemoteVerboseLogging)();
    if (!remote) return false;
    _isVerbose = *remote;
    return _isVerbose;
}

void ULog::SendEvent(const std::string& text) {
    FirebaseAnalytics::LogEvent(kDebugLogEvent, kDebugLogParameter, text);
}

std::string ULog::Send(const std::string& text) {
    if (!IsFirebaseStarted()) return {};
    auto piece = rt::Utf16Prefix(text, kMAX_LENGTH);
    SendEvent(std::string(piece));
    return text.substr(piece.size());
}

void ULog::SendAll(const std::string& text) {
    // Redacted before cutting, so that no piece holds part of a secret.
    std::string rest = ForAnalytics(text);
    while (!rest.empty()) {
        if (!IsFirebaseStarted()) return;
        rest = Send(rest);
    }
}

void ULog::CheckLengthAndPreventBlanks(const std::string& text) {
    if (rt::Utf16Length(text) > kMAX_LENGTH) engine::Console::LogError("this message is too long => " + ForConsole(text));
}

void ULog::Log(const std::string& text) {
    engine::Console::Log(Colored(ForConsole(text)));
    if (IsFirebaseStarted()) SendEvent(ForAnalytics(text));
}

void ULog::LogWarning(const std::string& text) {
    std::string prefixed = text.empty() ? text : "[WARNING]: " + text;
    engine::Console::LogWarning(Colored(ForConsole(prefixed)));
    SendAll(prefixed);
}

void ULog::LogError(const std::string& text) {
    engine::Console::LogError(Colored("ERROR: " + ForConsole(text)));
    SendAll("[ERROR]: " + text);
}

void ULog::LogLong(const std::string& text) {
    engine::Console::Log(ForConsole(text));
    SendAll(text);
}

void ULog::LogVerbose(const std::string& text) {
    if (IsVerbose())
        LogLong(text);
    else
        engine::Console::Log("[VERBOSE (muted)] " + ForConsole(text));
}

void ULog::LogTruncated(const std::string& text) {
    if (text.empty()) return;
    LogLong("[trunc] " + std::string(rt::Utf16Prefix(text, kTRUNCATED_LOG_LENGTH)));
}

std::string ULog::ExpandFormat(const std::string& format, const std::vector<Arg>& args) {
    std::string out = format;
    for (size_t i = 0; i < args.size(); ++i)
        out = rt::Replace(out, "{" + std::to_string(i) + "}", args[i] ? *args[i] : std::string("<null>"));
    return out;
}

void ULog::LogFormat(const std::string& format, const std::vector<Arg>& args) { Log(ExpandFormat(format, args)); }

void ULog::LogErrorFormat(const std::string& format, const std::vector<Arg>& args) {
    std::string text = "ERROR: " + ExpandFormat(format, args);
    engine::Console::LogError(Colored(ForConsole(text)));
    if (IsFirebaseStarted()) SendEvent(ForAnalytics(text));
}

namespace {
std::string Tagged(const std::string& text, const std::string& memberName) {
    return memberName.empty() ? text : "[" + memberName + "] " + text;
}
} // namespace

void ULog::LogTagged(const std::string& text, const std::string& memberName) { Log(Tagged(text, memberName)); }
void ULog::LogErrorTagged(const std::string& text, const std::string& memberName) {
    LogError(Tagged(text, memberName));
}
void ULog::LogTaggedVerbose(const std::string& text, const std::string& memberName) {
    LogVerbose(Tagged(text, memberName));
}

void ULog::LogErrorThreadSafeQueued(const std::string& text) {
    if (SharedSDK::Scripts::General::ThreadDetect::IsMainThread() && _firebaseStarted) {
        LogError(text);
        return;
    }
    engine::Console::LogError(Colored("ERROR: " + ForConsole(text)));
    Enqueue("[ERROR]: " + text);
}

void ULog::LogLongThreadSafeQueued(const std::string& text) {
    if (SharedSDK::Scripts::General::ThreadDetect::IsMainThread() && _firebaseStarted) {
        LogLong(text);
        return;
    }
    engine::Console::Log(ForConsole(text));
    Enqueue(text);
}

void ULog::Log(const std::exception_ptr& exception, const std::string& source, bool fullStackTrace,
               bool logCrashlytics) {
    if (!exception) {
        LogError(source + ": <null exception>");
        return;
    }
    // Where the failure was made: its first line only, unless the whole trace is asked for or the build
    // is a debug build.
    std::string trace = rt::ExceptionStackTrace(exception);
    if (!fullStackTrace && !engine::Application::isDebugBuild()) trace = trace.substr(0, trace.find('\n'));
    const platform::backend::FunctionsException* functions = nullptr;
    const platform::backend::FirebaseException* firebase = nullptr;
    if (FindFailure(exception, functions)) {
        LogError(rt::Format("{0}: functions exception code {1}; {2}; {3}", source,
                            rt::EnumToString(functions->ErrorCode()), functions->Message(), trace));
        if (logCrashlytics) FirebaseCrashlytics::LogException(*functions);
        return;
    }
    if (FindFailure(exception, firebase)) {
        LogError(rt::Format("{0}: firebase exception code {1}; {2}; {3}", source, firebase->ErrorCode(),
                            firebase->Message(), trace));
        if (logCrashlytics) FirebaseCrashlytics::LogException(*firebase);
        return;
    }
    if (const auto* aggregate = rt::ExceptionAs<rt::AggregateException>(exception)) {
        for (const auto& inner : aggregate->InnerExceptions())
            Log(inner, source + "/inner", fullStackTrace, logCrashlytics);
        return;
    }
    std::string type = rt::ExceptionTypeName(exception);
    LogError(source + ": exception type " + rt::SimpleName(type) + ": " + rt::ExceptionMessage(exception) + "; " + trace);
    if (logCrashlytics) FirebaseCrashlytics::LogException(exception);
}

void ULog::Log(const platform::addressables::AsyncOperationHandle<>& handle, const std::string& source,
               const std::string& message) {
    if (!handle.IsValid() || handle.Status() == platform::addressables::AsyncOperationStatus::Succeeded) return;
    LogError(message);
    if (auto failure = handle.OperationException()) Log(failure, source, false, true);
}

void ULog::LogEvent(const std::string& name, std::vector<FirebaseAnalytics::Parameter> parameters) {
    if (!IsFirebaseStarted()) {
        engine::Console::LogError("event '" + name + "' wasn't logged, Firebase isn't ready yet");
        return;
    }
    FirebaseAnalytics::LogEvent(name, std::move(parameters));
}

void ULog::LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
    LogEvent(name, {FirebaseAnalytics::Parameter(parameterName, value)});
}
void ULog::LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value) {
    LogEvent(name, {FirebaseAnalytics::Parameter(parameterName, value)});
}
void ULog::LogEvent(const std::string& name, const std::string& parameterName, double value) {
    LogEvent(name, {FirebaseAnalytics::Parameter(parameterName, value)});
}

// --- the queue of the pump (General/QueuedLogMessages) ------------------------------------------------

std::mutex& ULog::QueueLock() {
    static std::mutex lock;
    return lock;
}

namespace {
// The texts of the run, under QueueLock.
engine::RunStatic<std::deque<std::string>> g_queued;
} // namespace

std::deque<std::string>& ULog::QueuedMessages() { return *g_queued; }

void ULog::Enqueue(std::string text) {
    std::lock_guard lock(QueueLock());
    QueuedMessages().push_back(std::move(text));
}

} // namespace VantorSDK::Scripts::Logging
