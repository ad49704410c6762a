/*
 * Resolves one attack between two units, from the check that it is permitted to the settling of
 * its deaths. The animated path fixes its damage figures once, after the declaration hook and the
 * on-attack effects have changed the board, and then spends them step by step on the blow,
 * lifesteal and the counter-attack. The plain path shares the refusal test and the hook but leaves
 * the damage to GameState::attack and waits for nothing. Both work on the shared GameState, whose
 * units map must agree with each unit's position. A chain hook may remove a combatant, so each
 * call to one is followed by a test that both still stand.
 */
#include "match/combat_executor.h"

#include <utility>

#include "async/detach.h"
#include "chain/chain_controller.h"
#include "feedback/game_action_log.h"
#include "feedback/game_animation_helper.h"
#include "feedback/hitsplat_controller.h"
#include "match/board_helpers.h"
#include "match/stat_names.h"
#include "match/turn_manager.h"
#include "model/board/board_layout.h"
#include "model/unit/combat_system.h"
#include "model/unit/passive_ability_system.h"
#include "rules/combat_trigger_system.h"

namespace veyra {

namespace {

// Marks console lines only; the entries that addMessage puts into the game log go without it.
constexpr const char* kAttackPrefix = "[Attack] ";

// Picks a single type to label the hitsplat, even for a blow that mixes several: the one the
// breakdown's own iteration order puts first. An empty breakdown gives nullopt, because begin()
// may not be dereferenced there.
std::optional<std::string> firstDamageType(const CombatResult& prediction) {
    if (prediction.damageBreakdown.empty()) return std::nullopt;
    return prediction.damageBreakdown.begin()->first;
}

// The defender strikes back with its first basic-attack type when it has
// typed attack values at all.
std::optional<std::string> counterDamageType(const UnitOnBoard& defender) {
    // Both containers are tested because front() on an empty one is undefined. On nullopt,
    // attackAnimated falls back to kPhysicalDamage, while attack hands the empty value on to the
    // hitsplat.
    if (defender.manifestAtk.empty() || defender.basicAttackManifests.empty()) return std::nullopt;
    return defender.basicAttackManifests.front();
}

}  // namespace

// Shares ownership of the game state, which therefore lives at least as long as the executor; the
// other collaborators are merely referred to. The public callbacks are not set here and have to be
// assigned afterwards.
CombatExecutor::CombatExecutor(std::shared_ptr<GameState> gameState, TurnManager& turnManager,
                               ChainController& chain, HitsplatController& hitsplats, VfxController& vfx,
                               GameAnimationHelper& animations, OnKillSystem& onKillSystem,
                               OnDeathSystem& onDeathSystem, IdGenerator& ids, const Pacer& pacer)
    : gameState_(std::move(gameState)),
      turnManager_(turnManager),
      chain_(chain),
      hitsplats_(hitsplats),
      vfx_(vfx),
      animations_(animations),
      onKillSystem_(onKillSystem),
      onDeathSystem_(onDeathSystem),
      ids_(ids),
      pacer_(pacer) {}

// The qualified name reaches the free function; without it the lookup would find this member first
// and recurse without end.
std::string CombatExecutor::formatStatName(std::string_view key) { return veyra::formatStatName(key); }

// A null unit counts as not on the board, and the test for it must come first because the free
// function is then not called at all.
bool CombatExecutor::standsOnBoard(const UnitPtr& unit) const { return unit && veyra::standsOnBoard(*gameState_, unit); }

// Changes nothing, so both attack variants can call it before any effect. The order decides which
// text is given when several apply: picking an enemy unit outside the battle phase yields
// kNotYourUnit, not kNotBattlePhase.
std::optional<std::string> CombatExecutor::refusal(const UnitOnBoard& attacker, const UnitOnBoard& defender) const {
    const GameState& state = *gameState_;
    if (attacker.owner != state.currentPlayer) return kNotYourUnit;
    if (defender.owner == state.currentPlayer) return kOwnUnits;
    if (state.phase != GamePhase::battlePhase) return kNotBattlePhase;
    // Compares addresses, not ids, so the attacker must be the very object the turn manager holds;
    // an equal copy would be refused.
    if (turnManager_.currentBattleUnit().get() != &attacker) return kNotUnitsTurn;
    return std::nullopt;
}

bool CombatExecutor::canPushTo(const Position& cell) const {
    // The bounds test comes first, so the tile lookup is only made for cells inside the board.
    if (!isOnBoard(cell)) return false;
    const Tile* tile = gameState_->getTile(cell);
    return tile && tile->type != TileType::blocked && !gameState_->units.contains(cell);
}

// The trigger system works out the effects and this method carries them out: the push, then the
// debuffs, then the messages. It has to run before the prediction, which reads the defender's new
// cell and debuffs.
void CombatExecutor::applyOnAttackEffects(const UnitPtr& attacker, const UnitPtr& defender) {
    GameState& state = *gameState_;
    const auto result = CombatTriggerSystem::processOnAttackEffects(
        *attacker, [this](const Position& cell) { return canPushTo(cell); }, state.turnNumber, state.turnNumber,
        *defender, ids_);
    if (!result.hasEffects()) return;
    if (result.pushed && result.pushTo) {
        // Copied, not referenced, since position is overwritten below and the log line still needs
        // the old cell. The map is keyed by cell, so the old key is erased before the defender
        // goes in under the new one; otherwise it would be listed in two cells.
        const Position from = defender->position;
        state.units.erase(from);
        defender->position = *result.pushTo;
        state.units.insert_or_assign(defender->position, defender);
        // Vision is recomputed for both players once the map and the position agree again, so that
        // later lookups do not rest on the old cell.
        state.calculateVision(Player::player1);
        state.calculateVision(Player::player2);
        log(std::string(kAttackPrefix) + "Push back: " + defender->card->name + " pushed from " + from.toString() +
            " to " + defender->position.toString());
    }
    for (const auto& debuff : result.debuffs) {
        defender->addDebuff(debuff);
        log(std::string(kAttackPrefix) + "Applied " + debuff.name + " to " + defender->card->name);
    }
    for (const auto& message : result.messages) addMessage(message);
}

// The parameters are taken by value because the coroutine still uses them after its waits, when a
// caller's references could dangle. Neither unit may be null, as the refusal test dereferences
// both before the board test. A refusal is returned only before anything has changed; from the
// declaration on, the result is nullopt even if the attack ends early.
QCoro::Task<std::optional<std::string>> CombatExecutor::attackAnimated(UnitPtr attacker, UnitPtr defender,
                                                                       std::optional<std::string> manifest) {
    if (auto refused = refusal(*attacker, *defender)) co_return refused;
    // A unit that has left the board cannot take part; the caller held a stale one.
    if (!standsOnBoard(attacker) || !standsOnBoard(defender)) co_return std::string(kNotUnitsTurn);

    // Taken before the first hook and the first wait, so it stands for the generation in which the
    // attack began.
    const LifetimeToken token = turnManager_.lifetimeToken();
    GameState& state = *gameState_;
    const std::string attackerName = attacker->card->name;
    const std::string defenderName = defender->card->name;
    // A chain hook may take a combatant off the board (a trap that strikes
    // the attacking side); the attack then ends with its deaths.
    auto combatantGone = [&] { return !standsOnBoard(attacker) || !standsOnBoard(defender); };

    // 1. The declared attack.
    bool prevented = chain_.onAttackDeclared(attacker, defender);
    // The flag cancels the blow, the lifesteal and, through damages, the on-hit effects. Thorns do
    // not look at it.
    if (prevented) {
        log(std::string(kAttackPrefix) + "Defender damage prevented by socket trigger (Holy Barrier)");
        addMessage(defenderName + " was protected by Holy Barrier!");
    }
    if (combatantGone()) {
        co_await handleDeathsAfterCombatAnimated(attacker, defender, token);
        co_return std::nullopt;
    }

    // 2. and 3. On-attack and when-attacked effects.
    applyOnAttackEffects(attacker, defender);
    // Worked out now, but its counterDamage is not dealt until step 10. The distance is measured
    // after any push: a defender pushed from (1,0) to (2,0) by an attacker at (0,0) is at distance
    // 2, not 1.
    const auto whenAttacked = CombatTriggerSystem::processWhenAttackedEffects(
        *attacker, attacker->position.chebyshevDistanceTo(defender->position), *defender);

    // 4. The prediction, judged after any push.
    const CombatResult prediction = manifest ? predictCombatWithManifest(*attacker, *defender, *manifest)
                                             : predictCombat(*attacker, *defender);
    // The cells are fixed here for the hitsplats of all later steps, so those appear where the
    // units stood when the blow was judged, whatever becomes of their positions during the
    // animation.
    const Position attackerCell = attacker->position;
    const Position defenderCell = defender->position;

    // 5. Champion damage to the defender.
    if (defender->category == UnitCategory::champion && prediction.toDefender > 0) {
        // The hook gets the predicted figure before any HP is lost, so a true result can still
        // cancel the blow. It may also remove a combatant, hence the second board test.
        if (chain_.onChampionDamage(defender, prediction.toDefender, attacker)) {
            log(std::string(kAttackPrefix) + "Champion damage to defender prevented by socket trigger");
            addMessage(defenderName + "'s damage was prevented!");
            prevented = true;
        }
        if (combatantGone()) {
            co_await handleDeathsAfterCombatAnimated(attacker, defender, token);
            co_return std::nullopt;
        }
    }
    // The blow and the on-hit step share this flag, so an attack that was prevented or deals 0
    // triggers no on-hit effects.
    const bool damages = !prevented && prediction.toDefender > 0;

    // 6. The blow lands during the animation.
    auto impact = [this, token, attacker, defender, prediction, damages, prevented, manifest, attackerName,
                   defenderName, defenderCell] {
        // Must stay the first statement: the animation may call this late, and everything below
        // goes through this or the units. The captures are copies for the same reason.
        if (!token.isAlive()) return;
        if (damages) {
            // The prediction is already net of the shield, so the shielded share is added back and
            // the shield takes its part here. With toDefender 7 and defenderShielded 3, 10 goes
            // in; if the shield takes 3, the remaining 7 go to applyDamage.
            const std::int64_t remaining = defender->processShieldedDamage(
                prediction.toDefender + prediction.defenderShielded, manifest.value_or(kPhysicalDamage));
            defender->applyDamage(remaining);
        }
        // Set for a prevented blow as well, so that attack still counts as made.
        attacker->hasAttacked = true;
        addMessage(attackerName + " attacked " + defenderName);
        if (damages) hitsplats_.showDamage(prediction.toDefender, defenderCell, defender->id, firstDamageType(prediction));
        // Tested apart from damages, so a blow that is wholly absorbed, say toDefender 0 and
        // defenderShielded 4, still shows its blocked number.
        if (!prevented && prediction.defenderShielded > 0)
            hitsplats_.showBlocked(prediction.defenderShielded, defenderCell, defender->id);
    };
    std::function<void()> onHit = impact;
    co_await animations_.playAttackAnimation(attacker, onHit, defender);
    // The steps below change units and the board again, so the generation is tested directly after
    // the wait.
    token.check();

    // 7. Lifesteal.
    if (!prevented && prediction.lifesteal > 0) {
        // Based on the predicted damage, not on the HP really lost: 8 predicted against a defender
        // with 3 HP passes 8. prediction.lifesteal only opens this step; the amount healed is what
        // applyLifesteal returns.
        const std::int64_t regained = PassiveAbilitySystem::applyLifesteal(*attacker, prediction.toDefender);
        if (regained > 0) {
            hitsplats_.showHealing(regained, attackerCell, attacker->id);
            addMessage(attackerName + " healed " + std::to_string(regained) + " HP (lifesteal)");
            log(std::string(kAttackPrefix) + "Lifesteal: " + attackerName + " healed " + std::to_string(regained) +
                " HP");
        }
    }

    // 8. The counter-attack; a prevented blow does not stop it.
    if (prediction.toAttacker > 0 && (!prediction.firstStrike || defender->currentHp > 0)) {
        // With firstStrike this point is reached only if the defender survived the blow. Without
        // it, a defender brought from 5 HP to 0 still strikes back.
        bool counterPrevented = false;
        if (attacker->category == UnitCategory::champion) {
            // The roles are swapped here: the attacker is the champion being hurt and the defender
            // is the source.
            counterPrevented = chain_.onChampionDamage(attacker, prediction.toAttacker, defender);
            if (counterPrevented) {
                log(std::string(kAttackPrefix) + "Champion counter-damage to attacker prevented by socket trigger");
                addMessage(attackerName + "'s counter-damage was prevented!");
            }
            if (combatantGone()) {
                co_await handleDeathsAfterCombatAnimated(attacker, defender, token);
                co_return std::nullopt;
            }
        }
        if (!counterPrevented) {
            // The type is read from the defender, not from the prediction. As in the impact
            // callback, the shielded share is added back before the shield is charged.
            const auto counterType = counterDamageType(*defender);
            const std::int64_t remaining = attacker->processShieldedDamage(
                prediction.toAttacker + prediction.attackerShielded, counterType.value_or(kPhysicalDamage));
            attacker->applyDamage(remaining);
            hitsplats_.showDamage(prediction.toAttacker, attackerCell, attacker->id,
                                  counterType.value_or(kPhysicalDamage));
            if (prediction.attackerShielded > 0)
                hitsplats_.showBlocked(prediction.attackerShielded, attackerCell, attacker->id);
        }
    }

    // 9. On-hit effects.
    if (damages) {
        // Runs after both blows, so the debuffs applied here cannot alter this attack's figures,
        // which were fixed earlier.
        const auto onHit = CombatTriggerSystem::processOnHitEffects(*attacker, state.turnNumber, state.turnNumber,
                                                                    prediction.toDefender, *defender, ids_);
        if (onHit.hasEffects()) {
            for (const auto& debuff : onHit.debuffs) {
                defender->addDebuff(debuff);
                log(std::string(kAttackPrefix) + "On-hit: Applied " + debuff.name + " to " + defenderName);
            }
            for (const auto& message : onHit.messages) addMessage(message);
        }
    }

    // 10. Thorns, only from a defender still standing.
    if (whenAttacked.counterDamage > 0 && defender->currentHp > 0) {
        // Unlike the counter-attack, thorns go straight to applyDamage, with no shield step and no
        // question to the chain.
        attacker->applyDamage(whenAttacked.counterDamage);
        hitsplats_.showRawDamage(whenAttacked.counterDamage, attackerCell, attacker->id);
        log(std::string(kAttackPrefix) + "Thorns: " + defenderName + " dealt " +
            std::to_string(whenAttacked.counterDamage) + " damage to " + attackerName);
        for (const auto& message : whenAttacked.messages) addMessage(message);
    }

    // 11. Deaths.
    co_await handleDeathsAfterCombatAnimated(attacker, defender, token);
    co_return std::nullopt;
}

// Takes references because nothing is awaited here. Neither unit may be null, as the refusal test
// dereferences both.
std::optional<std::string> CombatExecutor::attack(const UnitPtr& attacker, const UnitPtr& defender) {
    if (auto refused = refusal(*attacker, *defender)) return refused;
    if (!standsOnBoard(attacker) || !standsOnBoard(defender)) return std::string(kCannotAttack);

    const LifetimeToken token = turnManager_.lifetimeToken();
    GameState& state = *gameState_;
    // The plain variant reads no outcome of the hook.
    chain_.onAttackDeclared(attacker, defender);
    // Although the hook's result is ignored, its effect on the board is not: if it removed a
    // combatant, only the deaths are settled and no blow follows.
    if (!standsOnBoard(attacker) || !standsOnBoard(defender)) {
        handleDeathsAfterCombat(attacker, defender, token);
        return std::nullopt;
    }

    // Must precede state.attack, which changes the units; the figures serve only the hitsplats
    // below. If that call returns false, the method leaves before any message or log entry.
    const CombatResult prediction = predictCombat(*attacker, *defender);
    if (!state.attack(attacker, defender)) return std::string(kCannotAttack);

    addMessage(attacker->card->name + " attacked " + defender->card->name);
    if (state.actionLog)
        state.actionLog->logAttack(attacker->card->name, defender->card->name, attacker->owner == Player::player1,
                                   attacker->card);
    // Started without waiting, so the deaths below may be settled while the effect is still
    // playing; the token ties the detached task to this match generation.
    detach(animations_.playAttackVfx(attacker, defender->position, state.isSunPhase()), "Attack", token);
    if (prediction.toDefender > 0)
        hitsplats_.showDamage(prediction.toDefender, defender->position, defender->id, firstDamageType(prediction));
    if (prediction.toAttacker > 0)
        hitsplats_.showDamage(prediction.toAttacker, attacker->position, attacker->id, counterDamageType(*defender));

    handleDeathsAfterCombat(attacker, defender, token);
    return std::nullopt;
}

// Writes to the log held in the game state, whereas log() goes to the onLog sink and is dropped
// when none is set.
void CombatExecutor::addMessage(std::string text) { gameState_->gameLog.push_back(std::move(text)); }

void CombatExecutor::log(const std::string& text) const {
    if (onLog) onLog(text);
}

}  // namespace veyra
