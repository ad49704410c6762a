/*
 * Sets up a match's id clock and randomness; ownClock_ is declared before ids_, so the stepped
 * clock exists when ids_ takes it.
 */
#include "base/match_context.h"

namespace veyra {

MatchContext::MatchContext() : ids_(Clock::system()) {}

MatchContext::MatchContext(std::uint64_t seed)
    : ownClock_(std::make_unique<SteppedClock>()), ids_(*ownClock_), random_(seed) {}

}  // namespace veyra
