/*
 * Keeps log lines, exceptions, user ids and switch changes in memory and hands the recent ones
 * back. The logging calls build a Record and pass it to Add, which stamps it with the current
 * collection switch; the switch marks records but does not hold them back. One mutex guards the
 * switch and the records together, so each stamp matches the record's place in the order.
 */
#include "platform/backend/FirebaseCrashlytics.h"

#include "runtime/RecentRecords.h"

#include "runtime/Exceptions.h"

#include <mutex>

namespace platform::backend {

namespace {
std::mutex g_mutex;
bool g_enabled = true;
rt::RecentRecords<FirebaseCrashlytics::Record> g_records;
constexpr const char* kOwner = "the crash-report stand-in";
} // namespace

void FirebaseCrashlytics::Add(Record record) {
    std::lock_guard lock(g_mutex);
    // Overwrites what the caller put in Collected, so the true in the callers' initialisers has no
    // effect.
    record.Collected = g_enabled;
    g_records.Add(std::move(record));
}

bool FirebaseCrashlytics::IsCrashlyticsCollectionEnabled() {
    std::lock_guard lock(g_mutex);
    return g_enabled;
}

void FirebaseCrashlytics::SetCrashlyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(g_mutex);
    g_enabled = enabled;
    // Adds directly, because Add would lock g_mutex again and std::mutex is not recursive. The
    // change counts as collected even when it turns collection off.
    g_records.Add(Record{RecordKind::CollectionEnabled, enabled ? "true" : "false", {}, {}, true});
}

void FirebaseCrashlytics::Log(const std::string& message) { Add(Record{RecordKind::Log, message, {}, {}, true}); }

void FirebaseCrashlytics::LogException(const std::exception_ptr& error) {
    if (!error) return;
    Add(Record{RecordKind::Exception, rt::ExceptionMessage(error), rt::ExceptionTypeName(error),
               rt::ExceptionToString(error), true});
}

void FirebaseCrashlytics::LogException(const std::exception& error) {
    // Runtime exceptions give their own type name and full text; for others what() fills both Text
    // and Details.
    if (auto own = dynamic_cast<const rt::Exception*>(&error)) {
        Add(Record{RecordKind::Exception, own->Message(), own->TypeFullName(), own->ToString(), true});
        return;
    }
    Add(Record{RecordKind::Exception, error.what(), "System.Exception", error.what(), true});
}

void FirebaseCrashlytics::SetUserId(const std::string& userId) {
    Add(Record{RecordKind::UserId, userId, {}, {}, true});
}

std::vector<FirebaseCrashlytics::Record> FirebaseCrashlytics::Records() {
    std::lock_guard lock(g_mutex);
    return g_records.Read(kOwner);
}

void FirebaseCrashlytics::SetRecordWindowForTesting(std::size_t records) {
    std::lock_guard lock(g_mutex);
    g_records.SetWindow(records);
}

void FirebaseCrashlytics::ResetForTesting() {
    std::lock_guard lock(g_mutex);
    g_enabled = true;
    g_records.Reset();
}

} // namespace platform::backend
