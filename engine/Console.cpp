#include "engine/Console.h"

#include "engine/Object.h"
#include "runtime/Exceptions.h"
#include "runtime/Threading.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {
struct ConsoleState {
    std::mutex mutex;
    std::map<Console::SinkId, Console::Sink> sinks;
    Console::SinkId nextId = 1;
    bool toStderr = true;
};
ConsoleState& State() {
    static auto* state = new ConsoleState; // outlives every static that may log at exit
    return *state;
}
} // namespace

const char* ToString(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

std::string Console::Format(const ConsoleLine& line) {
    std::string text;
    if (line.type != LogType::Log) text = std::string("[") + ToString(line.type) + "] ";
    text += line.message;
    if (!line.context.empty()) text += " (" + line.context + ")";
    return text;
}

void Console::Write(LogType type, std::string_view message, const Object* context) {
    ConsoleLine line{type, std::string(message), {}};
    // The context's name is read here, on the logging thread; objects are only named on the main thread.
    if (context && rt::IsMainThread()) line.context = context->name();
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.toStderr) {
        std::string text = Format(line);
        text += '\n';
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    for (auto& [id, sink] : state.sinks) {
        try {
            sink(line);
        } catch (...) {
            // A failing sink must not take the logging caller down with it.
        }
    }
}

void Console::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Console::LogWarning(std::string_view message, const Object* context) {
    Write(LogType::Warning, message, context);
}
void Console::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

void Console::LogException(const std::exception_ptr& error, const Object* context, std::string_view origin) {
    std::string text = error ? rt::ExceptionToString(error) : std::string("(no failure)");
    if (!origin.empty()) text += std::string(" [in ") + std::string(origin) + "]";
    Write(LogType::Exception, text, context);
}

Console::SinkId Console::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Console::RemoveSink(SinkId id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Console::ClearSinks() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.clear();
}

void Console::SetStderrEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.toStderr = enabled;
}

bool Console::StderrEnabled() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.toStderr;
}

} // namespace engine
