/*
 * Carries a unit's battle ability from card data to its effect on the board. A use runs in a fixed
 * order: read the card's effect, check cost and targets, pay, then summon, heal or debuff. The
 * reading step rejects malformed data and the check refuses hopeless uses, both before payment;
 * once paid, one result object collects what was spent and what happened. The query methods share
 * the same reading, check and target filter, so what they answer matches what a use is checked
 * against. Nothing is kept between calls: all changes land in the caster, the game state and the
 * target unit.
 */
#include "rules/battle_ability_system.h"

#include <algorithm>

#include "model/board/board_layout.h"
#include "model/unit/buff_debuff_enums.h"
#include "rules/ability_cost.h"
#include "model/card/effect_values.h"

namespace veyra {

namespace {

constexpr const char* kComponent = "BattleAbility";
constexpr const char* kHealListComponent = "BattleAbility.getValidHealTargets";
constexpr const char* kDebuffListComponent = "BattleAbility.getValidDebuffTargets";
constexpr const char* kSystemValuePath = "$.effects[battle_ability].value";

constexpr const char* kBattleSummonToken = "summon_token";
constexpr const char* kHealTarget = "heal_target";
constexpr const char* kBattleApplyDebuff = "apply_debuff";
constexpr const char* kStructureSubtype = "structure";

constexpr const char* kNoAbility = "Unit has no battle ability";
constexpr const char* kCannotUse = "Cannot use ability";
constexpr const char* kNoPlacements = "No valid placement positions";
constexpr const char* kNoHealTargets = "No valid heal targets in range";
constexpr const char* kNoDebuffTargets = "No valid targets in range";
// Texts that end with the note about the cost are returned only after the payment. Keep the note
// out of texts used by check, where nothing has been taken yet.
constexpr const char* kNoPosition = "No target position selected (cost was still paid)";
constexpr const char* kInvalidPlacement = "Invalid placement position (cost was still paid)";
constexpr const char* kNoTokenId = "No token ID specified in ability";
constexpr const char* kNoTarget = "No target selected (cost was still paid)";
constexpr const char* kNoUnitAtTarget = "No unit at target position (cost was still paid)";
constexpr const char* kOutOfRange = "Target out of range (cost was still paid)";

constexpr const char* kBattleDefaultDebuffName = "Debuff";
constexpr const char* kInvalidData = "Invalid battle ability data: ";

// The functions get the needed amount first and the available one second: need 3 and have 1 gives
// "Need 3 cards to discard, only have 1".
const AbilityCostTexts kBattleCostTexts{
    .emptyHand = "No cards in hand to discard",
    .tooFewCards =
        [](std::int64_t need, std::int64_t have) {
            return "Need " + std::to_string(need) + " cards to discard, only have " + std::to_string(have);
        },
    .tooLittleFlow =
        [](std::int64_t need, std::int64_t have) {
            return "Need " + std::to_string(need) + " Flow, only have " + std::to_string(have);
        },
    .wouldKill =
        [](std::int64_t need, std::int64_t have) {
            return "Would kill unit (need " + std::to_string(need) + " HP, have " + std::to_string(have) + ")";
        },
    // A battle ability's tap cost is neither checked nor paid.
    .alreadyTapped = nullptr,
    .mustSelectCard = "Must select a card to discard",
    .cardNotInHand = "Card not in hand",
    .notEnoughFlowToPay = "Not enough Flow",
    .wouldKillToPay = "Would kill unit",
};

// Unknown cost texts (a "cost_config" type is kept as written) cost nothing.
AbilityCost battleCost(const BattleAbility& ability) {
    return {abilityCostKindFromText(ability.costType), ability.costValue};
}

enum class Side { any, allies, enemies };

// An absent or unrecognised target text puts no limit on the side. The flag adds two longer
// spellings, which the debuff list accepts; without it they fall through to Side::any.
Side sideOf(const std::optional<std::string>& target, bool acceptUnitSpellings) {
    if (!target) return Side::any;
    if (*target == "target_ally" || *target == "ally_unit" || (acceptUnitSpellings && *target == "target_ally_unit"))
        return Side::allies;
    if (*target == "target_enemy" || *target == "enemy_unit" ||
        (acceptUnitSpellings && *target == "target_enemy_unit"))
        return Side::enemies;
    return Side::any;
}

// What differs between the heal list and the debuff list, apart from the last test on the unit
// itself, which is passed to collectTargets as `skip`.
struct TargetFilter {
    const char* component;
    std::int64_t range;
    Side side;
    bool includeCaster;
};

// The living units of the board, in board order, within the Manhattan range
// of the caster and on the allowed side, that `skip` has no objection to
// (it answers the line explaining a refusal). Every living unit other than
// an excluded caster gets one console line.
// Passes "[component] " + build() to the sink; builds nothing without one.
template <class Build>
void logAs(const LogSink& log, const char* component, Build&& build) {
    if (!log) return;
    logWithPrefix(log, std::string("[") + component + "] ", build());
}

template <class Skip>
std::vector<std::shared_ptr<UnitOnBoard>> collectTargets(const UnitOnBoard& caster, const GameState& state,
                                                         const TargetFilter& filter, const LogSink& log, Skip skip) {
    const char* component = filter.component;
    std::vector<std::shared_ptr<UnitOnBoard>> out;
    // The distance runs from the caster's position to the cell the unit is stored under. A range
    // of 2 reaches a unit one row and one column away (1 + 1 = 2) but not one two rows and one
    // column away (2 + 1 = 3).
    for (const auto& [cell, unit] : state.units) {
        if (unit->currentHp < 1 || (!filter.includeCaster && unit->id == caster.id)) continue;
        const std::string& name = unit->card->name;
        const std::int64_t distance = caster.position.distanceTo(cell);
        const bool isAlly = unit->owner == caster.owner;
        // Only the verdict is decided here; the line explaining it is built
        // when someone listens.
        bool refused = true;
        // The order of the tests decides which single reason is logged: range first, then side,
        // then `skip`. `skip` is thus called only for units in range and on the right side.
        if (distance > filter.range) {
            logAs(log, component, [&] {
                return name + " out of range (distance=" + std::to_string(distance) + ", range=" +
                       std::to_string(filter.range) + ")";
            });
        } else if (filter.side == Side::allies && !isAlly) {
            logAs(log, component, [&] { return name + " is enemy, skipping (target_ally)"; });
        } else if (filter.side == Side::enemies && isAlly) {
            // A null answer from `skip` means no objection; a text is both the refusal and the end
            // of its log line.
            logAs(log, component, [&] { return name + " is ally, skipping (target_enemy)"; });
        } else if (const char* reason = skip(*unit)) {
            logAs(log, component, [&] { return name + reason; });
        } else {
            refused = false;
        }
        if (refused) continue;
        logAs(log, component, [&] { return name + " is valid target (distance=" + std::to_string(distance) + ")"; });
        out.push_back(unit);
    }
    logAs(log, component, [&] { return "Found " + std::to_string(out.size()) + " valid targets"; });
    return out;
}

// A missing entry means structures may be targeted. fromEffect copies the flag here when the card
// states it in the effect condition, so this one lookup covers both places.
bool excludesStructures(const BattleAbility& ability) {
    auto it = ability.effectValue.find("exclude_structures");
    return it != ability.effectValue.end() && *it == true;
}

// Either sign is enough: the castle flag in the stats, which a card may lack, or the subtype.
bool isStructure(const UnitOnBoard& unit) {
    return (unit.card->stats && unit.card->stats->isCastle) || unit.card->subtype == kStructureSubtype;
}

// Relies on valueProblem having read these same entries, so that none of them throws here, after
// the payment. Unrecognised category or duration mode texts fall back to magical and turn based
// rather than failing.
BuffDebuffInstance buildDebuff(const BattleAbility& ability, const UnitOnBoard& caster, std::int64_t turn,
                               IdGenerator& ids) {
    const JsonReader value(ability.effectValue, kSystemValuePath);
    // One number fills both the remaining and the maximum duration, so the debuff starts at its
    // full length; without an entry that is 1.
    const std::int64_t duration = value.getInt("duration", 1);
    StatModifierMap stats;
    for (const auto& [stat, amount] : value.getIntMap("stats")) stats[stat] = amount;
    return BuffDebuffInstance{
        .id = ids.millis("debuff_" + caster.id + "_"),
        .type = BuffDebuffType::debuff,
        .category = parseBuffDebuffCategory(value.getString("category")).value_or(BuffDebuffCategory::magical),
        .name = value.getString("name", kBattleDefaultDebuffName),
        .sourceCardId = caster.card->id,
        .sourceName = caster.card->name,
        .iconId = value.optString("icon_id"),
        .durationMode = parseDurationMode(value.getString("duration_mode")).value_or(DurationMode::turnBased),
        .remainingDuration = duration,
        .maxDuration = duration,
        .stacks = 1,
        .canBeDispelled = true,
        .statModifiers = std::move(stats),
        .visibleToEnemy = true,
        .appliedTurn = turn,
        .appliedBattlePhase = turn,
    };
}

}  // namespace

BattleAbilityResult BattleAbilityResult::failure(std::string message) {
    // The payment fields keep their defaults, so the caller sees that no card, Flow or HP was
    // spent.
    BattleAbilityResult result;
    result.message = std::move(message);
    return result;
}

namespace {

// The unit's battle ability read once, or the problem with its card data.
struct AbilityReading {
    // At most one of the two is set. Both empty means the card has no battle ability, which
    // callers report differently from bad data.
    std::optional<BattleAbility> ability;
    std::optional<std::string> problem;
};

// Stops at the first battle ability effect whether or not it reads well: a later one is never
// tried in place of a broken first. Both kinds of bad data end in the same refusal, the throw from
// fromEffect and the text from valueProblem.
AbilityReading readAbility(const CardModel& card, const LogSink& log) {
    for (const CardEffect& effect : card.effects) {
        if (effect.trigger != kTriggerBattleAbility) continue;
        std::optional<std::string> problem;
        try {
            BattleAbility ability = BattleAbility::fromEffect(effect, log);
            problem = ability.valueProblem();
            if (!problem) return {std::move(ability), std::nullopt};
        } catch (const JsonFormatError& e) {
            problem = e.what();
        }
        // Bad card data is a refusal, never an error in the middle of a match.
        logAs(log, kComponent, [&] { return "Skipping the battle ability of " + card.id + ": " + *problem; });
        return {std::nullopt, kInvalidData + *problem};
    }
    return {};
}

}  // namespace

std::optional<std::string> BattleAbilitySystem::cardDataProblem(const CardModel& card) {
    // The empty sink keeps this query silent. readAbility puts the same constant in front of each
    // problem, so cutting off its length leaves just the reason.
    auto problem = readAbility(card, {}).problem;
    // The refusal's own wording is for players; here the bare reason.
    if (problem) problem->erase(0, std::string_view(kInvalidData).size());
    return problem;
}

std::optional<BattleAbility> BattleAbilitySystem::getBattleAbility(const UnitOnBoard& unit, const LogSink& log) {
    return readAbility(*unit.card, log).ability;
}

// Looks at triggers only, without reading the data, so it can be true for a card on which
// getBattleAbility returns nothing.
bool BattleAbilitySystem::hasBattleAbility(const UnitOnBoard& unit) {
    return std::any_of(unit.card->effects.begin(), unit.card->effects.end(),
                       [](const CardEffect& e) { return e.trigger == kTriggerBattleAbility; });
}

BattleAbilityCheckResult BattleAbilitySystem::canUseBattleAbility(const UnitOnBoard& unit, const GameState& state,
                                                                   const LogSink& log) {
    const AbilityReading reading = readAbility(*unit.card, log);
    // The problem has to be tested first: with bad data the ability is empty too, and the refusal
    // would wrongly say that the unit has none.
    if (reading.problem) return BattleAbilityCheckResult{false, reading.problem, {}};
    if (!reading.ability) return BattleAbilityCheckResult{false, kNoAbility, {}};
    return check(unit, state, *reading.ability, log);
}

// Changes nothing in the unit or the state. The cost comes first, so an ability that cannot be
// afforded is refused with the cost's reason even when it has no target either.
BattleAbilityCheckResult BattleAbilitySystem::check(const UnitOnBoard& unit, const GameState& state,
                                                    const BattleAbility& ability, const LogSink& log) {
    auto refuse = [](std::string reason) { return BattleAbilityCheckResult{false, std::move(reason), {}}; };
    if (auto refusal = checkAbilityCost(battleCost(ability), unit, state.playerState(unit.owner), kBattleCostTexts)) {
        return refuse(*refusal);
    }

    if (ability.effect == kBattleSummonToken) {
        // The cells are handed back in the result, so that useBattleAbility judges the chosen cell
        // by this same list.
        auto placements = getValidTokenPlacements(unit, state);
        if (placements.empty()) return refuse(kNoPlacements);
        return BattleAbilityCheckResult{true, std::nullopt, std::move(placements)};
    }
    // Only whether the list is empty matters here; the units in it are not passed on.
    if (ability.effect == kHealTarget && getValidHealTargets(unit, state, ability, log).empty()) {
        return refuse(kNoHealTargets);
    }
    if (ability.effect == kBattleApplyDebuff && getValidDebuffTargets(unit, state, ability, log).empty()) {
        return refuse(kNoDebuffTargets);
    }
    return BattleAbilityCheckResult{true, std::nullopt, {}};
}

// For a unit at row 2, column 3 the candidates are (2,2), (2,4), (1,3) and (3,3), in that order.
// Any unit stored in a cell blocks it, whatever its HP.
std::vector<Position> BattleAbilitySystem::getValidTokenPlacements(const UnitOnBoard& unit, const GameState& state) {
    const Position& at = unit.position;
    std::vector<Position> out;
    for (const Position& cell : {Position{at.row, at.col - 1}, Position{at.row, at.col + 1},
                                 Position{at.row - 1, at.col}, Position{at.row + 1, at.col}}) {
        if (isOnBoard(cell) && !state.units.contains(cell)) out.push_back(cell);
    }
    return out;
}

std::vector<std::shared_ptr<UnitOnBoard>> BattleAbilitySystem::getValidHealTargets(const UnitOnBoard& caster,
                                                                                  const GameState& state,
                                                                                  const BattleAbility& ability,
                                                                                  const LogSink& log) {
    const std::int64_t range = ability.abilityRange();
    logAs(log, kHealListComponent, [&] {
        return "caster=" + caster.card->name + ", range=" + std::to_string(range) +
               ", targetType=" + ability.target.value_or("null");
    });
    // The caster is included, so a wounded unit can be its own target at distance 0.
    const TargetFilter filter{kHealListComponent, range, sideOf(ability.target, false), true};
    return collectTargets(caster, state, filter, log, [](const UnitOnBoard& unit) -> const char* {
        // Units at full HP do not count, so a heal with nobody hurt in reach is refused before it
        // costs anything.
        return unit.currentHp >= unit.maxHp() ? " at full HP, skipping" : nullptr;
    });
}

std::vector<std::shared_ptr<UnitOnBoard>> BattleAbilitySystem::getValidDebuffTargets(const UnitOnBoard& caster,
                                                                                    const GameState& state,
                                                                                    const BattleAbility& ability,
                                                                                    const LogSink& log) {
    const std::int64_t range = ability.abilityRange();
    const bool excludeStructures = excludesStructures(ability);
    logAs(log, kDebuffListComponent, [&] {
        return "caster=" + caster.card->name + ", range=" + std::to_string(range) +
               ", targetType=" + ability.target.value_or("null") + ", excludeStructures=" + boolText(excludeStructures);
    });
    // The caster is never offered as a target for its own debuff. With no side given, its allies
    // are offered as well as its enemies.
    const TargetFilter filter{kDebuffListComponent, range, sideOf(ability.target, true), false};
    return collectTargets(caster, state, filter, log, [&](const UnitOnBoard& unit) -> const char* {
        return excludeStructures && isStructure(unit) ? " is structure, skipping" : nullptr;
    });
}

BattleAbilityResult BattleAbilitySystem::useBattleAbility(UnitOnBoard& caster, GameState& state,
                                                          const CardPtr& cardToDiscard,
                                                          const std::optional<Position>& target,
                                                          const TokenCardLookup& getTokenCard, IdGenerator& ids,
                                                          const LogSink& log) {
    // Read once: the check and the use work on the same reading, and the
    // card data was found sound before anything is paid.
    const AbilityReading reading = readAbility(*caster.card, log);
    if (reading.problem) return BattleAbilityResult::failure(*reading.problem);
    if (!reading.ability) return BattleAbilityResult::failure(kNoAbility);
    // Points into `reading`, which lives until the function returns.
    const BattleAbility* ability = &*reading.ability;
    // The class name is needed because the local variable `check` hides the method of the same
    // name.
    const BattleAbilityCheckResult check = BattleAbilitySystem::check(caster, state, *ability, log);
    if (!check.canUse) return BattleAbilityResult::failure(check.reason.value_or(kCannotUse));

    // The payment; it stays made whatever happens to the effect.
    const AbilityCostPayment payment = payAbilityCost(battleCost(*ability), caster, state.playerState(caster.owner),
                                                      cardToDiscard, kBattleCostTexts);
    // The payment can still be refused after a passed check, because the check never sees which
    // card was chosen for discarding.
    if (payment.refusal) return BattleAbilityResult::failure(*payment.refusal);
    BattleAbilityResult paid;
    if (payment.discardedCard) paid.discardedCards.push_back(payment.discardedCard);
    paid.flowPaid = payment.flowPaid;
    paid.hpSacrificed = payment.hpSacrificed;
    // Both helpers hold `paid` by reference and return a copy of it, so they report whatever has
    // been filled in up to the moment they are called.
    auto fail = [&paid](std::string message) {
        paid.success = false;
        paid.message = std::move(message);
        return paid;
    };
    auto succeed = [&paid, &caster](std::string message) {
        paid.success = true;
        paid.message = std::move(message);
        caster.hasMoved = true;
        caster.hasAttacked = true;
        return paid;
    };

    const std::string& casterName = caster.card->name;
    if (ability->effect == kBattleSummonToken) {
        if (!target) return fail(kNoPosition);
        const auto& valid = check.validPlacements;
        if (std::find(valid.begin(), valid.end(), *target) == valid.end()) return fail(kInvalidPlacement);
        const auto tokenId = ability->tokenId();
        if (!tokenId) return fail(kNoTokenId);
        // Calling an empty lookup function would throw, so a missing one is treated like a card
        // that was not found.
        CardPtr tokenCard = getTokenCard ? getTokenCard(*tokenId) : nullptr;
        if (!tokenCard) return fail("Token card not found: " + *tokenId);
        auto token = std::make_shared<UnitOnBoard>(tokenCard, ids.tokenId(valueName(caster.owner)), caster.owner,
                                                   *target);
        // The free cells are judged by occupancy alone; terrain that refuses
        // the token must not be reported as a summon.
        if (!state.placeUnit(token, *target)) return fail(kInvalidPlacement);
        // Set only once the token stands on the board, so a refused placement returns no unit.
        paid.summonedUnit = token;
        return succeed(casterName + " summoned " + tokenCard->name + " at " + target->toString());
    }

    if (ability->effect == kHealTarget || ability->effect == kBattleApplyDebuff) {
        if (!target) return fail(kNoTarget);
        auto it = state.units.find(*target);
        if (it == state.units.end()) return fail(kNoUnitAtTarget);
        UnitOnBoard& unit = *it->second;
        // A target exactly at the limit is still in range: with range 1 an orthogonal neighbour
        // passes, while a diagonal one, at distance 2, does not.
        if (caster.position.distanceTo(*target) > ability->abilityRange()) return fail(kOutOfRange);
        paid.targetPosition = *target;
        paid.targetUnitId = unit.id;
        const std::string& targetName = unit.card->name;

        if (ability->effect == kHealTarget) {
            const std::int64_t before = unit.currentHp;
            unit.heal(ability->healAmount());
            // Taken from the change in HP, not from the heal amount: if a heal of 5 moves a unit
            // from 8 to 10, the result and the message both say 2.
            paid.hpHealed = unit.currentHp - before;
            const std::string text = casterName + " healed " + targetName + " for " + std::to_string(paid.hpHealed) +
                                     " HP";
            logAs(log, kComponent, [&] { return text; });
            return succeed(text);
        }
        BuffDebuffInstance debuff = buildDebuff(*ability, caster, state.turnNumber, ids);
        // Name and duration are copied out now because the next step moves the debuff into the
        // unit, after which it must not be read.
        const std::string debuffName = debuff.name;
        const std::int64_t duration = debuff.remainingDuration.value_or(0);
        unit.addDebuff(std::move(debuff));
        logAs(log, kComponent, [&] {
            return casterName + " applied " + debuffName + " to " + targetName + " for " + std::to_string(duration) +
                   " turns";
        });
        return succeed(casterName + " applied " + debuffName + " to " + targetName);
    }

    // Effect texts other than the three handled above end here. A new kind needs its own branch
    // before this line, and a test in check if it can lack a target.
    return fail("Unknown battle ability effect: " + ability->effect);
}

}  // namespace veyra
