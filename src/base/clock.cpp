#include "base/clock.h"

#include <chrono>

namespace veyra {

std::int64_t Clock::nowMillis() const {
    const auto us = nowMicros();
    // Floor division so times before the epoch stay consistent.
    return us >= 0 ? us / 1000 : -((-us + 999) / 1000);
}

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

std::int64_t SystemClock::nowMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace veyra
