#pragma once

#include <cstdint>

namespace veyra {

// Wall-clock time, injectable so that tests can freeze or step it.
class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since the Unix epoch.
    virtual std::int64_t nowMicros() const = 0;
    std::int64_t nowMillis() const;

    // The process's real clock.
    static Clock& system();
};

class SystemClock : public Clock {
public:
    std::int64_t nowMicros() const override;
};

// A clock that only moves when told to.
class FakeClock : public Clock {
public:
    explicit FakeClock(std::int64_t micros = 1'700'000'000'000'000) : micros_(micros) {}
    std::int64_t nowMicros() const override { return micros_; }
    void setMicros(std::int64_t micros) { micros_ = micros; }
    void advanceMicros(std::int64_t delta) { micros_ += delta; }
    void advanceMillis(std::int64_t delta) { micros_ += delta * 1000; }

private:
    std::int64_t micros_;
};

// A clock that moves on by a fixed step at every reading. A seeded headless
// run or a test hands it to the match's IdGenerator: ids still differ from one
// another, and the same sequence of calls gives the same ids run after run.
// Not for sharing between threads.
class SteppedClock : public Clock {
public:
    explicit SteppedClock(std::int64_t startMicros = 1'700'000'000'000'000, std::int64_t stepMicros = 1000)
        : next_(startMicros), step_(stepMicros) {}
    std::int64_t nowMicros() const override {
        const std::int64_t now = next_;
        next_ += step_;
        return now;
    }

private:
    mutable std::int64_t next_;
    std::int64_t step_;
};

}  // namespace veyra
