#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "model/card/card_model.h"
#include "model/match/game_state.h"

namespace veyra {
class CardActivationManager;
class UnitOnBoard;
}

namespace veyra::headless {

// The invariants of a running match, checked at its quiet points. Each check
// answers the first broken rule as text, or none.
class MatchInvariants {
public:
    // Records the dealt deck cards (decks and hands) by object identity.
    void recordDealt(const GameState& state);
    // Records every card of a match as it stands, for one set up by hand (a
    // scenario places units whose cards may be the very objects the decks
    // hold): the decks, hands, scrap piles and sockets, and the cards of the
    // units on the board (but a building's, which goes to no zone when it
    // falls) and of their items. A unit placed with more HP than
    // its maximum (a scenario's HP is set with no cap) keeps no upper bound.
    void recordSetUp(const GameState& state);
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
    std::unordered_set<const UnitOnBoard*> uncapped_;
};

}  // namespace veyra::headless
