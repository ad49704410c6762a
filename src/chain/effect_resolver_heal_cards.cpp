// Handlers that restore HP, move cards and negate.
#include "chain/effect_resolver.h"

namespace veyra {

namespace {

// Resolves the links that heal units, draw or discard cards, or report a negation. Healing
// handlers choose their units, call healUnit and use the gain it returns to decide what to show
// and count. Drawing goes through drawInto, which reports how many cards were drawn through its
// last argument. The negating handlers leave the state untouched and put their outcome in the
// result's data.
const std::string& nameOf(const UnitOnBoard& unit) { return unit.card->name; }
std::string count(std::int64_t n) { return std::to_string(n); }

}  // namespace

EffectResolutionResult EffectResolver::resolveHealAdjacent(const ChainLink& link, GameState& state) {
    UnitPtr source = getCurrentUnit(link.effect->sourceUnit, state);
    // The healer must still be on the board, because its present position decides which cells are
    // searched.
    if (!source) return EffectResolutionResult::fizzled("Source unit no longer exists");
    const std::int64_t amount = readAmount(*link.effect).value_or(2);

    std::int64_t healed = 0;
    for (const Position& cell : source->position.allNeighbors()) {
        auto it = state.units.find(cell);
        if (it == state.units.end() || !it->second) continue;
        UnitOnBoard& ally = *it->second;
        // Only units of the source's owner qualify, and the source cannot heal itself even if a
        // neighbouring cell leads back to it.
        if (ally.owner != source->owner || ally.id == source->id) continue;
        const std::int64_t gained = healUnit(ally, amount);
        // An ally that gained nothing gets no number on screen and is left out of the count.
        if (gained <= 0) continue;
        ++healed;
        log("Healed " + nameOf(ally) + " for " + count(gained) + " HP");
        addHealingHitsplat(gained, ally);
    }
    if (healed == 0) return EffectResolutionResult::succeeded(nameOf(*source) + " heal resolved but no adjacent allies to heal");
    // The message states the amount offered to each ally. The HP each one really gained appears
    // only in the log lines.
    return EffectResolutionResult::succeeded(nameOf(*source) + " healed " + count(healed) + " adjacent allies for " +
                                             count(amount) + " HP");
}

EffectResolutionResult EffectResolver::resolveHealTarget(const ChainLink& link, GameState& state) {
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = *link.effect;
    const std::int64_t amount = readAmount(effect).value_or(0);
    if (vfxController) {
        std::string vfxId = effect.sourceCard ? effect.sourceCard->impactVfxId().value_or("heal_burst") : "heal_burst";
        playVfx(vfxId, target->position);
    }
    // The message reports this gain rather than the amount asked for. A gain of 0 still succeeds,
    // just without a healing number.
    const std::int64_t gained = healUnit(*target, amount);
    if (gained > 0) showHealing(gained, *target);
    return EffectResolutionResult::succeeded("Healed " + nameOf(*target) + " for " + count(gained) + " HP");
}

EffectResolutionResult EffectResolver::resolveHealEquippedUnit(const ChainLink& link, GameState& state) {
    // The unit wearing the item arrives as the link's target, so the equipment itself is not
    // consulted.
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Equipped unit no longer exists");
    const ActivatableEffect& effect = *link.effect;
    const std::int64_t amount = readAmount(effect).value_or(0);
    if (vfxController) playVfx(vfxConfigId(effect.sourceCard, "activate").value_or("heal_burst"), target->position);
    const std::int64_t gained = healUnit(*target, amount);
    if (gained > 0) showHealing(gained, *target);
    return EffectResolutionResult::succeeded(
        "Healed " + nameOf(*target) + " for " + count(gained) + " HP (Health Potion)", Json{{"healed", gained}});
}

EffectResolutionResult EffectResolver::resolveHealAllAllies(const ChainLink& link, GameState& state) {
    const std::int64_t amount = readAmount(*link.effect).value_or(0);
    std::int64_t healed = 0;
    for (const auto& unit : state.getPlayerUnits(link.player)) {
        // A unit at 0 HP is still listed while its death triggers resolve.
        if (unit->category == UnitCategory::building || unit->currentHp <= 0) continue;
        const std::int64_t gained = healUnit(*unit, amount);
        if (gained <= 0) continue;
        ++healed;
        addHealingHitsplat(gained, *unit);
    }
    // Reports the amount asked for, not the HP gained.
    return EffectResolutionResult::succeeded("Healed " + count(healed) + " allies for " + count(amount) + " HP");
}

EffectResolutionResult EffectResolver::resolveHealLowestAlly(const ChainLink& link, GameState& state) {
    UnitPtr source = getCurrentUnit(link.effect->sourceUnit, state);
    // The source's present owner decides the side. The link's player is used only when the source
    // is gone, so the heal still resolves without it.
    const Player side = source ? source->owner : link.player;
    const std::int64_t amount = readAmount(*link.effect).value_or(1);

    UnitPtr lowest;
    for (const auto& unit : state.getPlayerUnits(side)) {
        // A dying unit (0 HP, not yet removed) would always be the lowest.
        if (unit->category == UnitCategory::building || unit->currentHp <= 0) continue;
        if (source && unit->id == source->id) continue;
        // Compares current HP, not HP lost, so a unit at 2 beats one at 3 however much each is
        // missing. The strict comparison keeps the first unit on a tie: with 4, 2 and 2 the
        // earlier 2 is healed.
        if (!lowest || unit->currentHp < lowest->currentHp) lowest = unit;
    }
    if (!lowest) return EffectResolutionResult::succeeded("No ally to heal");
    const std::int64_t gained = healUnit(*lowest, amount);
    if (gained > 0) showHealing(gained, *lowest);
    return EffectResolutionResult::succeeded("Healed " + nameOf(*lowest) + " (lowest HP ally) for " + count(gained) + " HP");
}

EffectResolutionResult EffectResolver::resolveDrawCards(const ChainLink& link, GameState& state) {
    const std::int64_t amount = readAmount(*link.effect).value_or(1);
    std::int64_t drawn = 0;
    // drawn starts at 0 and is filled in by the call, so the result tells what was drawn rather
    // than what was asked for.
    drawInto(state.playerState(link.player), amount, drawn);
    return EffectResolutionResult::succeeded("Drew " + count(drawn) + " cards", Json{{"drawn", drawn}});
}

// Pays HP to draw the same number of cards, and draws only if the unit survives the payment. With
// amount 2, a unit at 5 HP drops to 3 and its player draws up to 2 cards. A unit at 2 HP drops to
// 0, is removed, and nothing is drawn.
EffectResolutionResult EffectResolver::resolveSacrificeHpDraw(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = *link.effect;
    if (!effect.sourceUnit) return EffectResolutionResult::fizzled("No source unit to sacrifice HP from");
    UnitPtr unit = getCurrentUnit(effect.sourceUnit, state);
    if (!unit) return EffectResolutionResult::fizzled("Source unit no longer on board");
    const std::int64_t amount = readAmount(effect).value_or(1);
    // This is a reference into the unit's card, and it is still read after the removal below, so
    // unit must keep its hold on the object until the end.
    const std::string& name = nameOf(*unit);

    // A cost, not damage: no immunity, no shield, no floor.
    const std::int64_t before = unit->currentHp;
    // HP may go below zero here: 2 HP minus 3 leaves -1, which the survival check treats like 0.
    unit->currentHp -= amount;
    logLazy(onLog, [&] {
        return "[SacrificeHpDraw] " + name + " sacrificed " + count(amount) + " HP (" + count(before) + " → " +
               count(unit->currentHp) + ")";
    });
    // Shown before the outcome is decided, so the number also appears when the sacrifice kills the
    // unit.
    showDamage(amount, *unit);

    if (unit->currentHp > 0) {
        std::int64_t drawn = 0;
        drawInto(state.playerState(link.player), amount, drawn);
        logLazy(onLog, [&] { return "[SacrificeHpDraw] " + name + " drew " + count(drawn) + " cards"; });
        return EffectResolutionResult::succeeded(
            name + " sacrificed " + count(amount) + " HP and drew " + count(drawn) + " cards",
            Json{{"sacrificed", amount}, {"drawn", drawn}});
    }
    logLazy(onLog, [&] { return "[SacrificeHpDraw] " + name + " died from sacrifice!"; });
    state.removeUnit(unit);
    return EffectResolutionResult::succeeded(name + " sacrificed " + count(amount) + " HP and died!",
                                             Json{{"sacrificed", amount}, {"drawn", 0}, {"died", true}});
}

EffectResolutionResult EffectResolver::resolveDiscardCards(const ChainLink& link, GameState&) {
    const std::int64_t amount = readAmount(*link.effect).value_or(1);
    return EffectResolutionResult::succeeded(
        "Must discard " + count(amount) + " cards (TODO: implement discard selection)", Json{{"discardCount", amount}});
}

EffectResolutionResult EffectResolver::resolveForceDiscardOneCard(const ChainLink& link, GameState& state) {
    PlayerState& opponent = state.playerState(opponentOf(link.player));
    if (opponent.hand.empty()) return EffectResolutionResult::succeeded("Opponent has no cards to discard");
    // The pointer is copied out of the hand first, because discarding changes the hand while the
    // card's name and id are still needed for the result. The choice is fixed: the card at the
    // front goes.
    CardPtr card = opponent.hand.front();
    opponent.discardCard(card);
    return EffectResolutionResult::succeeded("Forced opponent to discard " + card->name,
                                             Json{{"discardedCard", card->id}});
}

EffectResolutionResult EffectResolver::resolveReviveCorpse(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Corpse system not yet implemented");
}

// Nothing is cancelled inside this handler. The negatedAttack flag is how the outcome reaches
// whoever reads the result, so its key must stay in step with that reader.
EffectResolutionResult EffectResolver::resolveNegateAttack(const ChainLink&, GameState&) {
    return EffectResolutionResult::succeeded("Attack negated", Json{{"negatedAttack", true}});
}

EffectResolutionResult EffectResolver::resolveNegateEffect(const ChainLink&, GameState&) {
    return EffectResolutionResult::succeeded("Effect negated", Json{{"negatedEffect", true}});
}

EffectResolutionResult EffectResolver::resolveNegateSpell(const ChainLink&, GameState&) {
    return EffectResolutionResult::succeeded("Spell negated", Json{{"negatedSpell", true}});
}

}  // namespace veyra
