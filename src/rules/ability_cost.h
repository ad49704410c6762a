#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/card/ability_cost_kind.h"
#include "model/card/card_model.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

struct AbilityCost {
    AbilityCostKind kind = AbilityCostKind::none;
    std::int64_t amount = 0;
};

// The canonical cost texts ("discard_card", "pay_flow", "sacrifice_hp",
// "tap"); any other text is no cost.
AbilityCostKind abilityCostKindFromText(const std::string& type);

// The refusal texts of one kind of ability. The two kinds word their
// refusals differently and check a little differently, so each passes its
// own; the checks and the payment are the same code.
struct AbilityCostTexts {
    // An empty hand refused before the count is compared; null: the count alone decides.
    const char* emptyHand = nullptr;
    std::string (*tooFewCards)(std::int64_t need, std::int64_t have) = nullptr;
    std::string (*tooLittleFlow)(std::int64_t need, std::int64_t have) = nullptr;
    std::string (*wouldKill)(std::int64_t need, std::int64_t have) = nullptr;
    // Null: a tap cost is neither checked nor paid.
    const char* alreadyTapped = nullptr;
    // Refusals at payment time.
    const char* mustSelectCard = nullptr;
    const char* cardNotInHand = nullptr;
    // Null: flow and HP are not checked again when paying (flow is spent down to 0).
    const char* notEnoughFlowToPay = nullptr;
    const char* wouldKillToPay = nullptr;
};

// Null when the unit's owner can pay, else the refusal.
std::optional<std::string> checkAbilityCost(const AbilityCost& cost, const UnitOnBoard& unit,
                                            const PlayerState& player, const AbilityCostTexts& texts);

struct AbilityCostPayment {
    // Set when nothing was paid because the payment was refused.
    std::optional<std::string> refusal;
    CardPtr discardedCard;
    std::int64_t flowPaid = 0;
    std::int64_t hpSacrificed = 0;
    bool tapped = false;
};

// Pays the cost. A discard cost discards the one given card, whatever the
// amount: the amount only gates the check.
AbilityCostPayment payAbilityCost(const AbilityCost& cost, UnitOnBoard& unit, PlayerState& player,
                                  const CardPtr& cardToDiscard, const AbilityCostTexts& texts);

}  // namespace veyra
