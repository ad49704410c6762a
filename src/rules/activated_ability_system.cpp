/*
 * Turns the activated-ability effects on a unit's card into an indexed list, tells whether one may
 * be used now, and carries out a use. The check and the use both find the ability through the same
 * index lookup and hand its cost to shared cost code, with one table of texts for the refusals. A
 * use goes through payment, usage count and effect in that order. The count is what a later check
 * reads, and it builds up until the owner of the system calls for a reset.
 */
#include "rules/activated_ability_system.h"

#include <algorithm>
#include <array>

#include "model/card/effect_values.h"

namespace veyra {

namespace {

constexpr const char* kInvalidIndex = "Invalid ability index";
constexpr const char* kMainPhaseOnly = "Can only use during Main Phase";
constexpr const char* kAlreadyUsed = "Already used this ability this turn";
constexpr const char* kUnitDead = "Unit is dead";
constexpr const char* kNotYourUnit = "Not your unit";

// Both checking and paying take their wording from this table. Designated initializers must follow
// the member order of AbilityCostTexts. In the two-argument texts the first number is the need and
// the second what is there: needing 3 with 1 at hand gives "Need 3 flow (have 1)".
const AbilityCostTexts kCostTexts{
    .emptyHand = nullptr,
    .tooFewCards = [](std::int64_t need, std::int64_t) { return "Need " + std::to_string(need) + " card(s) to discard"; },
    .tooLittleFlow =
        [](std::int64_t need, std::int64_t have) {
            return "Need " + std::to_string(need) + " flow (have " + std::to_string(have) + ")";
        },
    .wouldKill = [](std::int64_t, std::int64_t) -> std::string { return "Not enough HP to sacrifice (would kill unit)"; },
    .alreadyTapped = "Unit is already tapped",
    .mustSelectCard = "Must select a card to discard",
    .cardNotInHand = "Card not in hand",
    // The check ran before; paying spends flow down to 0 at most.
    .notEnoughFlowToPay = nullptr,
    .wouldKillToPay = nullptr,
};

AbilityCost abilityCost(const ActivatedAbility& ability) { return {ability.costType, ability.costAmount}; }

constexpr std::string_view kDiscardForFlow = "discard_for_flow";
constexpr std::string_view kSacrificeForDamage = "sacrifice_for_damage";
constexpr std::string_view kTapForBuff = "tap_for_buff";

// The first of `keys` in the parameters that holds a number, truncated.
std::optional<std::int64_t> firstNumber(const Json& parameters, std::array<const char*, 2> keys) {
    for (const char* key : keys) {
        auto it = parameters.find(key);
        // A missing key and a key without a usable number both pass the search on, so the order of
        // the keys is their priority: {"value": 3} still yields 3 when "flow_gain" is asked for
        // first.
        if (it == parameters.end()) continue;
        if (auto n = jsonInteger(*it)) return n;
    }
    return std::nullopt;
}

// The index counts activated abilities only, not all card effects: with effects passive,
// activated, activated, index 1 is the third effect. Returns a copy, because the list it is picked
// from dies with this call.
std::optional<ActivatedAbility> abilityAt(const UnitOnBoard& unit, std::int64_t index) {
    auto abilities = ActivatedAbilitySystem::getActivatedAbilities(unit);
    if (index < 0 || index >= static_cast<std::int64_t>(abilities.size())) return std::nullopt;
    return abilities[static_cast<std::size_t>(index)];
}

}  // namespace

AbilityUseResult AbilityUseResult::failure(std::string message) {
    AbilityUseResult result;
    result.message = std::move(message);
    return result;
}

std::vector<ActivatedAbility> ActivatedAbilitySystem::getActivatedAbilities(const UnitOnBoard& unit) {
    std::vector<ActivatedAbility> out;
    for (const CardEffect& effect : unit.card->effects) {
        if (effect.trigger == kTriggerActivatedAbility) out.push_back(ActivatedAbility::fromEffect(effect));
    }
    return out;
}

// Must test the same trigger as getActivatedAbilities, so that true means a list that is not
// empty; it skips reading the parameters.
bool ActivatedAbilitySystem::hasActivatedAbilities(const UnitOnBoard& unit) {
    return std::any_of(unit.card->effects.begin(), unit.card->effects.end(),
                       [](const CardEffect& e) { return e.trigger == kTriggerActivatedAbility; });
}

// The first failing test gives the reason, so the order decides what the player reads: a dead unit
// that also cannot pay is refused for the cost.
AbilityCheckResult ActivatedAbilitySystem::canUseAbility(const UnitOnBoard& unit, std::int64_t abilityIndex,
                                                         const GameState& state, GamePhase phase) const {
    auto refuse = [](std::string reason) { return AbilityCheckResult{false, std::move(reason)}; };
    const auto ability = abilityAt(unit, abilityIndex);
    if (!ability) return refuse(kInvalidIndex);
    // Frequency matters here only for the phase; how many uses are allowed comes from
    // maxUsesPerTurn below.
    if (ability->frequency == AbilityFrequency::oncePerMainPhase && phase != GamePhase::mainPhase) {
        return refuse(kMainPhaseOnly);
    }
    if (tracker_.getUsageCount(unit.id, abilityIndex) >= ability->maxUsesPerTurn) return refuse(kAlreadyUsed);

    // The cost is measured against the unit's owner, who need not be the current player until the
    // last test.
    const PlayerState& player = state.playerState(unit.owner);
    if (auto refusal = checkAbilityCost(abilityCost(*ability), unit, player, kCostTexts)) return refuse(*refusal);
    if (unit.currentHp < 1) return refuse(kUnitDead);
    if (unit.owner != state.currentPlayer) return refuse(kNotYourUnit);
    return AbilityCheckResult{true, std::nullopt};
}

AbilityUseResult ActivatedAbilitySystem::useAbility(UnitOnBoard& unit, std::int64_t abilityIndex, GameState& state,
                                                    const CardPtr& cardToDiscard) {
    const auto ability = abilityAt(unit, abilityIndex);
    if (!ability) return AbilityUseResult::failure(kInvalidIndex);
    const std::string& name = unit.card->name;
    log([&] { return std::string(name + " using ability: " + ability->effect); });

    PlayerState& player = state.playerState(unit.owner);
    // A refused payment returns before the use is recorded, so it does not count against the
    // limit.
    const AbilityCostPayment paid = payAbilityCost(abilityCost(*ability), unit, player, cardToDiscard, kCostTexts);
    if (paid.refusal) return AbilityUseResult::failure(*paid.refusal);
    if (ability->costType == AbilityCostType::sacrificeHp) log([&] { return std::string("  Sacrificed " + std::to_string(paid.hpSacrificed) + " HP"); });
    if (ability->costType == AbilityCostType::payFlow) log([&] { return std::string("  Paid " + std::to_string(paid.flowPaid) + " flow"); });
    if (paid.discardedCard) log([&] { return std::string("  Discarded: " + paid.discardedCard->name); });
    if (paid.tapped) log([&] { return std::string("  Unit tapped"); });
    tracker_.recordUsage(unit.id, abilityIndex);

    AbilityUseResult result;
    result.success = true;
    result.hpSacrificed = paid.hpSacrificed;
    const Json& parameters = ability->parameters;
    if (ability->effect == kDiscardForFlow) {
        // The gain comes after the payment on the same player: flow 5, cost 2 and gain 3 end at 6.
        // Without a number under either key the gain is 1.
        const std::int64_t gain = firstNumber(parameters, {"flow_gain", "value"}).value_or(1);
        // Not capped: the gain may lift flow above its maximum.
        player.flow += gain;
        result.flowGained = gain;
        log([&] { return std::string("  Gained " + std::to_string(gain) + " flow"); });
    } else if (ability->effect == kSacrificeForDamage) {
        const std::int64_t damage = firstNumber(parameters, {"damage", "value"}).value_or(0);
        log([&] { return std::string("  Would deal " + std::to_string(damage) + " damage (needs target selection)"); });
    } else if (ability->effect == kTapForBuff) {
        log([&] { return std::string("  Would apply buff (needs buff system)"); });
    } else {
        log([&] { return std::string("  Unknown effect type: " + ability->effect); });
    }
    result.message = name + ": " + ability->description;
    return result;
}

void ActivatedAbilitySystem::resetTurnUsage() {
    tracker_.resetAll();
    log([&] { return std::string("Reset all ability usage for new turn"); });
}

}  // namespace veyra
