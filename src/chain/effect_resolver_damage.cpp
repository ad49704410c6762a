// Handlers that hurt or remove units.
#include <algorithm>

#include "chain/effect_resolver.h"
#include "model/board/vision_system.h"

namespace veyra {

namespace {

// Resolves the chain links that hurt units or take them off the board. A handler finds its targets
// through the link, the event context or the board, reads its numbers from the effect, changes HP
// and passes units below 1 HP to state.removeUnit. Handlers that strike a group of enemies share
// damageEnemies, while the area and spirit light handlers run their own loops because they filter
// or heal as well. Group handlers finish all their damage before they remove anyone. A missing
// target or position gives a fizzled result, but an effect that reaches nobody still counts as
// succeeded.
const std::string& nameOf(const UnitOnBoard& unit) { return unit.card->name; }

std::string count(std::int64_t n) { return std::to_string(n); }

// The units standing now on the eight cells around a cell (off-board cells
// hold nothing), in neighbour order.
std::vector<UnitPtr> unitsAround(const GameState& state, const Position& center) {
    std::vector<UnitPtr> around;
    for (const Position& cell : center.allNeighbors()) {
        auto it = state.units.find(cell);
        // Two cases count as empty: a cell with no entry in the map, and an entry that holds a
        // null unit.
        if (it != state.units.end() && it->second) around.push_back(it->second);
    }
    return around;
}

// Takes a snapshot in the map's own order, so a caller can walk the units without holding an
// iterator into state.units.
std::vector<UnitPtr> boardUnits(const GameState& state) {
    std::vector<UnitPtr> all;
    all.reserve(state.units.size());
    for (const auto& [cell, unit] : state.units) all.push_back(unit);
    return all;
}

// The dead come in a list of their own, so changes that removal makes to state.units cannot
// disturb this loop.
void removeAll(GameState& state, const std::vector<UnitPtr>& dead) {
    for (const auto& unit : dead) state.removeUnit(unit);
}

}  // namespace

EffectResolutionResult EffectResolver::resolveDealDamage(const ChainLink& link, GameState& state) {
    // The unit stored in the link is looked up again in the present state, because earlier links
    // may have removed it. Everything below works on this current unit.
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = *link.effect;
    const std::int64_t amount = readAmount(effect).value_or(0);
    UnitPtr source = getCurrentUnit(effect.sourceUnit, state);

    // The effect plays before the damage, while the target is still on the board. The default id
    // covers both a missing source card and a card with no impact id of its own, and a source that
    // has left the board simply gives no starting position.
    if (vfxController) {
        std::string vfxId = effect.sourceCard ? effect.sourceCard->impactVfxId().value_or("default_damage") : "default_damage";
        playDamageVfx(vfxId, target->position, source ? std::optional<Position>(source->position) : std::nullopt);
    }
    target->applyDamage(amount);
    showRawDamage(amount, *target);
    const bool killed = target->currentHp < 1;
    if (killed) state.removeUnit(target);
    // The message reads the name after a possible removal, so the local target pointer has to stay
    // in use until here.
    return EffectResolutionResult::succeeded(
        "Dealt " + count(amount) + " damage to " + nameOf(*target) + (killed ? " (destroyed)" : ""),
        Json{{"killed", killed}});
}

// Applies one flat amount to every candidate except buildings and then removes the dead. Callers
// decide who counts as an enemy, as owners are not checked here. HP is written directly rather
// than through applyDamage. With amount 2 against units at 1 and 4 HP plus a building, hit becomes
// 2, the units end at 0 and 2 HP, and dead holds one unit.
EffectResolver::EnemyHits EffectResolver::damageEnemies(const std::vector<UnitPtr>& candidates, std::int64_t amount,
                                                        GameState& state) {
    EnemyHits hits;
    for (const auto& unit : candidates) {
        if (unit->category == UnitCategory::building) continue;
        // HP stops at 0, so 3 HP minus 5 leaves 0. An immune unit keeps its HP but is still
        // counted as hit and still gets a damage number.
        if (!unit->hasAnyAbility(kAbilityDamageImmune)) unit->currentHp = std::max<std::int64_t>(unit->currentHp - amount, 0);
        ++hits.hit;
        addRawDamageHitsplat(amount, *unit);
        if (unit->currentHp < 1) hits.dead.push_back(unit);
    }
    // Removal waits until each candidate has been handled, so no unit leaves the board halfway
    // through the pass.
    removeAll(state, hits.dead);
    return hits;
}

// Passes every unit of the opposing player to damageEnemies, with no visibility or range test. The
// killed entry in the result is a number here, whereas the single-target handlers store a boolean
// under the same key.
EffectResolutionResult EffectResolver::resolveDealDamageAllEnemies(const ChainLink& link, GameState& state) {
    const std::int64_t amount = readAmount(*link.effect).value_or(0);
    EnemyHits hits = damageEnemies(state.getPlayerUnits(opponentOf(link.player)), amount, state);
    const auto dead = static_cast<std::int64_t>(hits.dead.size());
    return EffectResolutionResult::succeeded("Dealt " + count(amount) + " damage to " + count(hits.hit) +
                                                 " enemy units (" + count(dead) + " destroyed)",
                                             Json{{"killed", dead}});
}

EffectResolutionResult EffectResolver::resolveDamageAllVisibleEnemies(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = *link.effect;
    const std::int64_t amount = readAmount(effect).value_or(0);
    if (vfxController) {
        std::string vfxId =
            effect.sourceCard ? effect.sourceCard->impactVfxId().value_or("burst_plague_storm") : "burst_plague_storm";
        // Without a source unit the burst centres on the middle of the board.
        playVfx(vfxId, effect.sourceUnit ? effect.sourceUnit->position : Position(7, 7));
    }
    // Visibility is taken from the link's player, and the list is complete before the first unit
    // loses HP.
    EnemyHits hits = damageEnemies(state.getVisibleEnemyUnits(link.player), amount, state);
    const auto dead = static_cast<std::int64_t>(hits.dead.size());
    log("Plague Storm: Dealt " + count(amount) + " damage to " + count(hits.hit) + " visible enemies");
    return EffectResolutionResult::succeeded("Dealt " + count(amount) + " damage to " + count(hits.hit) +
                                                 " visible enemy units (" + count(dead) + " destroyed)",
                                             Json{{"killed", dead}});
}

// Works from the position recorded in the event, not from a source or target unit, so it needs an
// event context that carries effectPosition.
EffectResolutionResult EffectResolver::resolveDealDamageToEnemiesNearby(const ChainLink& link, GameState& state) {
    const EventContext* context = contextOf(link);
    auto position = context ? context->position("effectPosition") : std::nullopt;
    if (!position) return EffectResolutionResult::fizzled("No position for spirit release effect");
    const ActivatableEffect& effect = *link.effect;
    // Reading context is valid here because a null context leaves position empty and has already
    // returned above. The item's owner takes precedence over the link's player when deciding who
    // is an enemy.
    const Player owner = context->player("itemOwner").value_or(link.player);
    const std::int64_t amount = readAmount(effect).value_or(2);

    if (vfxController) playDamageVfx(vfxConfigId(effect.sourceCard, "on_spirit_released").value_or("explosion_shadow"), *position, std::nullopt);
    std::vector<UnitPtr> enemies;
    for (const auto& unit : unitsAround(state, *position))
        if (unit->owner != owner) enemies.push_back(unit);
    EnemyHits hits = damageEnemies(enemies, amount, state);
    // Buildings are not counted in hit, so a position surrounded only by enemy buildings also ends
    // here, with no killed or damage data in the result.
    if (hits.hit == 0) return EffectResolutionResult::succeeded("Spirit released but no adjacent enemies to damage");
    const auto dead = static_cast<std::int64_t>(hits.dead.size());
    return EffectResolutionResult::succeeded("Spirit released, dealt " + count(amount) + " damage to " +
                                                 count(hits.hit) + " adjacent enemies (" + count(dead) + " destroyed)",
                                             Json{{"killed", dead}, {"damage", amount}});
}

// Damages units of both sides, since ownership is never compared. Champions and the source itself
// are left out, and the remaining filters depend on the effect's value: a map can set range,
// damage type, line of sight, structures and visibility, while a plain amount leaves them all at
// their defaults.
EffectResolutionResult EffectResolver::resolveDealDamageArea(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = *link.effect;
    EffectValueReader value = valueReader(effect);
    std::int64_t damage = 0;
    std::optional<std::int64_t> range;
    std::optional<std::string> damageType;
    bool lineTest = false;
    bool hitsStructures = false;
    bool requiresVisibility = false;
    if (value.isMap()) {
        damage = value.number("damage").value_or(0);
        range = value.number("range");
        damageType = value.text("damage_type");
        const bool byStructures = value.flag("blocked_by_structures");
        const bool byWalls = value.flag("blocked_by_walls");
        // Either flag turns on the same sight test, in which buildings are what blocks.
        lineTest = byStructures || byWalls;
        hitsStructures = value.flag("hits_structures");
        requiresVisibility = value.flag("requires_visibility");
    } else {
        damage = readAmount(effect).value_or(0);
    }
    // Damage never raises HP.
    damage = std::max<std::int64_t>(damage, 0);

    // The source as the link holds it: its cell is the origin even when it has
    // since left the board.
    const UnitPtr& source = effect.sourceUnit;
    const std::optional<Position> origin = source ? std::optional<Position>(source->position) : std::nullopt;
    // Looks at the live board. Since the dead are removed only after the loop, a building brought
    // to 0 HP earlier in the pass still blocks sight to units handled later, and the result does
    // not depend on map order in that respect.
    auto blocksAt = [&state](const Position& cell) {
        auto it = state.units.find(cell);
        return it != state.units.end() && it->second && it->second->category == UnitCategory::building;
    };

    std::int64_t hit = 0;
    std::vector<UnitPtr> dead;
    for (const auto& unit : boardUnits(state)) {
        if (unit->category == UnitCategory::champion) continue;
        // Structures take part only when the effect asks for it.
        if (unit->category == UnitCategory::building && !hitsStructures) continue;
        if (source && unit->id == source->id) continue;
        // The limit is inclusive: with range 3 a unit at distance 3 is hit and one at 4 is not.
        // Without a range or an origin there is no distance limit.
        if (range && origin && origin->distanceTo(unit->position) > *range) continue;
        // Buildings skip the sight test, so a structure that may be hit is not shielded by another
        // one.
        if (lineTest && origin && unit->category != UnitCategory::building &&
            !hasLineOfSight(*origin, unit->position, blocksAt))
            continue;
        // Sight belongs to the source's owner, not to the link's player, and without a source this
        // filter does nothing.
        if (requiresVisibility && source && !state.getVisiblePositions(source->owner).contains(unit->position)) continue;

        std::int64_t dealt = damage;
        // Defence against the damage type is subtracted, and the result stays between 0 and the
        // base damage. With damage 5, defence 2 gives 3, defence 7 gives 0, and defence -2 gives 5
        // rather than 7.
        if (damageType) dealt = std::clamp<std::int64_t>(damage - unit->getManifestDef(*damageType), 0, damage);
        if (!unit->hasAnyAbility(kAbilityDamageImmune)) unit->currentHp = std::max<std::int64_t>(unit->currentHp - dealt, 0);
        // Counts each unit that passed the filters, even one whose defence or immunity left its HP
        // unchanged.
        ++hit;
        if (dealt > 0) addRawDamageHitsplat(dealt, *unit);
        if (unit->currentHp < 1) dead.push_back(unit);
    }
    removeAll(state, dead);

    // The message gives the damage before defence, so single units may have lost less.
    std::string message = "Dealt " + count(damage);
    if (damageType) message += " " + *damageType;
    message += " damage to " + count(hit) + " units";
    if (range) message += " within range " + count(*range);
    message += " (" + count(static_cast<std::int64_t>(dead.size())) + " destroyed)";
    return EffectResolutionResult::succeeded(
        message, Json{{"killed", static_cast<std::int64_t>(dead.size())}, {"damage_type", damageType ? Json(*damageType) : Json()}});
}

// Strikes enemies and heals allies on the cells around the event's position in one pass. The
// effectiveness bonus is added to both numbers: a bonus of 2 on the default bases of 3 gives 5
// damage and 5 healing.
EffectResolutionResult EffectResolver::resolveSpiritLightBurst(const ChainLink& link, GameState& state) {
    const EventContext* context = contextOf(link);
    auto position = context ? context->position("effectPosition") : std::nullopt;
    if (!position) return EffectResolutionResult::fizzled("No position for spirit light burst");
    const ActivatableEffect& effect = *link.effect;
    const Player owner = context->player("itemOwner").value_or(link.player);
    const std::int64_t bonus = context->integer("effectivenessBonus").value_or(0);

    EffectValueReader value = valueReader(effect);
    std::int64_t baseDamage = 3;
    std::int64_t baseHealing = 3;
    std::string damageType = "shock";
    if (value.isMap()) {
        baseDamage = value.number("base_damage").value_or(3);
        baseHealing = value.number("base_healing").value_or(3);
        // A type that is not a string is turned into its JSON text, so the message has something
        // to print. The type is only reported and does not alter the damage.
        if (const Json* type = value.any("damage_type")) damageType = type->is_string() ? type->get<std::string>() : type->dump();
    }
    const std::int64_t damage = bonus + baseDamage;
    const std::int64_t healing = bonus + baseHealing;

    if (vfxController) playVfx(vfxConfigId(effect.sourceCard, "on_spirit_released").value_or("lightning_burst"), *position);

    std::int64_t hit = 0, enemiesHit = 0, alliesHealed = 0;
    std::vector<UnitPtr> dead;
    for (const auto& unit : unitsAround(state, *position)) {
        if (unit->category == UnitCategory::building) continue;
        if (unit->owner != owner) {
            if (!unit->isDamageImmune()) unit->currentHp = std::max<std::int64_t>(unit->currentHp - damage, 0);
            ++hit;
            ++enemiesHit;
            addRawDamageHitsplat(damage, *unit);
            if (unit->currentHp < 1) dead.push_back(unit);
        } else {
            const std::int64_t gained = healUnit(*unit, healing);
            // An ally counts only if it gained HP, whereas an enemy counts even when immune.
            // Full-health allies alone therefore lead to the "no adjacent units affected" result.
            if (gained >= 1) {
                ++hit;
                ++alliesHealed;
                addHealingHitsplat(gained, *unit);
            }
        }
    }
    removeAll(state, dead);

    if (hit == 0) return EffectResolutionResult::succeeded("Spirit light burst released but no adjacent units affected");
    const auto killed = static_cast<std::int64_t>(dead.size());
    return EffectResolutionResult::succeeded(
        "Spirit light burst: " + count(damage) + " " + damageType + " damage to " + count(enemiesHit) + " enemies (" +
            count(killed) + " killed), healed " + count(alliesHealed) + " allies for " + count(healing),
        Json{{"damage", damage},
             {"healing", healing},
             {"enemies_hit", enemiesHit},
             {"allies_healed", alliesHealed},
             {"killed", killed}});
}

EffectResolutionResult EffectResolver::resolveDamageKiller(const ChainLink& link, GameState& state) {
    const EventContext* context = contextOf(link);
    // The event's killer is tried first, and the link's target stands in when the killer is absent
    // or no longer on the board.
    UnitPtr target = context ? getCurrentUnit(context->unit("killerUnit"), state) : nullptr;
    if (!target) target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Killer unit no longer exists or not found");

    const ActivatableEffect& effect = *link.effect;
    std::int64_t amount = 3;
    // For this keyword the amount is the fallen unit's attack. The number recorded in the event
    // wins over the unit's own atk, and if the event has neither, the initial 3 stays.
    if (effect.value && effect.value->is_string() && effect.value->get<std::string>() == "equal_to_unit_atk") {
        auto deadAtk = context ? context->integer("deadUnitAtk") : std::nullopt;
        // This unit is not looked up on the board, because it has died and only its atk is read.
        UnitPtr deadUnit = context ? context->unit("deadUnit") : nullptr;
        if (deadAtk) {
            amount = *deadAtk;
            log("Using dead unit ATK from context: " + count(amount));
        } else if (deadUnit) {
            amount = deadUnit->atk;
            log("Using dead unit ATK from unit: " + count(amount));
        }
    } else {
        amount = readAmount(effect).value_or(3);
    }

    target->applyDamage(amount);
    showRawDamage(amount, *target);
    const bool killed = target->currentHp < 1;
    if (killed) state.removeUnit(target);
    return EffectResolutionResult::succeeded(
        "Dealt " + count(amount) + " vengeful damage to " + nameOf(*target) + (killed ? " (destroyed)" : ""),
        Json{{"killed", killed}, {"damage", amount}});
}

EffectResolutionResult EffectResolver::resolveDestroyTarget(const ChainLink& link, GameState& state) {
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    // Destruction goes straight to removal: HP, shields and damage immunity are not consulted in
    // this handler.
    state.removeUnit(target);
    return EffectResolutionResult::succeeded("Destroyed " + nameOf(*target));
}

EffectResolutionResult EffectResolver::resolveDestroyIfCondition(const ChainLink& link, GameState& state) {
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    EffectValueReader value = valueReader(*link.effect);
    bool holds = false;
    if (value.isMap()) {
        auto stat = value.text("stat");
        auto comparison = value.text("comparison");
        auto threshold = value.wholeNumber("value");
        // The && chain stops at the first missing part, so the stat is read only when all three
        // fields are present. An incomplete condition counts as not met and spares the unit.
        holds = stat && comparison && threshold && checkComparison(getUnitStat(*target, *stat), *comparison, *threshold);
    }
    // A failed condition is a normal outcome, so it is reported as succeeded rather than fizzled.
    if (!holds) return EffectResolutionResult::succeeded("Condition not met for " + nameOf(*target) + " - not destroyed");
    state.removeUnit(target);
    return EffectResolutionResult::succeeded("Destroyed " + nameOf(*target) + " (condition met)");
}

EffectResolutionResult EffectResolver::resolveDestroySummonedUnit(const ChainLink& link, GameState& state) {
    const EventContext* context = contextOf(link);
    // The unit named by the event comes first, and the link's target is used only if that one
    // cannot be found on the board.
    UnitPtr target = context ? getCurrentUnit(context->unit("summonedUnit"), state) : nullptr;
    if (!target) target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Summoned unit no longer exists or not found");
    state.removeUnit(target);
    return EffectResolutionResult::succeeded("Destroyed " + nameOf(*target) + " (Shadow Ambush)");
}

EffectResolutionResult EffectResolver::resolveDestroyAllAttackingUnits(const ChainLink&, GameState&) {
    // Only a marker: the board is left as it is.
    return EffectResolutionResult::succeeded("Reflection Ward activated - all attackers destroyed",
                                             Json{{"destroyAllAttackers", true}});
}

}  // namespace veyra
