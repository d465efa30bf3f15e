/*
 * Keeps analytics calls in one process-wide record list instead of sending them anywhere. The
 * LogEvent overloads funnel into the one taking a parameter vector, which, like the user setters,
 * passes a Record to Add. Add stamps it with the collection switch and stores it, and Records and
 * Events read copies back. One mutex guards the switch and the list, so each record's stamp
 * matches the switch at the moment it was stored.
 */
#include "platform/backend/FirebaseAnalytics.h"

#include "runtime/RecentRecords.h"

#include <mutex>

namespace platform::backend {

namespace {
std::mutex g_mutex;
bool g_enabled = true;
rt::RecentRecords<FirebaseAnalytics::Record> g_records;
constexpr const char* kOwner = "the analytics stand-in";
} // namespace

void FirebaseAnalytics::Add(Record record) {
    std::lock_guard lock(g_mutex);
    // Overwrites the true that callers pass as a placeholder. With collection off the record is
    // still kept, only marked false.
    record.Collected = g_enabled;
    g_records.Add(std::move(record));
}

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(g_mutex);
    g_enabled = enabled;
    // Stored directly rather than through Add: g_mutex is already held and is not recursive, so
    // calling Add here would deadlock. The switch record therefore always counts as collected,
    // even when it turns collection off.
    g_records.Add(Record{RecordKind::CollectionEnabled, {}, {}, enabled ? "true" : "false", true});
}

bool FirebaseAnalytics::IsAnalyticsCollectionEnabled() {
    std::lock_guard lock(g_mutex);
    return g_enabled;
}

void FirebaseAnalytics::LogEvent(const std::string& name) { LogEvent(name, std::vector<Parameter>{}); }

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
    LogEvent(name, std::vector<Parameter>{Parameter(parameterName, value)});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value) {
    LogEvent(name, std::vector<Parameter>{Parameter(parameterName, value)});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
    LogEvent(name, std::vector<Parameter>{Parameter(parameterName, value)});
}

void FirebaseAnalytics::LogEvent(const std::string& name, std::vector<Parameter> parameters) {
    Add(Record{RecordKind::Event, name, std::move(parameters), {}, true});
}

void FirebaseAnalytics::SetUserId(const std::string& userId) { Add(Record{RecordKind::UserId, {}, {}, userId, true}); }

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Add(Record{RecordKind::UserProperty, name, {}, value, true});
}

std::vector<FirebaseAnalytics::Record> FirebaseAnalytics::Records() {
    std::lock_guard lock(g_mutex);
    return g_records.Read(kOwner);
}

std::vector<FirebaseAnalytics::Record> FirebaseAnalytics::Events() {
    // Records takes and releases the lock itself; the filtering then works on this call's own
    // copy.
    auto records = Records();
    std::erase_if(records, [](const Record& r) { return r.Kind != RecordKind::Event; });
    return records;
}

void FirebaseAnalytics::SetRecordWindowForTesting(std::size_t records) {
    std::lock_guard lock(g_mutex);
    g_records.SetWindow(records);
}

void FirebaseAnalytics::ResetForTesting() {
    std::lock_guard lock(g_mutex);
    g_enabled = true;
    g_records.Reset();
}

} // namespace platform::backend
