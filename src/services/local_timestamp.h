#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veyra {

// Local date and time in ISO-8601 form with milliseconds and no zone
// designator, microseconds appended when not zero:
// "2026-12-14T15:04:05.123" or "2026-12-14T15:04:05.123456".
std::string localIsoTimestamp(std::int64_t microsSinceEpoch);

// A local date-time held by its written fields, so a text read and written
// again comes back unchanged (no round trip through the time zone).
struct LocalDateTime {
    std::int64_t year = 1970;
    std::int64_t month = 1;
    std::int64_t day = 1;
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    std::int64_t microsecond = 0;

    static LocalDateTime fromMicros(std::int64_t microsSinceEpoch);
    // Back to epoch microseconds through the same local time zone: the
    // inverse of fromMicros. A local time that a clock change skips or
    // repeats takes the zone's reading of it.
    std::int64_t toMicros() const;
    // The localIsoTimestamp form.
    std::string toString() const;
    bool operator==(const LocalDateTime&) const = default;
};

// Reads what localIsoTimestamp writes ("…T15:04:05.123", "…T15:04:05.123456")
// and the same text without a fraction ("…T15:04:05"). Any other shape, or a
// day or time that does not exist, gives nullopt.
std::optional<LocalDateTime> parseLocalIsoTimestamp(std::string_view text);

}  // namespace veyra
