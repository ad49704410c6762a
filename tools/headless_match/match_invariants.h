#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "model/card/card_model.h"
#include "model/match/game_state.h"

namespace veyra {
class CardActivationManager;
}

namespace veyra::headless {

// The invariants of a running match, checked at its quiet points. Each check
// answers the first broken rule as text, or none.
class MatchInvariants {
public:
    // Records the dealt deck cards (decks and hands) by object identity.
    void recordDealt(const GameState& state);
    // A tributed card leaves the game.
    void recordTributed(const CardPtr& card);

    // Units, leaders, HP, Flow and the card count.
    std::optional<std::string> check(const GameState& state, const CardActivationManager& activations) const;
    // At its own turn start, once the turn's Flow is worked out, a side's Flow
    // is at most its cap. The other side may hold more: a kill reward or a
    // discard for Flow fills the pool past the cap on purpose, and only that
    // side's next turn start brings it back under.
    static std::optional<std::string> checkTurnStartFlow(const GameState& state, Player starting);

private:
    std::unordered_map<const CardModel*, std::int64_t> dealt_;
    std::unordered_map<const CardModel*, std::int64_t> tributed_;
};

}  // namespace veyra::headless
