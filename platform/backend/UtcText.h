#pragma once
// Times of the development backend's replies as ISO 8601 UTC text, to the second ("2024-05-01T10:20:30Z").
#include <cstdint>
#include <ctime>
#include <string>

namespace platform::backend {

inline std::string IsoUtc(std::int64_t ms) {
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

} // namespace platform::backend
