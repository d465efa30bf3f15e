#pragma once
// The engine console: log, warning, error and exception lines. Lines go to the device output, stderr
// (unless switched off there, or while the logger is off), and to every sink; tests add a capture sink.
// Lines may carry colour markup ("<color=#0787FF>text</color>", "<color=red>"): the device output shows
// it as terminal colours when stderr is a terminal and strips it otherwise; sinks get the line as logged. Safe to call from any thread; sinks are called under the
// console's lock, one line at a time, so a sink must not log itself.
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* ToString(LogType type);

struct ConsoleLine {
    LogType type = LogType::Log;
    std::string message;
    // Name of the object the line was logged with, empty without one.
    std::string context;
};

class Console {
public:
    using Sink = std::function<void(const ConsoleLine&)>;
    using SinkId = std::uint64_t;

    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    // The failure's type, message and inner failures; origin (when given) says where it escaped from.
    static void LogException(const std::exception_ptr& error, const Object* context = nullptr,
                             std::string_view origin = {});
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);
    static void ClearSinks();
    // Whether lines are also written to stderr (on by default).
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
    // The logger switch: while off, the device output is silent; sinks still get every line. On at the
    // start of every engine run.
    static void SetLogEnabled(bool enabled);
    static bool LogEnabled();
    // "[Warning] text" and the like, as written to stderr.
    static std::string Format(const ConsoleLine& line);
    // The text with its colour markup as terminal colours (terminal) or without it; markup that is not
    // a known colour tag stays as written.
    static std::string RenderMarkup(std::string_view text, bool terminal);
};

} // namespace engine
