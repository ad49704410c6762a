#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

// The kind of a card play. The order is part of the contract: screens pick
// their label and colour by index.
enum class CardActivationType { summon, spell, trap, effect, equipment };
std::string_view valueName(CardActivationType value);
// "CardActivationType.summon".
std::string toString(CardActivationType value);

// One pending card play; never changed once built.
struct CardActivation {
    CardPtr card;
    Player player = Player::player1;
    CardActivationType type = CardActivationType::summon;
    // A unit card cast without a square is placed after the resolution.
    std::optional<Position> targetPosition{};
    // The target of a spell, or the unit that receives an item.
    UnitPtr targetUnit{};
    std::optional<std::vector<UnitPtr>> tributeUnits{};
    // Cast from a socket slot: the card has already left the slot and was
    // never in the hand.
    bool fromSocket = false;

    bool requiresTribute() const { return tributeUnits && !tributeUnits->empty(); }
    bool canOpponentSeeTarget(const GameState& state) const;
    bool canOpponentRespond(const GameState& state) const;
};
using CardActivationPtr = std::shared_ptr<const CardActivation>;

// What the activation overlay shows.
struct CardActivationDisplayInfo {
    CardPtr card;
    CardActivationType type = CardActivationType::summon;
    bool isTargetVisible = false;
    // Absent when hidden or when the play has none.
    std::optional<Position> targetPosition{};
};

}  // namespace veyra
