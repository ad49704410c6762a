#pragma once

#include <cstdint>
#include <string>

#include "base/clock.h"

namespace veyra {

// Local date and time in ISO-8601 form without a zone designator, with
// milliseconds and, when not zero, the microseconds after them:
// "2026-03-01T14:05:09.123" or "2026-03-01T14:05:09.123456".
std::string localTimeStamp(std::int64_t microsSinceEpoch);
inline std::string localTimeStamp(const Clock& clock) { return localTimeStamp(clock.nowMicros()); }

}  // namespace veyra
