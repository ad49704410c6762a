#include "rules/battle_ability_system.h"

#include <algorithm>

#include "base/log.h"
#include "model/board/board_layout.h"
#include "model/unit/buff_debuff_enums.h"
#include "rules/ability_cost.h"
#include "rules/effect_values.h"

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
constexpr const char* kNoPosition = "No target position selected (cost was still paid)";
constexpr const char* kInvalidPlacement = "Invalid placement position (cost was still paid)";
constexpr const char* kNoTokenId = "No token ID specified in ability";
constexpr const char* kNoTarget = "No target selected (cost was still paid)";
constexpr const char* kNoUnitAtTarget = "No unit at target position (cost was still paid)";
constexpr const char* kOutOfRange = "Target out of range (cost was still paid)";

constexpr const char* kBattleDefaultDebuffName = "Debuff";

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

Side sideOf(const std::optional<std::string>& target, bool acceptUnitSpellings) {
    if (!target) return Side::any;
    if (*target == "target_ally" || *target == "ally_unit" || (acceptUnitSpellings && *target == "target_ally_unit"))
        return Side::allies;
    if (*target == "target_enemy" || *target == "enemy_unit" ||
        (acceptUnitSpellings && *target == "target_enemy_unit"))
        return Side::enemies;
    return Side::any;
}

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
template <class Skip>
std::vector<std::shared_ptr<UnitOnBoard>> collectTargets(const UnitOnBoard& caster, const GameState& state,
                                                         const TargetFilter& filter, Skip skip) {
    const char* component = filter.component;
    std::vector<std::shared_ptr<UnitOnBoard>> out;
    for (const auto& [cell, unit] : state.units) {
        if (unit->currentHp < 1 || (!filter.includeCaster && unit->id == caster.id)) continue;
        const std::string& name = unit->card->name;
        const std::int64_t distance = caster.position.distanceTo(cell);
        const bool isAlly = unit->owner == caster.owner;
        std::optional<std::string> refusal;
        if (distance > filter.range) {
            refusal = name + " out of range (distance=" + std::to_string(distance) + ", range=" +
                      std::to_string(filter.range) + ")";
        } else if (filter.side == Side::allies && !isAlly) {
            refusal = name + " is enemy, skipping (target_ally)";
        } else if (filter.side == Side::enemies && isAlly) {
            refusal = name + " is ally, skipping (target_enemy)";
        } else {
            refusal = skip(*unit);
        }
        if (refusal) {
            Log::write(component, *refusal);
            continue;
        }
        Log::write(component, name + " is valid target (distance=" + std::to_string(distance) + ")");
        out.push_back(unit);
    }
    Log::write(component, "Found " + std::to_string(out.size()) + " valid targets");
    return out;
}

bool excludesStructures(const BattleAbility& ability) {
    auto it = ability.effectValue.find("exclude_structures");
    return it != ability.effectValue.end() && *it == true;
}

bool isStructure(const UnitOnBoard& unit) {
    return (unit.card->stats && unit.card->stats->isCastle) || unit.card->subtype == kStructureSubtype;
}

BuffDebuffInstance buildDebuff(const BattleAbility& ability, const UnitOnBoard& caster, std::int64_t turn,
                               IdGenerator& ids) {
    const JsonReader value(ability.effectValue, kSystemValuePath);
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
    BattleAbilityResult result;
    result.message = std::move(message);
    return result;
}

std::optional<BattleAbility> BattleAbilitySystem::getBattleAbility(const UnitOnBoard& unit) {
    for (const CardEffect& effect : unit.card->effects) {
        if (effect.trigger == kTriggerBattleAbility) return BattleAbility::fromEffect(effect);
    }
    return std::nullopt;
}

bool BattleAbilitySystem::hasBattleAbility(const UnitOnBoard& unit) {
    return std::any_of(unit.card->effects.begin(), unit.card->effects.end(),
                       [](const CardEffect& e) { return e.trigger == kTriggerBattleAbility; });
}

BattleAbilityCheckResult BattleAbilitySystem::canUseBattleAbility(const UnitOnBoard& unit, const GameState& state) {
    auto refuse = [](std::string reason) { return BattleAbilityCheckResult{false, std::move(reason), {}}; };
    const auto ability = getBattleAbility(unit);
    if (!ability) return refuse(kNoAbility);

    if (auto refusal = checkAbilityCost(battleCost(*ability), unit, state.playerState(unit.owner), kBattleCostTexts)) {
        return refuse(*refusal);
    }

    if (ability->effect == kBattleSummonToken) {
        auto placements = getValidTokenPlacements(unit, state);
        if (placements.empty()) return refuse(kNoPlacements);
        return BattleAbilityCheckResult{true, std::nullopt, std::move(placements)};
    }
    if (ability->effect == kHealTarget && getValidHealTargets(unit, state, *ability).empty()) {
        return refuse(kNoHealTargets);
    }
    if (ability->effect == kBattleApplyDebuff && getValidDebuffTargets(unit, state, *ability).empty()) {
        return refuse(kNoDebuffTargets);
    }
    return BattleAbilityCheckResult{true, std::nullopt, {}};
}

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
                                                                                  const BattleAbility& ability) {
    const std::int64_t range = ability.abilityRange();
    Log::write(kHealListComponent, "caster=" + caster.card->name + ", range=" + std::to_string(range) +
                                       ", targetType=" + ability.target.value_or("null"));
    const TargetFilter filter{kHealListComponent, range, sideOf(ability.target, false), true};
    return collectTargets(caster, state, filter, [](const UnitOnBoard& unit) -> std::optional<std::string> {
        if (unit.currentHp >= unit.maxHp()) return unit.card->name + " at full HP, skipping";
        return std::nullopt;
    });
}

std::vector<std::shared_ptr<UnitOnBoard>> BattleAbilitySystem::getValidDebuffTargets(const UnitOnBoard& caster,
                                                                                    const GameState& state,
                                                                                    const BattleAbility& ability) {
    const std::int64_t range = ability.abilityRange();
    const bool excludeStructures = excludesStructures(ability);
    Log::write(kDebuffListComponent, "caster=" + caster.card->name + ", range=" + std::to_string(range) +
                                         ", targetType=" + ability.target.value_or("null") +
                                         ", excludeStructures=" + boolText(excludeStructures));
    const TargetFilter filter{kDebuffListComponent, range, sideOf(ability.target, true), false};
    return collectTargets(caster, state, filter, [&](const UnitOnBoard& unit) -> std::optional<std::string> {
        if (excludeStructures && isStructure(unit)) return unit.card->name + " is structure, skipping";
        return std::nullopt;
    });
}

BattleAbilityResult BattleAbilitySystem::useBattleAbility(UnitOnBoard& caster, GameState& state,
                                                          const CardPtr& cardToDiscard,
                                                          const std::optional<Position>& target,
                                                          const TokenCardLookup& getTokenCard, IdGenerator& ids) {
    const auto ability = getBattleAbility(caster);
    if (!ability) return BattleAbilityResult::failure(kNoAbility);
    const BattleAbilityCheckResult check = canUseBattleAbility(caster, state);
    if (!check.canUse) return BattleAbilityResult::failure(check.reason.value_or(kCannotUse));

    // The payment; it stays made whatever happens to the effect.
    const AbilityCostPayment payment = payAbilityCost(battleCost(*ability), caster, state.playerState(caster.owner),
                                                      cardToDiscard, kBattleCostTexts);
    if (payment.refusal) return BattleAbilityResult::failure(*payment.refusal);
    BattleAbilityResult paid;
    if (payment.discardedCard) paid.discardedCards.push_back(payment.discardedCard);
    paid.flowPaid = payment.flowPaid;
    paid.hpSacrificed = payment.hpSacrificed;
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
        CardPtr tokenCard = getTokenCard ? getTokenCard(*tokenId) : nullptr;
        if (!tokenCard) return fail("Token card not found: " + *tokenId);
        auto token = std::make_shared<UnitOnBoard>(tokenCard, ids.tokenId(valueName(caster.owner)), caster.owner,
                                                   *target);
        // The free cells are judged by occupancy alone; terrain that refuses
        // the token must not be reported as a summon.
        if (!state.placeUnit(token, *target)) return fail(kInvalidPlacement);
        paid.summonedUnit = token;
        return succeed(casterName + " summoned " + tokenCard->name + " at " + target->toString());
    }

    if (ability->effect == kHealTarget || ability->effect == kBattleApplyDebuff) {
        if (!target) return fail(kNoTarget);
        auto it = state.units.find(*target);
        if (it == state.units.end()) return fail(kNoUnitAtTarget);
        UnitOnBoard& unit = *it->second;
        if (caster.position.distanceTo(*target) > ability->abilityRange()) return fail(kOutOfRange);
        paid.targetPosition = *target;
        paid.targetUnitId = unit.id;
        const std::string& targetName = unit.card->name;

        if (ability->effect == kHealTarget) {
            const std::int64_t before = unit.currentHp;
            unit.heal(ability->healAmount());
            paid.hpHealed = unit.currentHp - before;
            const std::string text = casterName + " healed " + targetName + " for " + std::to_string(paid.hpHealed) +
                                     " HP";
            Log::write(kComponent, text);
            return succeed(text);
        }
        BuffDebuffInstance debuff = buildDebuff(*ability, caster, state.turnNumber, ids);
        const std::string debuffName = debuff.name;
        const std::int64_t duration = debuff.remainingDuration.value_or(0);
        unit.addDebuff(std::move(debuff));
        Log::write(kComponent, casterName + " applied " + debuffName + " to " + targetName + " for " +
                                   std::to_string(duration) + " turns");
        return succeed(casterName + " applied " + debuffName + " to " + targetName);
    }

    return fail("Unknown battle ability effect: " + ability->effect);
}

}  // namespace veyra
