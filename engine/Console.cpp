/*
 * Takes log messages from any thread and hands each one to stderr, to the registered sinks and to
 * the message event. The logging calls all end in Write, which does the stderr output and the
 * sinks under one mutex and raises the event after releasing it. The event is raised on the main
 * thread, either directly or through the main queue. Colour markup is rendered just for stderr;
 * sinks and event handlers receive the message with its tags intact.
 */
#include "engine/Console.h"

#include "engine/LogMessages.h"

#include "engine/ColorUtility.h"
#include "engine/Object.h"
#include "engine/RunStatic.h"
#include "runtime/Exceptions.h"
#include "runtime/Threading.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <unistd.h>

namespace engine {

namespace {
struct ConsoleState {
    // Guards the sinks, nextId and toStderr. logEnabled is atomic and needs no lock, and terminal
    // does not change after construction.
    std::mutex mutex;
    // Ordered by id, so sinks are called in the order they were added.
    std::map<Console::SinkId, Console::Sink> sinks;
    Console::SinkId nextId = 1;
    bool toStderr = true;
    std::atomic<bool> logEnabled{true};
    // Whether stderr is a terminal, asked once.
    bool terminal = ::isatty(STDERR_FILENO) == 1;
};
ConsoleState& State() {
    static auto* state = new ConsoleState; // outlives every static that may log at exit
    return *state;
}
// The colour names the markup knows besides "#RRGGBB" and its kin.
std::optional<Color> NamedColor(std::string_view name) {
    // Matched exactly and with case, so "Red" is not found.
    static const std::pair<std::string_view, Color> kNames[] = {
        {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},   {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},    {"lime", {0, 1, 0, 1}},    {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},      {"cyan", {0, 1, 1, 1}},    {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.65f, 0, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& [known, color] : kNames)
        if (known == name) return color;
    return std::nullopt;
}

std::optional<Color> MarkupColor(std::string_view value) {
    // Strips one pair of matching quotes. The size check keeps a lone quote character from
    // counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        Color color;
        if (ColorUtility::TryParseHtmlString(value, color)) return color;
        return std::nullopt;
    }
    return NamedColor(value);
}

std::string TerminalColor(const Color& color) {
    // Clamps, scales to 0..255 and rounds: 0.5 becomes 127.5 and so 128, and 1.7 becomes 255.
    auto channel = [](float v) { return std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255))); };
    return "\x1b[38;2;" + channel(color.r) + ";" + channel(color.g) + ";" + channel(color.b) + "m";
}

// Resets the foreground colour alone and leaves other terminal attributes as they are.
constexpr std::string_view kDefaultColor = "\x1b[39m";

RunStatic<LogMessages::Event> g_logMessages;

} // namespace

// Scans once from left to right, consuming the tags it understands and copying everything else
// byte by byte. Without a terminal the understood tags are simply dropped.
std::string Console::RenderMarkup(std::string_view text, bool terminal) {
    static constexpr std::string_view kOpen = "<color=", kClose = "</color>";
    std::string out;
    out.reserve(text.size());
    std::vector<Color> open; // the colours of the tags still open, innermost last
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, kOpen.size(), kOpen) == 0) {
            const size_t end = text.find('>', i + kOpen.size());
            if (end != std::string_view::npos) {
                // When the tag has no closing bracket or the colour is unknown, control falls
                // through to the plain copy below, so the tag stays visible as text. Nothing is
                // pushed either, so its closing tag does not count as a match for it.
                if (auto color = MarkupColor(text.substr(i + kOpen.size(), end - i - kOpen.size()))) {
                    open.push_back(*color);
                    if (terminal) out += TerminalColor(*color);
                    i = end + 1;
                    continue;
                }
            }
        } else if (!open.empty() && text.compare(i, kClose.size(), kClose) == 0) {
            open.pop_back();
            // Returns to the enclosing colour: with blue inside red, the first closing tag emits
            // red again and the second emits the default.
            if (terminal) out += open.empty() ? std::string(kDefaultColor) : TerminalColor(open.back());
            i += kClose.size();
            continue;
        }
        out += text[i++];
    }
    // Tags left open must not colour whatever the terminal prints next.
    if (terminal && !open.empty()) out += kDefaultColor;
    return out;
}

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

// A warning "low" with the context "Board" becomes "[Warning] low (Board)"; a plain log line gets
// no prefix.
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
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (state.toStderr && state.logEnabled.load(std::memory_order_relaxed)) {
            std::string text = RenderMarkup(Format(line), state.terminal);
            text += '\n';
            // Written in one call under the lock, so lines logged by different threads do not mix.
            std::fwrite(text.data(), 1, text.size(), stderr);
        }
        // Sinks run with the mutex held, and it is not recursive: a sink must not log or add or
        // remove sinks itself.
        for (auto& [id, sink] : state.sinks) {
            try {
                sink(line);
            } catch (...) {
                // A failing sink must not take the logging caller down with it.
            }
        }
    }
    // Outside the lock: a handler may log.
    if (rt::IsMainThread()) {
        g_logMessages->Raise(line.message, type);
    } else if (!g_logMessages->Empty()) {
        // The message is moved into the closure because line ends with this call. Handlers see it
        // when the main queue runs the closure.
        rt::MainQueue().Post([message = std::move(line.message), type] { g_logMessages->Raise(message, type); });
    }
}

LogMessages::Event& LogMessages::Received() { return *g_logMessages; }

void Console::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Console::LogWarning(std::string_view message, const Object* context) {
    Write(LogType::Warning, message, context);
}
void Console::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

// A null error is logged as "(no failure)", and a non-empty origin is appended as " [in origin]".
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

// Waits for the mutex, so once it returns to another thread the sink is neither running nor called
// again. An unknown id is ignored.
void Console::RemoveSink(SinkId id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

// nextId is not reset, so an id from before the clearing cannot remove a sink added later.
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

// Silences stderr alone; sinks and event handlers still get every message.
void Console::SetLogEnabled(bool enabled) { State().logEnabled.store(enabled, std::memory_order_relaxed); }

bool Console::LogEnabled() { return State().logEnabled.load(std::memory_order_relaxed); }

} // namespace engine
