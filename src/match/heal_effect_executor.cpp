/*
 * Turns a heal effect of a spell into hit points on one unit or several. The entry point reads the
 * amount and picks one of three paths from the effect's name and target kind. Each path measures
 * HP before and after the heal and reports the difference, so the game log and the healing numbers
 * show what was really gained. Units are changed in place through the shared game state.
 */
#include "match/heal_effect_executor.h"

#include <algorithm>

#include "feedback/hitsplat_controller.h"
#include "feedback/vfx_controller.h"
#include "match/board_helpers.h"

namespace veyra {

HealEffectExecutor::HealEffectExecutor(std::shared_ptr<GameState> gameState, HitsplatController* hitsplatController,
                                       VfxController* vfxController)
    : gameState_(std::move(gameState)), hitsplatController_(hitsplatController), vfxController_(vfxController) {}

void HealEffectExecutor::execute(const CardEffect& effect, Player caster, const UnitPtr& target,
                                 const CardModel& card) {
    // An effect without a usable number heals for 0. The paths below then see no gain and show no
    // healing number.
    const std::int64_t amount = effect.effectiveIntValue().value_or(0);
    const TargetKind kind = effect.kind();
    // Either the effect name or the target kind is enough to choose a path, and the widest wins.
    // For example, "heal_target" with the kind allAllies heals the whole side and ignores the
    // target.
    const bool allAllies = effect.effect == "heal_all_allies" || kind == TargetKind::allAllies;
    const bool lowestAlly = effect.effect == "heal_lowest_ally" || kind == TargetKind::lowestAlly;
    const bool single = effect.effect == "heal_target" || effect.effect == "heal" || kind == TargetKind::anyUnit;
    if (allAllies) {
        executeHealAllAllies(caster, amount);
    } else if (lowestAlly) {
        executeHealLowestAlly(caster, amount);
    } else if (single && target) {
        executeHealSingleTarget(target, amount, card);
    } else if (single) {
        // Only a single-target heal reports a missing target. An effect that fits none of the
        // three paths ends without a log line.
        append(std::string(kDetail) + "Heal fizzled: no valid target");
    }
}

void HealEffectExecutor::executeHealSingleTarget(const UnitPtr& target, std::int64_t amount, const CardModel& card) {
    // Played before the gain is known, so the effect also shows on a unit that turns out to be at
    // full HP. The card's own impact effect is preferred over the general one.
    if (vfxController_) vfxController_->play(card.impactVfxId().value_or("heal_burst"), target->position);
    const std::int64_t before = target->currentHp;
    target->heal(amount);
    // The gain can be smaller than the amount. If a heal of 5 takes a unit from 8 to its limit of
    // 10, the gain is 2 and the log reads "for 2 HP (8 → 10)".
    const std::int64_t gain = target->currentHp - before;
    const std::string& name = target->card->name;
    if (gain < 1) {
        append(std::string(kDetail) + name + " is already at full HP");
        return;
    }
    append(std::string(kDetail) + "Healed " + name + " for " + std::to_string(gain) + " HP (" + std::to_string(before) +
           " \u2192 " + std::to_string(target->currentHp) + ")");
    if (hitsplatController_) hitsplatController_->showHealing(gain, target->position, target->id);
}

void HealEffectExecutor::executeHealLowestAlly(Player caster, std::int64_t amount) {
    // Ties go to the unit that comes last. A unit at 0 HP is dying, not hurt.
    UnitPtr lowest;
    // Compares current HP as such, not the share or amount missing. With allies at 4, 2 and 2 HP
    // the third is chosen, since an equal value replaces the earlier pick.
    for (const auto& unit : gameState_->getPlayerUnits(caster))
        if (unit->currentHp > 0 && (!lowest || unit->currentHp <= lowest->currentHp)) lowest = unit;
    if (!lowest) return;
    const std::int64_t before = lowest->currentHp;
    lowest->heal(amount);
    const std::int64_t gain = lowest->currentHp - before;
    // Unlike the single-target path, this ends silently when the chosen unit gained nothing; no
    // other ally is tried in its place.
    if (gain <= 0) return;
    append(std::string(kDetail) + "Healed " + lowest->card->name + " for " + std::to_string(gain) + " HP");
    if (hitsplatController_) hitsplatController_->showHealing(gain, lowest->position, lowest->id);
}

void HealEffectExecutor::executeHealAllAllies(Player caster, std::int64_t amount) {
    for (const auto& unit : gameState_->getPlayerUnits(caster)) {
        const std::int64_t before = unit->currentHp;
        unit->heal(amount);
        const std::int64_t gain = unit->currentHp - before;
        // Units that gained nothing are passed over without a log line, so a fully healthy side
        // leaves no trace of the spell here.
        if (gain <= 0) continue;
        append(std::string(kDetail) + "Healed " + unit->card->name + " for " + std::to_string(gain) + " HP");
        if (hitsplatController_)
            hitsplatController_->addHitsplat(HitsplatEvent::healing(gain, unit->position, unit->id));
    }
}

}  // namespace veyra
