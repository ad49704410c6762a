/*
 * Names the kinds of card play and decides what the opponent may see of a pending play and whether
 * it may respond. Only a summon depends on what the opponent's side can see on the board.
 */
#include "model/match/card_activation.h"

namespace veyra {

std::string_view valueName(CardActivationType value) {
    switch (value) {
        case CardActivationType::summon: return "summon";
        case CardActivationType::spell: return "spell";
        case CardActivationType::trap: return "trap";
        case CardActivationType::effect: return "effect";
        case CardActivationType::equipment: return "equipment";
    }
    return "summon";
}

std::string toString(CardActivationType value) { return "CardActivationType." + std::string(valueName(value)); }

bool CardActivation::canOpponentSeeTarget(const GameState& state) const {
    if (type != CardActivationType::summon) return true;
    // Without a square there is nothing to see, so a summon cast that way allows no response
    // either.
    if (!targetPosition) return false;
    return state.isVisibleTo(*targetPosition, opponentOf(player));
}

bool CardActivation::canOpponentRespond(const GameState& state) const {
    switch (type) {
        case CardActivationType::spell:
        case CardActivationType::trap: return true;
        case CardActivationType::summon: return canOpponentSeeTarget(state);
        default: return true;
    }
}

}  // namespace veyra
