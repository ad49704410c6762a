/*
 * Checks that a running match stays consistent and that no tracked card object is lost or doubled.
 * A baseline is recorded first, from decks and hands or from the whole state of a match set up by
 * hand, and tributes are noted as they happen. check() then tests board, leaders and Flow, counts
 * the cards afresh against the baseline and returns the first mismatch as text. Cards are known by
 * address, so a baseline holds only while those objects live.
 */
#include "headless_match/match_invariants.h"

#include <unordered_set>

#include "match/card_activation_manager.h"
#include "model/match/player_state.h"
#include "model/unit/equipped_item.h"
#include "model/unit/unit_on_board.h"

namespace veyra::headless {

namespace {

std::string describe(const UnitOnBoard& unit) {
    return unit.id + " (" + (unit.card ? unit.card->name : "?") + ") at " + unit.position.toString();
}

const char* sideName(Player player) { return player == Player::player1 ? "player 1" : "player 2"; }

}  // namespace

void MatchInvariants::recordDealt(const GameState& state) {
    // Clears all three records, so one object can serve several matches in turn.
    dealt_.clear();
    tributed_.clear();
    uncapped_.clear();
    for (const auto* player : {state.player1.get(), state.player2.get()}) {
        // Counts rather than marks, because the same card object may fill several places: one
        // listed twice in a deck is expected twice.
        for (const auto& card : player->deck) ++dealt_[card.get()];
        for (const auto& card : player->hand) ++dealt_[card.get()];
    }
}

void MatchInvariants::recordSetUp(const GameState& state) {
    // Must come first, since it wipes the records that the rest of this method adds to.
    recordDealt(state);
    for (const auto* player : {state.player1.get(), state.player2.get()}) {
        for (const auto& card : player->graveyard) ++dealt_[card.get()];
        for (const auto& socket : player->socketSlots) {
            if (socket && socket->card) ++dealt_[socket->card.get()];
        }
    }
    for (const auto& [cell, unit] : state.units) {
        // A building that falls goes to no zone: its card is not tracked.
        if (unit->card && unit->category != UnitCategory::building) ++dealt_[unit->card.get()];
        // Remembered by unit, and excuses only the upper bound; negative HP is still an error for
        // it.
        if (unit->currentHp > unit->maxHp()) uncapped_.insert(unit.get());
        for (const auto& [slot, item] : unit->equippedItems) {
            if (item && item->card) ++dealt_[item->card.get()];
        }
    }
}

void MatchInvariants::recordTributed(const CardPtr& card) {
    // Each call lowers the expected count by one. Cards outside the baseline are ignored, as
    // check() compares only dealt ones.
    if (card && dealt_.count(card.get())) ++tributed_[card.get()];
}

std::optional<std::string> MatchInvariants::check(const GameState& state,
                                                  const CardActivationManager& activations) const {
    std::unordered_set<const UnitOnBoard*> seen;
    for (const auto& [cell, unit] : state.units) {
        if (!unit) return "empty unit entry at " + cell.toString();
        // insert reports false for a pointer already seen, which means one unit is listed under
        // two cells.
        if (!seen.insert(unit.get()).second) return "unit twice on the board: " + describe(*unit);
        if (unit->position != cell) return "unit " + describe(*unit) + " is listed under " + cell.toString();
        const Tile* tile = state.getTile(cell);
        if (!tile) return "unit off the board: " + describe(*unit);
        if (!tile->canBeEntered()) return "unit on a blocked tile: " + describe(*unit);
        // HP 0 is accepted here. HP 12 of 10 is an error unless the unit was already above its
        // maximum at set-up.
        if (unit->currentHp < 0 || (unit->currentHp > unit->maxHp() && !uncapped_.count(unit.get()))) {
            return "HP out of range for " + describe(*unit) + ": " + std::to_string(unit->currentHp) + " of " +
                   std::to_string(unit->maxHp());
        }
    }
    for (Player side : {Player::player1, Player::player2}) {
        const PlayerState& player = state.playerState(side);
        if (player.flow < 0) return std::string("negative Flow for ") + sideName(side);
        for (const auto* leader : {&player.championUnit, &player.castleUnit}) {
            const auto& unit = *leader;
            // A fallen leader need not be on the board, so only living ones are looked up.
            if (!unit || unit->currentHp <= 0) continue;
            const auto found = state.units.find(unit->position);
            // The cell must hold this very object, not just some unit.
            if (found == state.units.end() || found->second != unit) {
                return std::string("living leader of ") + sideName(side) + " not at its cell: " + describe(*unit);
            }
        }
    }

    // Every dealt card, by identity, is in exactly one place.
    std::unordered_map<const CardModel*, std::int64_t> counted;
    // Cards outside the baseline, such as ones created during play, are left out of the count.
    const auto count = [&](const CardPtr& card) {
        if (card && dealt_.count(card.get())) ++counted[card.get()];
    };
    for (const auto* player : {state.player1.get(), state.player2.get()}) {
        for (const auto& card : player->deck) count(card);
        for (const auto& card : player->hand) count(card);
        for (const auto& card : player->graveyard) count(card);
        for (const auto& socket : player->socketSlots) {
            if (socket) count(socket->card);
        }
    }
    for (const auto& [cell, unit] : state.units) {
        // unit needs no null check here: the first loop has already returned for an empty entry.
        count(unit->card);
        for (const auto& [slot, item] : unit->equippedItems) {
            if (item) count(item->card);
        }
    }
    // A play on display keeps its card in the hand until it resolves; only a
    // card cast from a socket has left its zone by then.
    if (activations.currentActivation && activations.currentActivation->fromSocket) {
        count(activations.currentActivation->card);
    }
    for (const auto& pending : activations.pendingActivations) {
        if (pending->fromSocket) count(pending->card);
    }

    // The map has no fixed order, so with several wrong cards any one of them may be the one
    // reported.
    for (const auto& [card, dealt] : dealt_) {
        const auto tributedIt = tributed_.find(card);
        // Dealt 2 and tributed 1 gives 1; finding 2 then reports "counted 2 times, expected 1". A
        // card missing from either map counts as 0.
        const std::int64_t expected = dealt - (tributedIt == tributed_.end() ? 0 : tributedIt->second);
        const auto countedIt = counted.find(card);
        const std::int64_t found = countedIt == counted.end() ? 0 : countedIt->second;
        if (found != expected) {
            return "card " + card->id + " counted " + std::to_string(found) + " times, expected " +
                   std::to_string(expected);
        }
    }
    return std::nullopt;
}

std::optional<std::string> MatchInvariants::checkTurnStartFlow(const GameState& state, Player starting) {
    const PlayerState& player = state.playerState(starting);
    // Flow equal to the cap passes: 10 of 10 is fine, 11 of 10 is reported.
    if (player.flow > player.maxFlow) {
        return std::string("Flow above its cap at a turn start for ") + sideName(starting) + ": " +
               std::to_string(player.flow) + " of " + std::to_string(player.maxFlow);
    }
    return std::nullopt;
}

}  // namespace veyra::headless
