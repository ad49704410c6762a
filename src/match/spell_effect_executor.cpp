/*
 * Resolves a played card by running its "on_play" effects in card order, handing each to the
 * executor for its keyword or handling draws and destruction here. The damage, heal, buff and
 * shield executors work on the same game state, so each effect sees what earlier ones did.
 * Resolution is a coroutine because drawing several cards pauses between them; the lifetime token
 * is tested around those pauses, and the target is looked up on the board again before every
 * effect.
 */
#include "match/spell_effect_executor.h"

#include "feedback/vfx_controller.h"
#include "match/board_helpers.h"

namespace veyra {

// The shared arguments are copied rather than moved because the member executors are built from
// the same parameters further down the list.
SpellEffectExecutor::SpellEffectExecutor(std::shared_ptr<GameState> gameState, HitsplatController* hitsplatController,
                                         LogSink onLog, UnitOverlayController* unitOverlayController,
                                         VfxController* vfxController, const Pacer& pacer, IdGenerator& ids)
    : gameState_(gameState),
      hitsplatController_(hitsplatController),
      onLog_(onLog),
      unitOverlayController_(unitOverlayController),
      vfxController_(vfxController),
      pacer_(pacer),
      damageExecutor_(gameState, hitsplatController, vfxController, onLog),
      healExecutor_(gameState, hitsplatController, vfxController),
      buffDebuffExecutor_(gameState, vfxController, unitOverlayController, onLog, ids),
      shieldExecutor_(gameState, vfxController, unitOverlayController, onLog, ids) {
    log(std::string("[SpellEffectExecutor] Constructor: unitOverlayController=") +
        (unitOverlayController ? "PRESENT" : "NULL"));
    // Reads onGameOver at the time of the call, so it may be set after construction. The captured
    // pointer ties the callback to this object's address, so a copied or moved executor would
    // still call back into the original.
    damageExecutor_.onGameOver = [this] {
        if (onGameOver) onGameOver();
    };
}

// The activation and token are taken by value so that the coroutine frame owns them; references
// could dangle once a draw pauses.
QCoro::Task<> SpellEffectExecutor::executeSpellEffects(CardActivationPtr activation, LifetimeToken lifetime) {
    const CardPtr card = activation->card;
    const Player caster = activation->player;
    const UnitPtr target = activation->targetUnit;
    log("[SpellEffect] executeSpellEffects called for " + card->name);
    log("[SpellEffect]   Effects count: " + std::to_string(card->effects.size()));
    log("[SpellEffect]   Target unit: " + (target ? target->card->name : std::string("null")));
    log("[SpellEffect]   Card impactVfxId: " + card->impactVfxId().value_or("null"));
    for (const CardEffect& effect : card->effects) {
        if (!lifetime.isAlive()) co_return;
        logLazy(onLog_, [&] {
            return "[SpellEffect]   Processing effect: trigger=" + effect.trigger + ", effect=" + effect.effect +
                   ", target=" + effect.target.value_or("null");
        });
        if (effect.trigger != "on_play") {
            log("[SpellEffect]   -> Skipped (trigger != on_play)");
            continue;
        }
        // A target that left the board (killed while an earlier draw paused)
        // counts as absent.
        const UnitPtr live = standsOnBoard(*gameState_, target) ? target : nullptr;
        const std::string& keyword = effect.effect;
        // Tested before the keywords, so an effect that counts as spell damage goes to the damage
        // executor whatever its keyword says.
        if (effect.dealsSpellDamage()) {
            damageExecutor_.execute(effect, caster, live, *card);
        } else if (keyword == "heal" || keyword == "heal_target" || keyword == "heal_all_allies" ||
                   keyword == "heal_lowest_ally") {
            healExecutor_.execute(effect, caster, live, *card);
        } else if (keyword == "buff_stats" || keyword == "apply_buff") {
            buffDebuffExecutor_.executeBuff(effect, live, *card);
        } else if (keyword == "debuff_stats" || keyword == "apply_debuff") {
            buffDebuffExecutor_.executeDebuff(effect, live, *card);
        } else if (keyword == "cleanse_debuffs") {
            buffDebuffExecutor_.executeCleanse(effect, caster, live, *card);
        } else if (keyword == "dispel_buffs") {
            buffDebuffExecutor_.executeDispel(effect, caster, live, *card);
        } else if (keyword == "grant_damage_immunity") {
            buffDebuffExecutor_.executeGrantImmunity(effect, caster, live, *card);
        } else if (keyword == "apply_shield") {
            shieldExecutor_.execute(effect, live, *card);
        } else if (keyword == "draw_cards") {
            // The one branch that can suspend. Effects after it wait until the last card is drawn,
            // and the lifetime is tested before the loop touches members again.
            co_await executeDrawEffect(effect, caster, lifetime);
            lifetime.check();
        } else if (keyword == "destroy") {
            executeDestroyEffect(effect, live);
        } else {
            // An unknown keyword is only logged; the card's remaining effects still run.
            log("[SpellEffect] Unknown spell effect: " + keyword);
        }
    }
}

// Without a value one card is drawn; zero or less draws none, though the visual effect still
// plays.
QCoro::Task<> SpellEffectExecutor::executeDrawEffect(CardEffect effect, Player caster, LifetimeToken lifetime) {
    const std::int64_t count = effect.effectiveIntValue().value_or(1);
    PlayerState& side = gameState_->playerState(caster);
    if (effect.vfx && side.championUnit) {
        const Position cell = side.championUnit->position;
        log("[SpellEffect] Playing draw VFX " + effect.vfx->vfxId + " at " + cell.toString());
        if (vfxController_) vfxController_->play(effect.vfx->vfxId, cell);
    }
    // Kept by value: the state may be replaced while we pause.
    const std::shared_ptr<GameState> state = gameState_;
    for (std::int64_t i = 0; i < count; ++i) {
        // Pauses fall between draws only, so three cards take two pauses and a single card takes
        // none.
        if (i > 0) {
            co_await pacer_.sleep(kDrawPause, lifetime);
            lifetime.check();
        }
        // The side is looked up afresh for each card instead of using the reference taken before
        // the pauses. A draw that yields nothing adds no message, and the loop carries on.
        if (state->playerState(caster).drawCard()) state->gameLog.push_back(std::string(kDetail) + "Drew a card");
    }
}

// Only the anyUnit target kind destroys; any other kind, or an absent target, is passed over
// without a message.
void SpellEffectExecutor::executeDestroyEffect(const CardEffect& effect, const UnitPtr& target) {
    if (effect.kind() != TargetKind::anyUnit || !target) return;
    gameState_->gameLog.push_back(std::string(kDetail) + "Destroyed " + target->card->name + "!");
    // A destroyed unit has no HP left, so a destroyed champion or castle
    // loses the match like one killed by damage.
    target->currentHp = 0;
    removeFromBoard(*gameState_, target);
    // Comes last so that the check sees both the zero HP and the board without the unit.
    checkGameOverAfterEffect(*gameState_, onGameOver);
}

}  // namespace veyra
