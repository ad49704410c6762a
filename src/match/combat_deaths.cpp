// Deaths after an attack and the rewards of the unit that killed: kill
// stacks, on-kill effects, experience.

#include <algorithm>

#include "async/detach.h"
#include "chain/chain_controller.h"
#include "feedback/game_action_log.h"
#include "feedback/game_animation_helper.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_controller.h"
#include "match/board_helpers.h"
#include "match/combat_executor.h"
#include "model/unit/equipped_item.h"
#include "rules/on_death_system.h"
#include "rules/on_kill_system.h"

namespace veyra {

namespace {

constexpr const char* kReturnVfx = "buff_light";
constexpr const char* kKillStackVfxKey = "on_kill_stack";
constexpr const char* kKillStackDefaultVfx = "buff_dark";

// Falls back to the default effect when the entry is not an object, has no vfx_id or holds one
// that is not a string.
std::string killStackVfxId(const Json& entry) {
    if (entry.is_object()) {
        auto id = entry.find("vfx_id");
        if (id != entry.end() && id->is_string()) return id->get<std::string>();
    }
    return kKillStackDefaultVfx;
}

}  // namespace

void CombatExecutor::removeIfOnBoard(const UnitPtr& unit) {
    removeFromBoard(*gameState_, unit);
}

// Moves the unit's card to its owner's hand, whether or not the unit still stands. On the board,
// the unit is erased and both sides' vision is computed again.
void CombatExecutor::returnToHand(const UnitPtr& unit) {
    PlayerState& side = gameState_->playerState(unit->owner);
    if (standsOnBoard(unit)) {
        gameState_->units.erase(unit->position);
        gameState_->calculateVision(Player::player1);
        gameState_->calculateVision(Player::player2);
    } else if (unit->category != UnitCategory::building) {
        // An earlier removal (the plain attack's) put the card on the pile;
        // take that copy back so the card sits in one zone only.
        auto& pile = side.graveyard;
        // Searched from the back, so the copy added last is the one taken.
        auto found = std::find(pile.rbegin(), pile.rend(), unit->card);
        // A reverse iterator's base lies one element further on, so the iterator is advanced once
        // before converting; this erases the card that was found and not its neighbour.
        if (found != pile.rend()) pile.erase(std::next(found).base());
    }
    side.hand.push_back(unit->card);
}

// The steps shared by both ways of handling a death. Items are dealt with before the on-death
// effects, and the chain hears of the death last. True means the card went back to the hand, and
// the caller must then skip the removal.
bool CombatExecutor::beginDeath(const UnitPtr& dead, const UnitPtr& killer) {
    if (gameState_->actionLog)
        gameState_->actionLog->logDeath(dead->card->name, dead->owner == Player::player1, dead->card);
    if (handleEquippedItemsOnDeath) handleEquippedItemsOnDeath(dead);
    const bool returned = processOnDeathEffects(dead, killer);
    chain_.onUnitDied(dead, killer);
    return returned;
}

// Takes its arguments by value, because the coroutine goes on after its caller's references may be
// gone. A unit returned to the hand gets no death animation, but its killer is still rewarded.
QCoro::Task<> CombatExecutor::handleDeathAnimated(UnitPtr dead, UnitPtr killer, Position cell, LifetimeToken token) {
    if (!beginDeath(dead, killer)) {
        // The animation decides when the unit leaves the board. The match may have ended by then,
        // so the token is asked before any member is touched.
        std::function<void()> removal = [this, token, dead] {
            if (token.isAlive()) removeIfOnBoard(dead);
        };
        co_await animations_.playDeathAnimation(removal, dead);
        token.check();
    }
    awardExpForKill(killer, dead, cell);
}

// Handles the defender's death to its end, rewards included, before it looks at the attacker.
QCoro::Task<> CombatExecutor::handleDeathsAfterCombatAnimated(UnitPtr attacker, UnitPtr defender,
                                                              LifetimeToken token) {
    // Both cells are read before any death effect runs, so later steps use the squares the units
    // held after the attack.
    const Position defenderCell = defender->position;
    const Position attackerCell = attacker->position;
    if (defender->currentHp < 1) co_await handleDeathAnimated(defender, attacker, defenderCell, token);
    // Tested after the defender's death, so an attacker brought to 0 HP by the defender's on-death
    // damage is handled here as well.
    if (attacker->currentHp < 1) co_await handleDeathAnimated(attacker, defender, attackerCell, token);
    finishDeaths(attacker, defender);
}

// The version that does not wait: units leave the board at once, while the death picture and the
// rewards run detached. finishDeaths therefore runs before the delayed rewards, where the animated
// version runs it after them.
void CombatExecutor::handleDeathsAfterCombat(const UnitPtr& attacker, const UnitPtr& defender,
                                             const LifetimeToken& token) {
    const Position defenderCell = defender->position;
    const Position attackerCell = attacker->position;
    auto handle = [&](const UnitPtr& dead, const UnitPtr& killer, const Position& cell) {
        // Started with the card and the cell, so the picture does not need the unit to remain on
        // the board.
        detach(animations_.playDeathVfx(dead->card, cell), "Attack", token);
        if (!beginDeath(dead, killer)) removeIfOnBoard(dead);
        detach(awardLater(killer, dead, cell, token), "Attack", token);
    };
    if (defender->currentHp < 1) handle(defender, attacker, defenderCell);
    if (attacker->currentHp < 1) handle(attacker, defender, attackerCell);
    finishDeaths(attacker, defender);
}

QCoro::Task<> CombatExecutor::awardLater(UnitPtr killer, UnitPtr killed, Position cell, LifetimeToken token) {
    // The match may end during this pause, hence the token check before the reward.
    co_await pacer_.sleep(kAwardDelay, token);
    token.check();
    awardExpForKill(killer, killed, cell);
}

// Auras are recalculated when at least one of the two has died; the game-over check runs after
// every combat. Either callback may be empty.
void CombatExecutor::finishDeaths(const UnitPtr& attacker, const UnitPtr& defender) {
    if ((attacker->currentHp < 1 || defender->currentHp < 1) && recalculateAuras) recalculateAuras();
    if (checkGameOver) checkGameOver();
}

// Applies the results in a fixed order: messages, damage to enemies, damage to the killer, draws,
// return to hand. The return value is true just for the last, so a death that deals damage or
// draws cards still ends with the normal removal.
bool CombatExecutor::processOnDeathEffects(const UnitPtr& dead, const UnitPtr& killer) {
    GameState& state = *gameState_;
    const OnDeathResult result = onDeathSystem_.processOnDeathEffects(*dead, DeathContext::combat(killer));
    if (!result.hasEffects()) return false;
    // Tokens and explosions stay messages: no rule carries them out yet.
    for (const auto& message : result.messages) addMessage(message);

    if (result.damageToAllEnemies > 0) {
        const Player enemy = dead->owner == Player::player1 ? Player::player2 : Player::player1;
        for (const auto& unit : state.getPlayerUnits(enemy)) {
            // Buildings take no part in this damage.
            if (unit->category == UnitCategory::building) continue;
            if (!unit->hasAnyAbility(kAbilityDamageImmune))
                unit->currentHp = std::max<std::int64_t>(0, unit->currentHp - result.damageToAllEnemies);
            hitsplats_.showRawDamage(result.damageToAllEnemies, unit->position, unit->id);
            // A unit felled here is taken off directly, without beginDeath, so its own on-death
            // effects are not started from this loop.
            if (unit->currentHp < 1) removeIfOnBoard(unit);
        }
    }
    // A killer already at 0 HP, as when both units fall in the same attack, is not hit again.
    if (result.damageToKiller > 0 && killer && killer->currentHp > 0) {
        killer->applyDamage(result.damageToKiller);
        hitsplats_.showRawDamage(result.damageToKiller, killer->position, killer->id);
        if (killer->currentHp < 1) removeIfOnBoard(killer);
    }
    if (result.cardsToDraw > 0) {
        PlayerState& side = state.playerState(dead->owner);
        for (std::int64_t i = 0; i < result.cardsToDraw; ++i) side.drawCard();
    }
    if (!result.returnToHand) return false;
    vfx_.play(kReturnVfx, dead->position);
    returnToHand(dead);
    log("[OnDeath] " + dead->card->name + " returned to hand instead of being destroyed");
    return true;
}

// Kill stacks come first, so the item bonuses are up to date when the on-kill effects are worked
// out. Experience comes last and goes to living hero units that are not castles.
void CombatExecutor::awardExpForKill(const UnitPtr& killer, const UnitPtr& killed, const Position& cell) {
    processKillStacksForUnit(killer, cell);
    processOnKillEffects(killer, killed);

    const auto& stats = killer->card->stats;
    if (!stats || !stats->isHeroUnit || stats->isCastle || killer->currentHp < 1) return;
    const std::int64_t amount = killed->expValueOnKill();
    const std::int64_t oldLevel = killer->level;
    const bool leveled = killer->gainExp(amount);
    const std::string& name = killer->card->name;
    addMessage(name + " gained " + std::to_string(amount) + " EXP");
    if (!leveled) return;
    // One message for each level passed: going from level 1 to 3 reports Level 2 and Level 3.
    for (std::int64_t level = oldLevel + 1; level <= killer->level; ++level)
        addMessage(name + " leveled up to Level " + std::to_string(level) + "!");
    animations_.playLevelUpVfx(killer);
}

// A killer that did not survive gets none of these rewards.
void CombatExecutor::processOnKillEffects(const UnitPtr& killer, const UnitPtr& killed) {
    if (killer->currentHp <= 0) return;
    const OnKillResult result = onKillSystem_.processOnKillEffects(*killer, *killed);
    if (!result.hasEffects()) return;
    GameState& state = *gameState_;
    PlayerState& side = state.playerState(killer->owner);
    const std::string& name = killer->card->name;

    if (result.extraAttacks > 0) {
        killer->extraAttacks += result.extraAttacks;
        log("[OnKill] " + name + " gained " + std::to_string(result.extraAttacks) + " extra attack(s)");
    }
    if (result.cardsToDraw > 0) {
        for (std::int64_t i = 0; i < result.cardsToDraw; ++i) side.drawCard();
        log("[OnKill] " + name + " drew " + std::to_string(result.cardsToDraw) + " card(s)");
    }
    if (result.healAmount > 0) {
        // The gain is measured, not taken from the result: if a heal of 5 lifts HP from 8 to just
        // 10, then 2 is shown and logged, and a gain of 0 shows no number.
        const std::int64_t before = killer->currentHp;
        killer->heal(result.healAmount);
        const std::int64_t gained = killer->currentHp - before;
        if (gained > 0) hitsplats_.showHealing(gained, killer->position, killer->id);
        log("[OnKill] " + name + " healed " + std::to_string(gained) + " HP");
    }
    if (result.flowGain > 0) {
        // On purpose above the cap: the reward may overfill the pool.
        side.flow += result.flowGain;
        log("[OnKill] " + name + " gained " + std::to_string(result.flowGain) + " flow");
    }
    if (result.returnToHand) {
        vfx_.play(kReturnVfx, killer->position);
        returnToHand(killer);
        log("[OnKill] " + name + " returned to hand");
    }
    for (const auto& message : result.messages) addMessage(message);
}

// Adds one stack to each equipped item that has an on-kill effect and room for more. The cell is
// where the killed unit stood; it is passed on to the overlay.
void CombatExecutor::processKillStacksForUnit(const UnitPtr& killer, const Position& cell) {
    if (killer->equippedItems.empty()) return;
    const bool sun = gameState_->isSunPhase();
    for (const auto& [slot, item] : killer->equippedItems) {
        if (!item || !item->hasOnKillEffect() || !item->canGainKillStacks()) continue;
        item->killStacks += 1;
        const CardModel& card = *item->card;
        // hasOnKillEffect above must agree with this search on the trigger, because the effect
        // found is used directly.
        auto effect = std::find_if(card.effects.begin(), card.effects.end(),
                                   [](const CardEffect& e) { return e.trigger == kTriggerOnEquippedUnitKills; });
        // An effect that names no maximum is shown with -1 as its limit.
        const std::int64_t max = effect->maxStacks.value_or(-1);
        if (effect->value && effect->value->is_object()) {
            std::string gains;
            for (const auto& [stat, value] : effect->value->items()) {
                // Values that are not whole numbers and zeros are left out of the message. The
                // stack itself has been counted already.
                if (!value.is_number_integer() || value.get<std::int64_t>() == 0) continue;
                if (!gains.empty()) gains += ", ";
                gains += "+" + std::to_string(value.get<std::int64_t>()) + " " + formatStatName(stat);
            }
            if (!gains.empty())
                addMessage("  → " + card.name + " absorbed essence (" + gains + ") [" +
                           std::to_string(item->killStacks) + "/" + std::to_string(max) + "]");
        }
        if (card.vfxConfig && card.vfxConfig->is_object()) {
            auto entry = card.vfxConfig->find(kKillStackVfxKey);
            if (entry != card.vfxConfig->end()) {
                VfxPlayRequest request;
                request.effectId = killStackVfxId(*entry);
                request.targetPosition = killer->position;
                vfx_.playEffect(request);
            }
        }
        // Done per item after its stack has risen, so the killer's stats are up to date before the
        // overlay is refreshed.
        killer->recalculateItemBonuses(sun);
        if (overlayController) overlayController->updateKillStackOverlay(card.id, max, item->killStacks, *killer, cell);
    }
}

}  // namespace veyra
