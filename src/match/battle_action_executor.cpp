/*
 * Carries out battle abilities, berserk turns and end-of-phase effects as coroutines over one
 * shared GameState. In each of them a rule system first settles the outcome, and the code then
 * writes game-log lines and starts hitsplats and effects from the returned result. Because the
 * match may go on or end while a coroutine is suspended, each takes a lifetime token from the turn
 * manager before its first wait and checks it after a wait before touching members again. Attacks,
 * moves, aura updates and the game-over check go out through callbacks that may be unset.
 */
#include "match/battle_action_executor.h"

#include <utility>

#include "async/detach.h"
#include "feedback/game_action_log.h"
#include "feedback/game_animation_helper.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/vfx_controller.h"
#include "match/board_helpers.h"
#include "match/turn_manager.h"
#include "rules/berserk_system.h"
#include "rules/end_of_battle_phase_system.h"

namespace veyra {

namespace {

constexpr const char* kTokenRarity = "token";
constexpr const char* kHealTarget = "heal_target";

// A config with none of these fields set counts as no config at all, so playHealFeedback then
// falls back to the standard heal sequence.
bool isCustomVfx(const AbilityVFXConfig& config) {
    return config.castEffectId || config.targetEffectId || config.delayMs || config.scale || config.colorTint ||
           config.useProjectile;
}

}  // namespace

BattleActionExecutor::BattleActionExecutor(std::shared_ptr<GameState> gameState, TurnManager& turnManager,
                                           HitsplatController& hitsplats, VfxController& vfx,
                                           GameAnimationHelper& animations, BerserkSystem& berserk,
                                           EndOfBattlePhaseSystem& endOfBattle, IdGenerator& ids, const Pacer& pacer)
    : gameState_(std::move(gameState)),
      turnManager_(turnManager),
      hitsplats_(hitsplats),
      vfx_(vfx),
      animations_(animations),
      berserk_(berserk),
      endOfBattle_(endOfBattle),
      ids_(ids),
      pacer_(pacer) {}

void BattleActionExecutor::registerTokenCards(const std::vector<CardPtr>& cards) {
    for (const auto& card : cards) {
        // Null entries are skipped before the rarity is read, so a card list with gaps or ordinary
        // cards can be passed in whole.
        if (!card || card->rarity != kTokenRarity) continue;
        tokenCards_.insert_or_assign(card->id, card);
        log("[BattleActionExecutor] Registered token: " + card->id);
    }
}

// A miss also logs the registered ids, so a wrong id in card data can be compared with what was
// really loaded.
CardPtr BattleActionExecutor::getTokenCard(const std::string& id) const {
    auto found = tokenCards_.find(id);
    if (found != tokenCards_.end()) {
        log("[BattleAbility] Found token card: " + id);
        return found->second;
    }
    log("[BattleAbility] Token card not found: " + id);
    std::string known;
    // The separator goes before each id but the first: ids a and b give "a, b".
    for (const auto& [tokenId, card] : tokenCards_) known += (known.empty() ? "" : ", ") + tokenId;
    log("[BattleAbility] Available tokens: " + known);
    return nullptr;
}

// The unit is dereferenced unchecked here and in the two queries below, so callers must pass a
// non-null one.
BattleAbilityCheckResult BattleActionExecutor::canUseBattleAbility(const UnitPtr& unit) const {
    return BattleAbilitySystem::canUseBattleAbility(*unit, *gameState_);
}

std::vector<Position> BattleActionExecutor::getBattleAbilityPlacements(const UnitPtr& unit) const {
    if (!BattleAbilitySystem::getBattleAbility(*unit)) return {};
    return BattleAbilitySystem::getValidTokenPlacements(*unit, *gameState_);
}

std::vector<UnitPtr> BattleActionExecutor::getBattleAbilityTargets(const UnitPtr& unit) const {
    const auto ability = BattleAbilitySystem::getBattleAbility(*unit);
    if (!ability) return {};
    // An ability whose effect is not heal_target is given the debuff targets, whatever that effect
    // is.
    if (ability->effect == kHealTarget) return BattleAbilitySystem::getValidHealTargets(*unit, *gameState_, *ability);
    return BattleAbilitySystem::getValidDebuffTargets(*unit, *gameState_, *ability);
}

// The returned pointer points into the card's own effects list, so it may be used only while the
// card lives and that list is unchanged.
const CardEffect* BattleActionExecutor::findBattleAbilityEffect(const CardModel& card) {
    for (const auto& effect : card.effects)
        if (effect.trigger == kTriggerBattleAbility && effect.effect == kHealTarget) return &effect;
    return nullptr;
}

// The arguments are taken by value because they must live in the coroutine frame across the heal
// animation. Phase, turn and board presence are checked in that order, and a refusal at this stage
// leaves the game state and log untouched.
QCoro::Task<std::optional<std::string>> BattleActionExecutor::useBattleAbility(UnitPtr unit, CardPtr cardToDiscard,
                                                                               std::optional<Position> target) {
    GameState& state = *gameState_;
    if (state.phase != GamePhase::battlePhase) co_return std::string(kNotBattlePhase);
    if (turnManager_.currentBattleUnit() != unit) co_return std::string(kNotUnitsTurn);
    // A unit that has left the board no longer acts.
    if (!standsOnBoard(state, unit)) co_return std::string(kNotUnitsTurn);
    const LifetimeToken token = turnManager_.lifetimeToken();

    // Nothing is awaited between the checks above and this call, so they still hold when the rules
    // run. The lambda lets the rule system look up a token card by id among the registered ones.
    const BattleAbilityResult result = BattleAbilitySystem::useBattleAbility(
        *unit, state, cardToDiscard, target, [this](const std::string& id) { return getTokenCard(id); }, ids_);
    // The message is logged before success is tested, so a failed attempt also appears in the game
    // log; its costs and effects are not reported.
    addMessage(result.message);
    if (!result.success) co_return result.message;

    const bool isPlayer1 = unit->owner == Player::player1;
    if (state.actionLog) state.actionLog->logEffect(result.message, isPlayer1, unit->card);
    for (const auto& card : result.discardedCards) addMessage("  → Discarded " + card->name);
    if (result.flowPaid > 0) addMessage("  → Paid " + std::to_string(result.flowPaid) + " Flow");
    if (result.hpSacrificed > 0) {
        addMessage("  → Sacrificed " + std::to_string(result.hpSacrificed) + " HP");
        hitsplats_.showRawDamage(result.hpSacrificed, unit->position, unit->id);
    }
    // The summon animation is detached, so the ability doesn't wait for it. Vision is recalculated
    // for both players, and auras after that, because the new unit changes what is on the board.
    if (const auto& token_unit = result.summonedUnit) {
        detach(animations_.playSummonVfx(token_unit->card, token_unit->position), "BattleAbility", token);
        state.calculateVision(Player::player1);
        state.calculateVision(Player::player2);
        if (recalculateAuras) recalculateAuras();
    }
    // The heal is shown only when both the target's cell and id are known. It is awaited, so the
    // caller resumes after the sequence has played.
    if (result.hpHealed > 0 && result.targetPosition && result.targetUnitId)
        co_await playHealFeedback(unit, result.hpHealed, *result.targetPosition, *result.targetUnitId, token);
    co_return std::nullopt;
}

// Purely visual: the amount comes from the finished rule result, and no HP is changed here.
QCoro::Task<> BattleActionExecutor::playHealFeedback(UnitPtr unit, std::int64_t amount, Position target,
                                                     std::string targetId, LifetimeToken token) {
    // Self-healing is recognised by comparing cells. It picks the small effect, while any other
    // target gets the beam from caster to target.
    const bool onSelf = target == unit->position;
    const Position caster = unit->position;
    const std::string karma = unit->card->karma;
    const CardEffect* effect = findBattleAbilityEffect(*unit->card);
    // Points into the unit's card, which the by-value unit parameter keeps alive.
    const AbilityVFXConfig* config = effect && effect->abilityVfxConfig ? &*effect->abilityVfxConfig : nullptr;
    if (!config || !isCustomVfx(*config)) {
        std::string size = onSelf ? "small" : "beam";
        co_await vfx_.playHealAbilitySequence(caster, size, karma, target);
    } else {
        std::string effectId = onSelf ? "ability_heal_small" : "ability_heal_beam";
        Json map = config->toVfxConfigMap();
        co_await vfx_.playCustomAbilitySequence(caster, effectId, karma, target, map);
    }
    // The check comes before the hitsplat because the controllers may no longer be usable after
    // the wait. Showing the number last lets it follow the animation.
    token.check();
    hitsplats_.showHealing(amount, target, targetId);
}

// Plays a berserked unit's whole turn; a unit that is not berserked returns at once with its flags
// unchanged.
QCoro::Task<> BattleActionExecutor::executeBerserkAction(UnitPtr unit) {
    if (!BerserkSystem::isBerserked(*unit)) co_return;
    const LifetimeToken token = turnManager_.lifetimeToken();
    const std::string name = unit->card->name;
    addMessage(name + " goes BERSERK!");
    // The decision is made before the 300 ms pause, and the action below works from that stored
    // result.
    const BerserkActionResult action = berserk_.decideAction(*unit, *gameState_);
    co_await pacer_.sleep(kBerserkDecidePause, token);
    token.check();

    switch (action.type) {
        case BerserkActionType::attack:
            if (action.target && attack) {
                co_await attack(unit, action.target);
                token.check();
            }
            break;
        case BerserkActionType::move:
        case BerserkActionType::moveAndAttack:
            // Without a destination neither the move nor the follow-up attack takes place.
            if (action.destination) {
                if (move) move(unit, *action.destination);
                co_await pacer_.sleep(kBerserkMovePause, token);
                token.check();
                // The target's HP is read again because it may have changed since the decision,
                // during the move or the pause. A target at 0 HP is not attacked.
                if (action.type == BerserkActionType::moveAndAttack && action.target &&
                    action.target->currentHp > 0 && attack) {
                    co_await attack(unit, action.target);
                    token.check();
                }
            }
            break;
        case BerserkActionType::wait:
            addMessage(name + " seethes with rage!");
            break;
    }
    // Both flags are set whatever was chosen, even for a wait or an action lacking its target, so
    // the berserked unit has used up its turn.
    unit->hasMoved = true;
    unit->hasAttacked = true;
}

// Scans the board by id and returns null once the unit is gone, which callers must handle.
UnitPtr BattleActionExecutor::findUnit(const std::string& id) const {
    for (const auto& [cell, unit] : gameState_->units)
        if (unit->id == id) return unit;
    return nullptr;
}

QCoro::Task<> BattleActionExecutor::processEndOfBattlePhaseEffects() {
    GameState& state = *gameState_;
    const LifetimeToken token = turnManager_.lifetimeToken();
    std::vector<UnitPtr> units;
    units.reserve(state.units.size());
    // Copying the pointers gives the rule system a list that does not depend on the board map.
    for (const auto& [cell, unit] : state.units) units.push_back(unit);

    const EndOfBattlePhaseResult result = endOfBattle_.processEndOfBattlePhaseEffects(units);
    // With neither heals nor damage, the phase ends without a pause.
    if (result.heals.empty() && result.damage.empty()) co_return;

    for (const auto& [id, amount] : result.heals) {
        const UnitPtr unit = findUnit(id);
        if (!unit) continue;
        // A heal of 0 shows no number, but its effect below may still play.
        if (amount > 0) hitsplats_.addHitsplat(HitsplatEvent::healing(amount, unit->position, unit->id));
        auto vfx = result.vfxByUnitId.find(id);
        if (vfx != result.vfxByUnitId.end()) vfx_.play(vfx->second, unit->position);
    }
    // HP is not subtracted here: currentHp is read as the rule system left it. Heals are shown
    // first, then damage and deaths.
    for (const auto& [id, amount] : result.damage) {
        const UnitPtr unit = findUnit(id);
        if (!unit) continue;
        hitsplats_.addHitsplat(HitsplatEvent::rawDamage(amount, unit->position, unit->id));
        if (unit->currentHp > 0) continue;
        // The lookup in findUnit has finished by now, so removing the unit disturbs no running
        // loop over the board. The local pointer keeps the unit alive for the messages that
        // follow.
        state.removeUnit(unit);
        addMessage(unit->card->name + " was destroyed!");
        if (state.actionLog)
            state.actionLog->log(ActionCategory::death, unit->card->name + " was destroyed", unit->card,
                                 std::nullopt, unit->owner == Player::player1);
    }
    for (const auto& message : result.messages) addMessage(message);

    co_await pacer_.sleep(kEndOfBattlePause, token);
    token.check();
    // Only damage can take units off the board here, so a round of heals alone skips the game-over
    // check. It runs after the pause so that the hitsplats are seen first.
    if (!result.damage.empty() && checkGameOver) checkGameOver();
}

// Writes to the match's own game log, whereas log() below goes to the optional onLog sink.
void BattleActionExecutor::addMessage(std::string text) { gameState_->gameLog.push_back(std::move(text)); }

void BattleActionExecutor::log(const std::string& text) const {
    if (onLog) onLog(text);
}

}  // namespace veyra
