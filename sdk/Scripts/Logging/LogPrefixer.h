#pragma once
// A named logger: every line it writes starts with its name and ": ". It may be used from any thread:
// off the main thread the line is posted to the main thread and written in the next frame. Failures
// while logging are swallowed.
#include "platform/addressables/AsyncOperationHandle.h"
#include "runtime/TypeName.h"

#include <exception>
#include <memory>
#include <source_location>
#include <string>

namespace VantorSDK::Scripts::Logging {

class LogPrefixer {
public:
    // The logger of that name, created on first request and kept for the run.
    static LogPrefixer& Get(const std::string& name);
    template <class T>
    static LogPrefixer& Get() {
        return Get(rt::TypeName<T>().Name);
    }
    // The logger named after the calling function.
    static LogPrefixer& FromCurrentContext(std::source_location location = std::source_location::current());

    const std::string& PrependMessage() const { return _name; }
    std::string FormatMessage(const std::string& text) const { return _name + ": " + text; }

    void Log(const std::string& text) const;
    void LogLong(const std::string& text) const;
    void LogError(const std::string& text) const;
    void LogWarning(const std::string& text) const;
    void LogVerbose(const std::string& text) const;
    void Log(const std::exception_ptr& exception, const std::string& source) const;
    // The facade's handle form, unchanged: the logger's name is not used.
    void Log(const platform::addressables::AsyncOperationHandle<>& handle, const std::string& source,
             const std::string& message) const;
    void LogTagged(const std::string& text, const std::string& memberName) const;
    void LogErrorTagged(const std::string& text, const std::string& memberName) const;
    void LogErrorThreadSafeQueued(const std::string& text) const;

    explicit LogPrefixer(std::string name) : _name(std::move(name)) {}

private:
    std::string _name;
};

// The bare name of a function from its compiler signature ("void ns::Cls::Run(int)" gives "Run").
std::string MemberNameOf(const char* functionSignature);

} // namespace VantorSDK::Scripts::Logging

RT_TYPE_NAME(VantorSDK::Scripts::Logging::LogPrefixer, "VantorSDK.Scripts.Logging.LogPrefixer")
