#pragma once

// A match state for rule-system tests: two players with empty decks and the
// fixed board, and pieces put straight onto it.

#include <memory>
#include <string>
#include <vector>

#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "rules_fixtures.h"

namespace veyra::test {

inline std::shared_ptr<GameState> newMatch() {
    auto player1 = std::make_shared<PlayerState>(Player::player1, "Alice", makeCard(R"({"id": "champ1"})"), nullptr,
                                                 std::vector<CardPtr>{});
    auto player2 = std::make_shared<PlayerState>(Player::player2, "Bob", makeCard(R"({"id": "champ2"})"), nullptr,
                                                 std::vector<CardPtr>{});
    return std::make_shared<GameState>(player1, player2);
}

// Builds the unit and puts it on its cell without the placement log.
inline std::shared_ptr<UnitOnBoard> put(GameState& state, const UnitSetup& setup) {
    auto unit = makeUnit(setup);
    state.units.insert_or_assign(unit->position, unit);
    return unit;
}

// Puts `count` new cards ("Card 0", "Card 1", ...) into the hand; returns the hand.
inline std::vector<CardPtr> deal(PlayerState& player, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        player.hand.push_back(makeCard(R"({"id": "c)" + n + R"(", "name": "Card )" + n + R"("})"));
    }
    return player.hand;
}

}  // namespace veyra::test
