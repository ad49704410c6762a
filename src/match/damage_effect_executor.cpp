/*
 * Carries out a card's damage effect, either on one chosen unit or on the caster's enemies
 * together. The entry point reads the amount and the kind of target and hands over to one of two
 * paths; if neither fits, it only reports that the effect fizzled. Both paths leave out
 * spell-immune units, deal the damage, and take units with less than 1 HP off the board before the
 * end of the game is checked. HP and board belong to the shared GameState, while the two
 * controllers serve display alone.
 */
#include "match/damage_effect_executor.h"

#include <algorithm>

#include "feedback/hitsplat_controller.h"
#include "feedback/vfx_controller.h"
#include "match/board_helpers.h"
#include "model/unit/passive_ability_system.h"

namespace veyra {

// Either controller may be null: each use is guarded, so the damage still lands without its
// visuals.
DamageEffectExecutor::DamageEffectExecutor(std::shared_ptr<GameState> gameState, HitsplatController* hitsplatController,
                                           VfxController* vfxController, LogSink onLog)
    : gameState_(std::move(gameState)),
      hitsplatController_(hitsplatController),
      vfxController_(vfxController),
      onLog_(std::move(onLog)) {}

void DamageEffectExecutor::execute(const CardEffect& effect, Player caster, const UnitPtr& target,
                                   const CardModel& card) {
    // An effect without a value deals 0 instead of failing, and the chosen path still runs with
    // its messages.
    const std::int64_t amount = effect.effectiveIntValue().value_or(0);
    const std::string targetText = effect.target.value_or("");
    const std::string targetName = target ? target->card->name : "null";
    logLazy(onLog_, [&] {
        return "[SpellDamage] executeDamageEffect: value=" + std::to_string(amount) +
               ", effect.effect=" + effect.effect + ", effect.target=" + (effect.target ? *effect.target : "null") +
               ", target=" + targetName;
    });
    // Only narrows the all-enemies path; it does not select a path by itself.
    const bool visionBased = effect.blastsEnemiesInSight();
    const bool allEnemies = effect.blastsEveryEnemy();
    // Requires a real target, which is what lets executeSingleTargetDamage dereference it
    // untested. This path is tried first, so it wins if the effect also counts as hitting every
    // enemy.
    const bool singleTarget = isChosenUnit(effect.kind()) && target;
    if (singleTarget) {
        executeSingleTargetDamage(target, amount, card);
    } else if (allEnemies) {
        executeAoeDamage(caster, amount, visionBased, targetText, card);
    } else {
        // No unit is touched on this branch. A chosen-unit effect with a null target also ends
        // here, unless it counts as hitting every enemy.
        log("[SpellDamage] WARNING: No targeting mode matched for effect.target=" +
            (effect.target ? *effect.target : "null") + ", target=" + targetName);
        log(std::string("[SpellDamage]   -> isSingleTarget=") + (singleTarget ? "true" : "false") +
            ", isAllEnemies=" + (allEnemies ? "true" : "false"));
        append(std::string(kDetail) + "Damage effect fizzled: unknown target type \"" + targetText + "\"");
    }
}

void DamageEffectExecutor::executeSingleTargetDamage(const UnitPtr& target, std::int64_t amount,
                                                     const CardModel& card) {
    const std::string& name = target->card->name;
    // Immunity is settled before anything is played or dealt, so an immune target shows neither an
    // effect nor a hitsplat.
    if (PassiveAbilitySystem::hasImmunity(*target)) {
        log("[SpellDamage]   -> Target " + name + " is immune to spells!");
        append(std::string(kDetail) + name + " is immune to spell effects!");
        return;
    }
    const std::string effectId = card.impactVfxId().value_or("default_damage");
    log("[SpellDamage]   -> Playing VFX: " + effectId);
    if (vfxController_) vfxController_->playDamage(effectId, target->position);
    // applyDamage decides what the unit really loses, so HP is read on both sides of the call and
    // the report shows the actual change beside the nominal amount.
    const std::int64_t before = target->currentHp;
    target->applyDamage(amount);
    const std::int64_t after = target->currentHp;
    logLazy(onLog_, [&] {
        return "[SpellDamage]   -> Dealt " + std::to_string(amount) + " damage to " + name + " (" +
               std::to_string(before) + " -> " + std::to_string(after) + ")";
    });
    append(std::string(kDetail) + "Dealt " + std::to_string(amount) + " damage to " + name + " (" +
           std::to_string(before) + " \u2192 " + std::to_string(after) + ")");
    if (hitsplatController_) hitsplatController_->showRawDamage(amount, target->position, target->id);
    // HP is a whole number, so below 1 means 0 or less. The unit is removed before the game-over
    // check, which thus sees the board without it; a surviving target needs no check.
    if (target->currentHp < 1) {
        append(std::string(kDetail) + name + " was destroyed!");
        removeFromBoard(*gameState_, target);
        checkGameOverAfterEffect(*gameState_, onGameOver);
    }
}

// Narrows the enemy list by structure, sight and immunity in turn, then deals the full amount to
// each unit left, not a share of it.
void DamageEffectExecutor::executeAoeDamage(Player caster, std::int64_t amount, bool visionBased,
                                            const std::string& targetText, const CardModel& card) {
    // A copy of the list, so the erasing below leaves the board itself alone.
    std::vector<UnitPtr> candidates = gameState_->getPlayerUnits(opponentOf(caster));
    // Structures are spared unless the target text contains this word anywhere; it is a plain
    // substring search.
    if (targetText.find("structure") == std::string::npos) {
        // A card without stats counts as no structure, and the first test keeps the missing stats
        // from being read.
        auto isStructure = [](const UnitPtr& u) { return u->card->stats && u->card->stats->isStructure; };
        const auto structures = std::count_if(candidates.begin(), candidates.end(), isStructure);
        if (structures > 0) {
            log("[SpellDamage]   -> Filtering out " + std::to_string(structures) + " structure(s) from AOE");
            std::erase_if(candidates, isStructure);
        }
    }
    if (visionBased) {
        const auto& visible = gameState_->getVisiblePositions(caster);
        // Counted after the structure filter: of 6 enemies with 1 structure removed and 2 in
        // sight, the log says 2 visible of 5.
        const std::size_t before = candidates.size();
        std::erase_if(candidates, [&](const UnitPtr& u) { return !visible.contains(u->position); });
        log("[SpellDamage]   -> Vision-based AOE: " + std::to_string(candidates.size()) + " visible of " +
            std::to_string(before) + " total enemies");
        // Only the sight filter reports an empty list and leaves early. If the list is empty for
        // another reason, the loops do nothing and the game-over check still runs.
        if (candidates.empty()) {
            append(std::string(kDetail) + "No visible enemies to damage!");
            return;
        }
    }
    auto immune = [](const UnitPtr& u) { return PassiveAbilitySystem::hasImmunity(*u); };
    if (const auto count = std::count_if(candidates.begin(), candidates.end(), immune); count > 0) {
        log("[SpellDamage]   -> " + std::to_string(count) + " unit(s) are immune to spells");
        std::erase_if(candidates, immune);
    }
    const std::string effectId = card.impactVfxId().value_or("explosion_shadow");
    std::vector<UnitPtr> destroyed;
    for (const auto& unit : candidates) {
        if (vfxController_) vfxController_->playDamage(effectId, unit->position);
        const std::int64_t before = unit->currentHp;
        // HP is written directly here, not through applyDamage, so this line itself has to respect
        // damage immunity and the floor of 0: 3 HP hit for 5 gives max(0, -2) = 0.
        if (!unit->hasAnyAbility(kAbilityDamageImmune)) unit->currentHp = std::max<std::int64_t>(0, before - amount);
        append(std::string(kDetail) + "Dealt " + std::to_string(amount) + " damage to " + unit->card->name + " (" +
               std::to_string(before) + " \u2192 " + std::to_string(unit->currentHp) + ")");
        if (hitsplatController_)
            hitsplatController_->addHitsplat(HitsplatEvent::rawDamage(amount, unit->position, unit->id));
        if (unit->currentHp < 1) destroyed.push_back(unit);
    }
    // Removed only after every hit, so the board does not change under the loop.
    for (const auto& unit : destroyed) {
        append(std::string(kDetail) + unit->card->name + " was destroyed!");
        removeFromBoard(*gameState_, unit);
    }
    // Checked once after all removals, so an effect that destroys several units is judged on the
    // final board.
    checkGameOverAfterEffect(*gameState_, onGameOver);
}

}  // namespace veyra
