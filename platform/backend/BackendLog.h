#pragma once
// The stand-in's own logging hook. The program routes it to its console; tests capture it. Lines never
// carry passwords, tokens or e-mail addresses: callers log operations, uids and error codes only.
#include <functional>
#include <string>

namespace platform::backend {

class BackendLog {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level level, const std::string& line)>;

    // Replaces the sink (an empty one drops every line). Safe from any thread.
    static void SetSink(Sink sink);
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);

private:
    static void Write(Level level, const std::string& line);
};

} // namespace platform::backend
