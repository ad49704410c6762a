#pragma once

#include <cstdint>
#include <memory>

#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log_sink.h"
#include "base/random_source.h"

namespace veyra {

// What one match owns for its ids, its randomness and its diagnostic lines,
// in one place. Match code (rules calls, the chain, orchestration, the AI)
// takes these from here and passes them on explicitly; it never reaches for
// IdGenerator::global() or an unseeded RandomSource. Not copyable: there is
// one per match.
class MatchContext {
public:
    // Real play: ids on the wall clock, a random seed from the system.
    MatchContext();
    // Seeded headless runs and tests: ids on a stepped clock, so the same seed
    // and the same calls give the same ids, draws and lines.
    explicit MatchContext(std::uint64_t seed);
    MatchContext(const MatchContext&) = delete;
    MatchContext& operator=(const MatchContext&) = delete;

    IdGenerator& ids() { return ids_; }
    RandomSource& random() { return random_; }
    // Empty unless set: nothing is built for nobody. The game connects it to
    // the console (printingSink()); a probe or headless run leaves it empty
    // or capturing.
    const LogSink& log() const { return log_; }
    void setLog(LogSink log) { log_ = std::move(log); }

private:
    std::unique_ptr<Clock> ownClock_;  // the stepped clock of a seeded match
    IdGenerator ids_;
    RandomSource random_;
    LogSink log_;
};

}  // namespace veyra
