/*
 * Converts between system clock times and the marked tick count, going through whole microseconds
 * counted from 1970. Parse checks the text, the sign and the range in that order before it hands
 * the value to FromStoredDate, which checks nothing itself.
 */
#include "sdk/Scripts/Extensions/StoredDate.h"

#include "runtime/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace VantorSDK::Scripts::Extensions {

namespace {
constexpr std::int64_t kTicksPerMicrosecond = 10;
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL; // 1970-01-01 in ticks since 0001-01-01
// The low 62 bits; masking clears the mark and the sign bit together.
constexpr std::int64_t kTicksMask = StoredDate::kUtcMark - 1;

using Micros = std::chrono::microseconds;
using Clock = std::chrono::system_clock;

// The ticks of the earliest and latest microsecond the system clock holds.
constexpr std::int64_t MicrosToTicks(std::int64_t micros) { return kUnixEpochTicks + micros * kTicksPerMicrosecond; }
// Each limit is pulled in by one microsecond, and the lower one never goes below tick 0, the start
// of year one.
constexpr std::int64_t kEarliestTicks =
    std::max<std::int64_t>(0, MicrosToTicks(std::chrono::duration_cast<Micros>(Clock::duration::min()).count() + 1));
constexpr std::int64_t kLatestTicks = MicrosToTicks(std::chrono::duration_cast<Micros>(Clock::duration::max()).count() - 1);
} // namespace

std::int64_t StoredDate::ToStoredDate(TimePoint utc) {
    const auto micros = std::chrono::duration_cast<Micros>(utc.time_since_epoch()).count();
    // The ticks must be non-negative and below bit 62 for the OR to act as an addition: 1970 gives
    // 621355968000000000 + 4611686018427387904 = 5233041986427387904.
    return MicrosToTicks(micros) | kUtcMark;
}

StoredDate::TimePoint StoredDate::FromStoredDate(std::int64_t stored) {
    const std::int64_t ticks = stored & kTicksMask;
    // Ticks below a microsecond are dropped: 15 ticks past 1970 give 1 microsecond.
    return TimePoint(Micros((ticks - kUnixEpochTicks) / kTicksPerMicrosecond));
}

StoredDate::TimePoint StoredDate::Parse(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        throw rt::FormatException("'" + text + "' is not a stored date (a whole number of 64 bits)");
    // The top bit set is a local time, which this form never holds.
    if (value < 0) throw rt::FormatException("'" + text + "' is not a stored UTC date");
    const std::int64_t ticks = value & kTicksMask;
    if (ticks < kEarliestTicks || ticks > kLatestTicks)
        throw rt::FormatException("'" + text + "' is a date outside the range this clock holds");
    return FromStoredDate(value);
}

} // namespace VantorSDK::Scripts::Extensions
