/*
 * Turns cost names into kinds, tests whether a cost can be met, and then takes it from the player
 * or the unit. checkAbilityCost changes nothing and returns the first refusal it meets, while
 * payAbilityCost changes the hand, flow, HP or tapped state. Paying repeats only those checks
 * whose texts are set, so run the check first.
 */
#include "rules/ability_cost.h"

#include <algorithm>

#include "rules/ability_cost_reading.h"

namespace veyra {

// Knows only the canonical spellings: "flow" gives none here, while normalisedCostType first turns
// it into "pay_flow".
AbilityCostKind abilityCostKindFromText(const std::string& type) {
    if (type == kCostDiscardCard) return AbilityCostKind::discardCard;
    if (type == kCostPayFlow) return AbilityCostKind::payFlow;
    if (type == kCostSacrificeHp) return AbilityCostKind::sacrificeHp;
    if (type == kCostTap) return AbilityCostKind::tap;
    return AbilityCostKind::none;
}

// The text functions are called without a null test, so the one belonging to the cost's kind must
// be set.
std::optional<std::string> checkAbilityCost(const AbilityCost& cost, const UnitOnBoard& unit,
                                            const PlayerState& player, const AbilityCostTexts& texts) {
    const std::int64_t need = cost.amount;
    switch (cost.kind) {
        case AbilityCostKind::discardCard: {
            // With this text set, an empty hand is refused even when the needed count is 0.
            if (texts.emptyHand && player.hand.empty()) return texts.emptyHand;
            const auto have = static_cast<std::int64_t>(player.hand.size());
            if (have < need) return texts.tooFewCards(need, have);
            break;
        }
        case AbilityCostKind::payFlow:
            if (player.flow < need) return texts.tooLittleFlow(need, player.flow);
            break;
        // At 3 HP a cost of 3 is refused, while a cost of 2 passes and leaves 1.
        case AbilityCostKind::sacrificeHp:
            // The unit must keep at least 1 HP.
            if (need >= unit.currentHp) return texts.wouldKill(need, unit.currentHp);
            break;
        case AbilityCostKind::tap:
            if (texts.alreadyTapped && unit.isTapped) return texts.alreadyTapped;
            break;
        case AbilityCostKind::none:
            break;
    }
    return std::nullopt;
}

AbilityCostPayment payAbilityCost(const AbilityCost& cost, UnitOnBoard& unit, PlayerState& player,
                                  const CardPtr& cardToDiscard, const AbilityCostTexts& texts) {
    AbilityCostPayment paid;
    // Each refusal returns before its case changes anything, so the other fields keep their
    // defaults. mustSelectCard and cardNotInHand arrive here untested and must not be null for a
    // discard cost.
    auto refuse = [&paid](const char* text) {
        paid.refusal = text;
        return paid;
    };
    const std::int64_t amount = cost.amount;
    switch (cost.kind) {
        case AbilityCostKind::discardCard:
            if (!cardToDiscard) return refuse(texts.mustSelectCard);
            if (std::find(player.hand.begin(), player.hand.end(), cardToDiscard) == player.hand.end()) {
                return refuse(texts.cardNotInHand);
            }
            player.discardCard(cardToDiscard);
            paid.discardedCard = cardToDiscard;
            break;
        case AbilityCostKind::payFlow:
            // With the text set, flow 2 against a cost of 3 is refused and stays 2; without it,
            // spendFlow decides how far flow drops.
            if (texts.notEnoughFlowToPay) {
                if (player.flow < amount) return refuse(texts.notEnoughFlowToPay);
                player.flow -= amount;
            } else {
                player.spendFlow(amount);
            }
            paid.flowPaid = amount;
            break;
        case AbilityCostKind::sacrificeHp:
            if (texts.wouldKillToPay && amount >= unit.currentHp) return refuse(texts.wouldKillToPay);
            // Taken straight from currentHp, so unlike takeDamage the unit's DEF does not lessen
            // the cost.
            unit.currentHp -= amount;
            paid.hpSacrificed = amount;
            break;
        case AbilityCostKind::tap:
            // The same text switches tapping on for both the check and the payment; without it the
            // unit stays as it was and `tapped` remains false.
            if (!texts.alreadyTapped) break;
            unit.isTapped = true;
            paid.tapped = true;
            break;
        case AbilityCostKind::none:
            break;
    }
    return paid;
}

}  // namespace veyra
