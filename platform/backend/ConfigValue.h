#pragma once
// One remote-configuration value: its text and where it came from, with the typed readings.
#include "runtime/Enum.h"

#include <string>

namespace platform::backend {

enum class ValueSource {
    StaticValue,  // neither fetched nor defaulted: "", false, 0
    RemoteValue,  // activated from the backend
    DefaultValue, // from the defaults
};

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : _text(std::move(text)), _source(source) {}

    const std::string& StringValue() const { return _text; }
    // "1", "true", "t", "yes", "y", "on" (any case) read as true, anything else as false.
    bool BooleanValue() const;
    // The whole text as a 64-bit integer (surrounding white space allowed); rt::FormatException otherwise.
    long long LongValue() const;
    // The whole text as a number in the invariant format; rt::FormatException otherwise.
    double DoubleValue() const;
    ValueSource Source() const { return _source; }

private:
    std::string _text;
    ValueSource _source = ValueSource::StaticValue;
};

} // namespace platform::backend

RT_ENUM_NAMES(platform::backend::ValueSource, {platform::backend::ValueSource::StaticValue, "StaticValue"},
              {platform::backend::ValueSource::RemoteValue, "RemoteValue"},
              {platform::backend::ValueSource::DefaultValue, "DefaultValue"})
