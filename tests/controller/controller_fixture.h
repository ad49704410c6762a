/*
 * Builds the smallest pieces the controller tests need: a card with little more than a name, a
 * type and hit points, a two-player state with no units, and a way to run queued Qt events. Units
 * are written directly into the state, so no game rule is applied to them.
 */
#pragma once

#include <QCoreApplication>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra::controllertest {

// The id is derived from the name, so two cards made with the same name share an id while being
// separate objects.
inline std::shared_ptr<CardModel> makeCard(const std::string& name, const std::string& type = "unit",
                                           std::int64_t hp = 10) {
    auto card = std::make_shared<CardModel>();
    card->id = "card_" + name;
    card->name = name;
    card->type = type;
    CardStats stats;
    stats.hp = hp;
    card->stats = stats;
    return card;
}

// Two sides named "P1" and "P2" on an empty board; units go straight into the
// unit map.
struct SmallMatch {
    std::shared_ptr<GameState> state;

    SmallMatch() {
        auto p1 = std::make_shared<PlayerState>(Player::player1, "P1", makeCard("Champion1"), nullptr,
                                                std::vector<CardPtr>{});
        auto p2 = std::make_shared<PlayerState>(Player::player2, "P2", makeCard("Champion2"), nullptr,
                                                std::vector<CardPtr>{});
        state = std::make_shared<GameState>(p1, p2);
    }

    // The unit map is keyed by cell: adding to an occupied cell replaces the unit there.
    std::shared_ptr<UnitOnBoard> add(const std::string& name, Player owner, Position cell) {
        auto unit = std::make_shared<UnitOnBoard>(makeCard(name), name, owner, cell);
        state->units.insert_or_assign(cell, unit);
        return unit;
    }
    // Moves a unit in the map as the match would.
    void move(const std::shared_ptr<UnitOnBoard>& unit, Position cell) { state->moveUnit(unit, cell); }
};

// Repeats because handling one event may post another. It does not wait for timers.
inline void drainEvents() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

}  // namespace veyra::controllertest
