#pragma once
// The crash reporter: a collection switch, log lines, non-fatal exception reports and the user id.
// It records what it got, in order, with whether collection was on: the most recent records, up to a
// window a test may raise.
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

namespace platform::backend {

class FirebaseCrashlytics {
public:
    enum class RecordKind { CollectionEnabled, Log, Exception, UserId };
    struct Record {
        RecordKind Kind;
        std::string Text;     // the log line, the exception's message, the user id, "true"/"false"
        std::string TypeName; // of a reported exception ("System.InvalidOperationException", ...)
        std::string Details;  // of a reported exception: its full text with inner failures
        bool Collected = true;
    };

    static bool IsCrashlyticsCollectionEnabled();
    static void SetCrashlyticsCollectionEnabled(bool enabled);
    static void Log(const std::string& message);
    // A non-fatal report of a failure.
    static void LogException(const std::exception_ptr& error);
    static void LogException(const std::exception& error);
    static void SetUserId(const std::string& userId);

    // What arrived so far, in order; an InvalidOperationException once more arrived than the window holds.
    static std::vector<Record> Records();
    // How many of the latest records are kept (rt::RecentRecords::kDefaultWindow until raised).
    static void SetRecordWindowForTesting(std::size_t records);
    // Forgets the records, turns collection back on and restores the default window.
    static void ResetForTesting();

private:
    static void Add(Record record);
};

} // namespace platform::backend
