#pragma once

#include <cstdint>
#include <string>

namespace veyra {

// Local date and time in ISO-8601 form with milliseconds and no zone
// designator, microseconds appended when not zero:
// "2026-12-14T15:04:05.123" or "2026-12-14T15:04:05.123456".
std::string localIsoTimestamp(std::int64_t microsSinceEpoch);

}  // namespace veyra
