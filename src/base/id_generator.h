#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/clock.h"

namespace veyra {

// Runtime ids in readable, clock-based shapes that are still unique within the
// process: when the clock gives a value already issued for the same prefix
// (same millisecond, frozen clock, clock going back), the last numeric part
// is bumped past the last issued one.
class IdGenerator {
public:
    explicit IdGenerator(const Clock& clock = Clock::system()) : clock_(&clock) {}

    // prefix + "<ms>_<µs within the ms>", e.g. micros("bd_") -> "bd_1700000000123_456".
    std::string micros(std::string_view prefix);
    // prefix + "<ms>", e.g. millis("p1_token_") -> "p1_token_1700000000123".
    std::string millis(std::string_view prefix);
    // prefix + "<n>" with a per-prefix counter starting at 1.
    std::string counter(std::string_view prefix);

    // Shapes the game uses.
    std::string buffId() { return micros("bd_"); }
    std::string shieldId() { return micros("shield_"); }
    std::string tokenId(std::string_view owner) { return millis(std::string(owner) + "_token_"); }
    std::string unitId(std::string_view player) { return millis(std::string(player) + "_unit_"); }

    void setClock(const Clock& clock) { clock_ = &clock; }

    // The process-wide generator (on the system clock).
    static IdGenerator& global();

private:
    struct Last {
        std::int64_t major = INT64_MIN;
        std::int64_t minor = INT64_MIN;
    };
    const Clock* clock_;
    std::mutex mutex_;
    std::unordered_map<std::string, Last> last_;
};

}  // namespace veyra
