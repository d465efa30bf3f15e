#pragma once
// The one stored form of a UTC time in the preference store: a signed 64-bit value whose low 62 bits
// count 100-nanosecond ticks since 0001-01-01 00:00:00 and whose top two bits are 01 (the UTC mark),
// kept as its decimal text.
#include "runtime/TypeName.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace VantorSDK::Scripts::Extensions {

class StoredDate {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    StoredDate() = delete;

    static constexpr std::int64_t kUtcMark = std::int64_t{1} << 62;

    static std::int64_t ToStoredDate(TimePoint utc);
    // The mark bits are not looked at; the ticks must lie within what the clock holds.
    static TimePoint FromStoredDate(std::int64_t stored);

    static std::string ToText(TimePoint utc) { return std::to_string(ToStoredDate(utc)); }
    // The decimal text back to its time; a text that is not one (no whole number, a negative one, the
    // local-time mark, or a date the clock cannot hold) is an rt::FormatException saying why.
    static TimePoint Parse(const std::string& text);
};

} // namespace VantorSDK::Scripts::Extensions

RT_TYPE_NAME(VantorSDK::Scripts::Extensions::StoredDate, "VantorSDK.Scripts.Extensions.StoredDate")
