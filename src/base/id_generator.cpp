/*
 * Builds ids by appending clock readings or a count to a prefix, remembering the last value issued
 * per prefix and id shape. The map holding that memory is shared by the three builders, so each
 * one touches it only under the mutex and formats its text after releasing it.
 */
#include "base/id_generator.h"

namespace veyra {

std::string IdGenerator::micros(std::string_view prefix) {
    const std::int64_t now = clock_->nowMicros();
    std::int64_t ms = now / 1000;
    std::int64_t us = now % 1000;
    {
        std::lock_guard lock(mutex_);
        Last& last = last_[std::string(prefix) + "\x01us"];
        // The two parts compare as a pair. If 5_999 was issued last, a reading of 5 ms and 10 µs
        // gives 5_1000: the second part may pass 999, and nothing carries into the milliseconds.
        if (ms < last.major || (ms == last.major && us <= last.minor)) {
            ms = last.major;
            us = last.minor + 1;
        }
        last.major = ms;
        last.minor = us;
    }
    std::string id(prefix);
    id += std::to_string(ms);
    id += '_';
    id += std::to_string(us);
    return id;
}

std::string IdGenerator::millis(std::string_view prefix) {
    std::int64_t ms = clock_->nowMillis();
    {
        std::lock_guard lock(mutex_);
        Last& last = last_[std::string(prefix) + "\x01ms"];
        if (ms <= last.major) ms = last.major + 1;
        last.major = ms;
    }
    return std::string(prefix) + std::to_string(ms);
}

std::string IdGenerator::counter(std::string_view prefix) {
    std::int64_t n;
    {
        std::lock_guard lock(mutex_);
        Last& last = last_[std::string(prefix) + "\x01n"];
        // A new entry starts at INT64_MIN, so it is lifted to 0 first and the first id gets 1.
        if (last.major < 0) last.major = 0;
        n = ++last.major;
    }
    return std::string(prefix) + std::to_string(n);
}

IdGenerator& IdGenerator::global() {
    static IdGenerator generator;
    return generator;
}

}  // namespace veyra
