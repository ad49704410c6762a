/*
 * Builds small matches in memory for tests. Cards come with or without stats, a GameState gets one
 * PlayerState per side, and units are written directly into its unit map. Board holds the state by
 * shared pointer, so a system given that pointer works on the very match the helpers read back.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra::chaintest {

// A card with stats (HP, ATK, DEF) unless hp is negative.
inline CardPtr makeCard(const std::string& id, const std::string& name, std::int64_t hp = 10, std::int64_t atk = 0,
                        std::int64_t def = 0, bool structure = false) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = name;
    card->type = "unit";
    // Zero still creates stats; only a negative hp such as -1 leaves card->stats unset.
    if (hp >= 0) {
        CardStats stats;
        stats.hp = hp;
        stats.atk = atk;
        stats.def = def;
        stats.isStructure = structure;
        card->stats = stats;
    }
    return card;
}

// An empty 15 x 15 match with two sides and no units; units are put straight
// into the unit map (no placement checks, no log lines).
struct Board {
    std::shared_ptr<GameState> state;
    int counter = 0;

    Board() {
        auto champion = makeCard("champion_card", "Champion", 30);
        auto p1 = std::make_shared<PlayerState>(Player::player1, "P1", champion, nullptr, std::vector<CardPtr>{});
        auto p2 = std::make_shared<PlayerState>(Player::player2, "P2", champion, nullptr, std::vector<CardPtr>{});
        state = std::make_shared<GameState>(p1, p2);
    }

    UnitPtr add(const std::string& name, Player owner, Position cell, std::int64_t hp = 10,
                UnitCategory category = UnitCategory::unit, CardPtr card = nullptr) {
        if (!card) card = makeCard("card_" + name, name, hp);
        // The counter runs across both sides, so two units of one name differ: Knight_1, then
        // Knight_2.
        auto unit = std::make_shared<UnitOnBoard>(card, name + "_" + std::to_string(++counter), owner, cell,
                                                  UnitOptions{.category = category});
        // Set from the argument even when a card is passed in, so its own hp does not decide the
        // starting value.
        unit->currentHp = hp;
        // A unit already in this cell is replaced.
        state->units.insert_or_assign(cell, unit);
        return unit;
    }

    PlayerState& side(Player player) const { return state->playerState(player); }
    bool onBoard(const UnitPtr& unit) const {
        // Needs position and map key to agree, and the very same object in the cell.
        auto it = state->units.find(unit->position);
        return it != state->units.end() && it->second == unit;
    }
};

}  // namespace veyra::chaintest
