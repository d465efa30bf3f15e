/*
 * Passes each log line with its level to one replaceable, process-wide sink, and drops it while
 * none is set.
 */
#include "platform/backend/BackendLog.h"

#include <memory>
#include <mutex>

namespace platform::backend {

namespace {
std::mutex g_mutex;
std::shared_ptr<const BackendLog::Sink> g_sink;
} // namespace

void BackendLog::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    // An empty function becomes null, which Write reads as no sink. Shared ownership keeps the old
    // sink alive for a Write that is still calling it.
    g_sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
}

void BackendLog::Info(const std::string& line) { Write(Level::Info, line); }
void BackendLog::Warning(const std::string& line) { Write(Level::Warning, line); }
void BackendLog::Error(const std::string& line) { Write(Level::Error, line); }

void BackendLog::Write(Level level, const std::string& line) {
    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    // Called outside the lock so that a sink may log or replace itself.
    if (sink) (*sink)(level, line);
}

} // namespace platform::backend
