#pragma once
// The analytics client: a collection switch, events with text, integer and double parameters, the
// user id and user properties. It records what it got, in order, with whether collection was on: the
// most recent records, up to a window a test may raise.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::backend {

class FirebaseAnalytics {
public:
    struct Parameter {
        Parameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
        Parameter(std::string name, const char* value) : Name(std::move(name)), Value(std::string(value)) {}
        Parameter(std::string name, std::int64_t value) : Name(std::move(name)), Value(value) {}
        Parameter(std::string name, int value) : Name(std::move(name)), Value(std::int64_t{value}) {}
        Parameter(std::string name, double value) : Name(std::move(name)), Value(value) {}

        std::string Name;
        std::variant<std::string, std::int64_t, double> Value;
        friend bool operator==(const Parameter&, const Parameter&) = default;
    };

    enum class RecordKind { CollectionEnabled, Event, UserId, UserProperty };
    struct Record {
        RecordKind Kind;
        std::string Name;                   // event or property name
        std::vector<Parameter> Parameters;  // of an event
        std::string Value;                  // user id, property value, "true"/"false" for the switch
        bool Collected = true;              // collection was on when it arrived
    };

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool IsAnalyticsCollectionEnabled();
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value);
    static void LogEvent(const std::string& name, const std::string& parameterName, double value);
    static void LogEvent(const std::string& name, std::vector<Parameter> parameters);
    static void SetUserId(const std::string& userId);
    static void SetUserProperty(const std::string& name, const std::string& value);

    // What arrived so far, in order; an InvalidOperationException once more arrived than the window holds.
    static std::vector<Record> Records();
    // Only the events, in order (failing as Records does).
    static std::vector<Record> Events();
    // How many of the latest records are kept (rt::RecentRecords::kDefaultWindow until raised).
    static void SetRecordWindowForTesting(std::size_t records);
    // Forgets the records, turns collection back on and restores the default window (a new engine boot,
    // a new test).
    static void ResetForTesting();

private:
    static void Add(Record record);
};

} // namespace platform::backend
