/*
 * Builds prefixed log lines and passes them to ULog, for the most part by way of the main thread.
 * Loggers live in one map shared by the process and are not removed, so a reference from Get stays
 * valid. The text is put together on the calling thread and captured by value, then OnMainThread
 * runs the call or posts it. The handle form and the queued error form call ULog directly.
 */
#include "sdk/Scripts/Logging/LogPrefixer.h"

#include "SharedSDK/Scripts/General/ThreadHelper.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <functional>
#include <map>
#include <mutex>

namespace VantorSDK::Scripts::Logging {

using SharedSDK::Scripts::General::ThreadDetect;
using SharedSDK::Scripts::General::ThreadHelper;

namespace {
// A function-local static is constructed on first use, so a logger can be requested even during
// static initialization.
std::mutex& PrefixersLock() {
    static std::mutex lock;
    return lock;
}
// Allocated once and not deleted, so no destructor at exit invalidates loggers still in use. Hold
// PrefixersLock while touching the map.
std::map<std::string, std::unique_ptr<LogPrefixer>>& Prefixers() {
    static auto* prefixers = new std::map<std::string, std::unique_ptr<LogPrefixer>>;
    return *prefixers;
}

// The ULog call at once on the main thread, posted from any other; nothing escapes.
void OnMainThread(std::function<void()> call) {
    // The try covers a direct call and the act of posting. A posted call runs after this block has
    // ended, so its outcome is left to rt::Forget.
    try {
        if (ThreadDetect::IsMainThread())
            call();
        else
            rt::Forget(ThreadHelper::RunOnMainThread(std::move(call)), "LogPrefixer");
    } catch (...) {
    }
}
} // namespace

// Parameters are cut off first because they may hold spaces and "::" themselves: "int
// A::F(std::string s)" becomes "int A::F", then "A::F", then "F". A null signature gives an empty
// name.
std::string MemberNameOf(const char* functionSignature) {
    std::string signature = functionSignature ? functionSignature : "";
    auto paren = signature.find('(');
    std::string head = signature.substr(0, paren);
    auto space = head.rfind(' ');
    if (space != std::string::npos) head = head.substr(space + 1);
    auto colons = head.rfind("::");
    if (colons != std::string::npos) head = head.substr(colons + 2);
    return head;
}

// A new name first gets a null slot, filled under the same lock, so two threads asking at once
// share one logger. If creation throws, the slot stays null and the next request tries again.
LogPrefixer& LogPrefixer::Get(const std::string& name) {
    std::lock_guard lock(PrefixersLock());
    auto& slot = Prefixers()[name];
    if (!slot) slot = std::make_unique<LogPrefixer>(name);
    return *slot;
}

// The default argument is evaluated where the call is written, so a helper wrapping this call
// would give its own name to the logger.
LogPrefixer& LogPrefixer::FromCurrentContext(std::source_location location) {
    return Get(MemberNameOf(location.function_name()));
}

void LogPrefixer::Log(const std::string& text) const {
    OnMainThread([message = FormatMessage(text)] { ULog::Log(message); });
}
void LogPrefixer::LogLong(const std::string& text) const {
    OnMainThread([message = FormatMessage(text)] { ULog::LogLong(message); });
}
void LogPrefixer::LogError(const std::string& text) const {
    OnMainThread([message = FormatMessage(text)] { ULog::LogError(message); });
}
void LogPrefixer::LogWarning(const std::string& text) const {
    OnMainThread([message = FormatMessage(text)] { ULog::LogWarning(message); });
}
void LogPrefixer::LogVerbose(const std::string& text) const {
    OnMainThread([message = FormatMessage(text)] { ULog::LogVerbose(message); });
}
// The captured exception_ptr keeps the exception alive until a posted call has run. Name "Shop"
// and source "Buy" give "Shop:Buy".
void LogPrefixer::Log(const std::exception_ptr& exception, const std::string& source) const {
    OnMainThread([exception, full = _name + ":" + source] { ULog::Log(exception, full, false, true); });
}

void LogPrefixer::Log(const platform::addressables::AsyncOperationHandle<>& handle, const std::string& source,
                      const std::string& message) const {
    ULog::Log(handle, source, message);
}

// Both branches write the same text, such as "Shop [Buy]: ok"; off the main thread it is posted as
// a plain Log.
void LogPrefixer::LogTagged(const std::string& text, const std::string& memberName) const {
    std::string message = _name + " [" + memberName + "]: " + text;
    if (ThreadDetect::IsMainThread())
        OnMainThread([message] { ULog::LogTagged(message, "LogTagged"); });
    else
        OnMainThread([message] { ULog::Log(message); });
}

void LogPrefixer::LogErrorTagged(const std::string& text, const std::string& memberName) const {
    OnMainThread([message = _name + " [" + memberName + "]: " + text] { ULog::LogErrorTagged(message, "LogErrorTagged"); });
}

// This bypasses OnMainThread and its catch, so it needs its own, which also covers the formatting.
void LogPrefixer::LogErrorThreadSafeQueued(const std::string& text) const {
    try {
        ULog::LogErrorThreadSafeQueued(FormatMessage(text));
    } catch (...) {
    }
}

} // namespace VantorSDK::Scripts::Logging
