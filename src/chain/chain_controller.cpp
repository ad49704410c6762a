/*
 * Turns game events (a spell, summon, death, attack, champion damage or end of turn) into response
 * windows and resolves the resulting chain at once. Each hook takes a HookGuard, collects the
 * effects whose trigger matches and passes them to openWindowFor. From there openResponseWindow
 * pools them by player, opens the window and puts the mandatory ones on the chain, which is
 * resolved before the hook returns. resolveChain records in lastChainPreventedDamage_ whether a
 * link prevented or reduced damage. Without a gameState the hooks do nothing.
 */
#include "chain/chain_controller.h"

#include <exception>
#include <utility>

#include "base/log.h"
#include "base/stack_trace.h"
#include "base/text.h"
#include "chain/effect_parser.h"

namespace veyra {

namespace {

std::string shortLabel(Player player) { return player == Player::player1 ? "P1" : "P2"; }
std::string longLabel(Player player) { return player == Player::player1 ? "Player 1" : "Player 2"; }
// A null card, or a null unit below, gives an empty name, so log lines can be built without
// checking first.
std::string cardName(const CardPtr& card) { return card ? card->name : std::string(); }
std::string unitName(const UnitPtr& unit) { return unit ? cardName(unit->card) : std::string(); }

bool isOneOfTriggers(const std::string& trigger, std::initializer_list<std::string_view> words) {
    for (auto word : words)
        if (trigger == word) return true;
    return false;
}

// Keeps the effect entries with exactly this trigger.
auto triggerIs(std::string_view wanted) {
    // The filter keeps only a view of the word, so the text must outlive it; the callers here pass
    // string literals.
    return [wanted](const CardEffect& entry, EffectType, SpellSpeed) { return entry.trigger == wanted; };
}

// A data marker equal to true.
bool markerTrue(const Json& data, const char* key) {
    auto it = data.find(key);
    // A missing key and a value of another type both count as false. The type test comes first
    // because get<bool> throws on a non-boolean.
    return it != data.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

// However a hook ends, errors included, no window stays open (the next event
// would otherwise land in a stale window) and the summon marker is cleared.
class ChainController::HookGuard {
public:
    explicit HookGuard(ChainController& controller) : controller_(controller) {}
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;
    ~HookGuard() {
        controller_.pendingSummon.reset();
        // resolveChain or autoResolveForTesting normally closes the window; this covers an
        // exception thrown between opening and closing.
        if (controller_.chainManager.currentWindow) controller_.chainManager.closeResponseWindow();
    }

private:
    ChainController& controller_;
};

// Each callback starts as a do-nothing function, because calling an empty std::function throws.
ChainController::ChainController(IdGenerator& ids, const Clock& clock) : effectResolver(ids, clock) {
    chainManager.onWindowOpened = [](const ResponseWindowPtr&) {};
    chainManager.onWindowClosed = [] {};
    chainManager.onChainResolving = [](const Chain&) {};
    chainManager.onLinkResolved = [](const ChainLinkPtr&) {};
    // The lambda holds this, so the controller must stay at the same address for as long as
    // effectResolver can log.
    effectResolver.onLog = [this](const std::string& line) { log(line); };
    effectResolver.onEffectResolved = [](const ChainLink&, const EffectResolutionResult&) {};
}

// Prints only; of this controller's lines, just the errors reported by runReported also go to the
// forwarder.
void ChainController::log(std::string_view text) const { Log::write(kComponent, text); }

// Reports an exception and swallows it, so the caller of the hook carries on. The guard lives
// inside the work, so the window is already closed when the report is written. Only the spell,
// summon and death hooks run through here; exceptions from the champion damage, attack and end of
// turn hooks reach their caller.
template <class Work>
void ChainController::runReported(std::string_view hook, Work&& work) {
    try {
        work();
    } catch (...) {
        Log::report(LogLevel::error, kComponent,
                    "Error in " + std::string(hook) + ": " + describeError(std::current_exception()));
    }
}

// ---- hooks ----

void ChainController::onSpellCast(const CardPtr& spell, Player caster) {
    runReported("onSpellCast", [&] { handleSpellCast(spell, caster); });
}

void ChainController::handleSpellCast(const CardPtr& spell, Player caster) {
    if (!gameState) return;
    // Taken before the callback runs, so an exception thrown there is cleaned up after as well.
    HookGuard guard(*this);
    log("Spell cast: " + cardName(spell) + " by " + longLabel(caster));
    if (onSpellCallback) onSpellCallback(spell, caster);
    auto collected = collectSpellTriggers(spell, caster);
    if (collected.empty()) {
        log("No triggers for spell");
        return;
    }
    // The collector used a context of its own for the sockets; this one travels with the window.
    EventContext context;
    context.set("spell", spell).set("caster", caster);
    openWindowFor(collected, ResponseTrigger::spell, std::move(context));
}

void ChainController::onUnitSummoned(const UnitPtr& unit, const CardPtr& card) {
    runReported("onUnitSummoned", [&] { handleUnitSummoned(unit, card); });
}

void ChainController::handleUnitSummoned(const UnitPtr& unit, const CardPtr& card) {
    if (!gameState || !unit) return;
    HookGuard guard(*this);
    log("Unit summoned: " + cardName(card) + " at " + unit->position.toString());
    // Runs before collecting, so units that the callback adds to or removes from gameState are
    // taken into account by collectSummonTriggers.
    if (onSummonCallback) onSummonCallback(unit, card);
    // Set before collecting and kept until the guard resets it, also when no trigger is found.
    pendingSummon = PendingSummon{};
    auto collected = collectSummonTriggers(unit, card);
    if (collected.empty()) {
        log("No triggers for summon");
        return;
    }
    // A summon window carries a PendingSummon as its trigger data, where the other hooks pass an
    // EventContext.
    openWindowFor(collected, ResponseTrigger::summon, PendingSummon{});
}

void ChainController::onUnitDied(const UnitPtr& deadUnit, const UnitPtr& killer) {
    runReported("onUnitDied", [&] { handleUnitDied(deadUnit, killer); });
}

void ChainController::handleUnitDied(const UnitPtr& deadUnit, const UnitPtr& killer) {
    if (!gameState || !deadUnit) return;
    HookGuard guard(*this);
    std::string line = "Unit died: " + unitName(deadUnit);
    if (killer) line += " (killed by " + unitName(killer) + ")";
    log(line);
    if (onDeathCallback) onDeathCallback(deadUnit, killer);
    auto collected = collectDeathTriggers(deadUnit, killer);
    if (collected.empty()) return;
    EventContext context;
    context.set("deadUnit", deadUnit);
    // The key is left out when there is no killer, so a reader must test for it rather than expect
    // a null unit.
    if (killer) context.set("killerUnit", killer);
    openWindowFor(collected, ResponseTrigger::death, std::move(context));
}

bool ChainController::onChampionDamage(const UnitPtr& champion, std::int64_t damage, const UnitPtr& source) {
    // Units that are not champions get no window; false means that nothing prevented the damage.
    if (!gameState || !champion || champion->category != UnitCategory::champion) return false;
    HookGuard guard(*this);
    log("Champion damage: " + unitName(champion) + " would take " + std::to_string(damage) + " damage");
    auto collected = collectChampionDamageTriggers(champion, damage, source);
    if (collected.empty()) {
        log("No triggers for champion damage");
        return false;
    }
    EventContext context;
    context.set("champion", champion).set("damage", damage);
    if (source) context.set("source", source);
    openWindowFor(collected, ResponseTrigger::damage, std::move(context));
    return lastChainPreventedDamage_;
}

bool ChainController::onAttackDeclared(const UnitPtr& attacker, const UnitPtr& defender) {
    if (!gameState || !attacker || !defender) return false;
    HookGuard guard(*this);
    log("=== onAttackDeclared: " + unitName(attacker) + " → " + unitName(defender) + " ===");
    if (onAttackCallback) onAttackCallback(attacker, defender);
    // resolveChain clears this only when there is a chain to resolve. A window holding nothing but
    // optional effects closes without one, and the result of an earlier event would then be
    // returned.
    lastChainPreventedDamage_ = false;
    log("  Reset _lastChainPreventedDamage to false");
    // gameState is tested again because the callback above may have dropped it. The visibility
    // test comes before collecting, so an attack from a unit hidden from the defender's owner
    // triggers nothing, not even the attacker's own on_attack effects.
    if (!gameState || !gameState->isVisibleTo(attacker->position, defender->owner)) {
        log("  Attack from hidden unit - no response window, returning false");
        return false;
    }
    auto collected = collectAttackTriggers(attacker, defender);
    log("  Collected " + std::to_string(collected.size()) + " attack triggers");
    if (collected.empty()) {
        log("  No triggers for attack, returning false");
        return false;
    }
    EventContext context;
    context.set("attacker", attacker).set("defender", defender);
    openWindowFor(collected, ResponseTrigger::attack, std::move(context));
    log(std::string("  onAttackDeclared complete. Returning _lastChainPreventedDamage = ") +
        boolText(lastChainPreventedDamage_));
    return lastChainPreventedDamage_;
}

void ChainController::onEndOfTurn(Player player) {
    if (!gameState) return;
    HookGuard guard(*this);
    log("End of turn for " + longLabel(player));
    auto collected = collectEndOfTurnTriggers(player);
    if (collected.empty()) {
        log("No end of turn triggers");
        return;
    }
    EventContext context;
    context.set("player", player);
    openWindowFor(collected, ResponseTrigger::phaseEnd, std::move(context));
}

// ---- collectors ----

std::vector<EffectPtr> ChainController::collectSpellTriggers(const CardPtr& spell, Player caster) {
    EventContext context;
    context.set("spell", spell).set("caster", caster);
    // Only sockets are asked to react to a spell. Fast unit effects can still join the pools
    // later, but only once a socket trigger has caused a window to open.
    return collectSocketTriggers(context, caster, "when_opponent_plays_spell");
}

// The order of collection is kept up to the chain for effects of the same owner and kind: the
// summoned unit's own come first, then those of reacting units, then sockets.
std::vector<EffectPtr> ChainController::collectSummonTriggers(const UnitPtr& unit, const CardPtr& card) {
    std::vector<EffectPtr> found;
    if (!gameState) return found;
    // Card data may use either word for the same event.
    const auto summonTrigger = [](const CardEffect& entry, EffectType, SpellSpeed) {
        return isOneOfTriggers(entry.trigger, {"on_summon", "when_summoned"});
    };
    for (auto& effect : EffectParser::getCardEffectsWhere(card, unit->owner, unit, summonTrigger)) {
        log("Found on_summon trigger for summoned unit: " + effect->name);
        found.push_back(std::move(effect));
    }
    // No owner test: a reacting unit answers summons of either side.
    for (const auto& [cell, other] : gameState->units) {
        // The summoned unit must not react to its own arrival; its own effects were collected
        // above.
        if (!other || other->id == unit->id) continue;
        for (auto& effect : EffectParser::getUnitEffectsWhere(other, triggerIs("when_opponent_summons"))) {
            log("Found when_opponent_summons reaction from: " + unitName(other));
            found.push_back(std::move(effect));
        }
    }
    EventContext context;
    context.set("summonedUnit", unit);
    for (auto& effect : collectSocketTriggers(context, unit->owner, "when_opponent_summons"))
        found.push_back(std::move(effect));
    return found;
}

std::vector<EffectPtr> ChainController::collectDeathTriggers(const UnitPtr& deadUnit, const UnitPtr& killer) {
    std::vector<EffectPtr> found;
    // The effects are read from the unit passed in, not by searching gameState->units, so a unit
    // already taken off the board still gets its death triggers.
    for (auto& effect : EffectParser::getUnitEffectsWhere(deadUnit, [](const CardEffect& entry, EffectType, SpellSpeed) {
             return isOneOfTriggers(entry.trigger, {"on_death", "when_destroyed", "when_unit_dies"});
         }))
        found.push_back(std::move(effect));
    EventContext context;
    // The attack value is stored as it stands now, apart from the unit itself.
    context.set("deadUnit", deadUnit).set("deadUnitAtk", deadUnit->atk);
    if (killer) context.set("killerUnit", killer);
    // The opponent is passed as the event's player whoever the killer was, so a unit destroyed by
    // its own side or by no unit is handled alike.
    for (auto& effect :
         collectSocketTriggers(context, opponentOf(deadUnit->owner), "when_your_unit_dies", deadUnit->owner))
        found.push_back(std::move(effect));
    return found;
}

std::vector<EffectPtr> ChainController::collectChampionDamageTriggers(const UnitPtr& champion, std::int64_t damage,
                                                                      const UnitPtr& source) {
    EventContext context;
    context.set("champion", champion).set("damage", damage);
    if (source) context.set("source", source);
    // Damage without a source unit counts as the opponent's.
    Player eventPlayer = source ? source->owner : opponentOf(champion->owner);
    std::vector<EffectPtr> found =
        collectSocketTriggers(context, eventPlayer, "when_champion_takes_damage", champion->owner);
    // The same event under a second trigger word; both searches take the same arguments, and these
    // results follow the first ones.
    for (auto& effect : collectSocketTriggers(context, eventPlayer, "when_king_takes_damage", champion->owner))
        found.push_back(std::move(effect));
    return found;
}

std::vector<EffectPtr> ChainController::collectAttackTriggers(const UnitPtr& attacker, const UnitPtr& defender) {
    std::vector<EffectPtr> found;
    // The defender comes first, so when both units have the same owner its effects are put on the
    // chain before the attacker's.
    for (const auto& unit : {defender, attacker}) {
        for (auto& effect : EffectParser::getUnitEffectsWhere(unit, [](const CardEffect& entry, EffectType, SpellSpeed) {
                 return isOneOfTriggers(entry.trigger,
                                        {"when_attacked", "when_opponent_attacks", "on_attack", "before_damage"});
             }))
            found.push_back(std::move(effect));
    }
    EventContext context;
    context.set("attacker", attacker).set("defender", defender);
    for (auto& effect : collectSocketTriggers(context, attacker->owner, "when_opponent_attacks"))
        found.push_back(std::move(effect));
    for (auto& effect : collectSocketTriggers(context, attacker->owner, "when_ally_attacked", defender->owner))
        found.push_back(std::move(effect));
    return found;
}

// Only units of the player whose turn ends are searched; the opponent's units and the sockets are
// not asked.
std::vector<EffectPtr> ChainController::collectEndOfTurnTriggers(Player player) {
    std::vector<EffectPtr> found;
    if (!gameState) return found;
    for (const auto& unit : gameState->getPlayerUnits(player)) {
        // A unit at 0 hit points can still be in the list at this point; its effects no longer
        // count.
        if (unit->currentHp <= 0) continue;
        for (auto& effect : EffectParser::getUnitEffectsWhere(unit, triggerIs("end_of_turn"))) {
            log("Found end_of_turn trigger: " + effect->name);
            found.push_back(std::move(effect));
        }
    }
    return found;
}

// ---- window, chain and resolution ----

void ChainController::openWindowFor(const std::vector<EffectPtr>& collected, ResponseTrigger trigger,
                                    TriggerData context) {
    // Only triggerMandatory effects are put on the chain automatically; effects of any other type
    // are merely offered in the window's pools.
    std::vector<EffectPtr> mandatory;
    std::vector<EffectPtr> optional;
    for (const auto& effect : collected)
        (effect->type == EffectType::triggerMandatory ? mandatory : optional).push_back(effect);
    openResponseWindow(mandatory, optional, trigger, std::move(context));
}

void ChainController::openResponseWindow(const std::vector<EffectPtr>& mandatory,
                                         const std::vector<EffectPtr>& optional, ResponseTrigger trigger,
                                         TriggerData context) {
    if (!gameState) return;
    // Read once, so the pools, the window and the link order agree on whose turn it is even if the
    // state changes meanwhile.
    const Player turnPlayer = gameState->currentPlayer;
    log("_openResponseWindow: trigger=" + toString(trigger));
    log("  mandatoryTriggers: " + std::to_string(mandatory.size()));
    log("  optionalTriggers: " + std::to_string(optional.size()));
    for (const auto& effect : mandatory)
        log("    Mandatory: " + effect->name + " (owner=" + shortLabel(effect->owner) +
            ", type=" + toString(effect->type) + ")");
    log("  turnPlayer: " + shortLabel(turnPlayer));

    // Pools go by owner, not by kind: on player 1's turn a player 2 effect lands in otherPool
    // whether it is mandatory or optional.
    std::vector<EffectPtr> turnPool;
    std::vector<EffectPtr> otherPool;
    for (const auto* list : {&mandatory, &optional})
        for (const auto& effect : *list) (effect->owner == turnPlayer ? turnPool : otherPool).push_back(effect);
    // Fast effects join after the collected ones and only here, so they never cause a window by
    // themselves when a hook has collected nothing.
    addFastEffectsToPool(turnPool, turnPlayer);
    addFastEffectsToPool(otherPool, opponentOf(turnPlayer));
    if (turnPool.empty() && otherPool.empty() && mandatory.empty()) return;

    // The window must be open before the mandatory effects are activated, since
    // autoResolveForTesting then looks for their chain in it. otherPool is the first argument and
    // turnPool the last; they have the same type, so swapping them would still compile.
    chainManager.openResponseWindow(otherPool, trigger, std::move(context), turnPlayer, turnPool);
    addMandatoryTriggersToChain(mandatory, turnPlayer);
    autoResolveForTesting();
}

void ChainController::addFastEffectsToPool(std::vector<EffectPtr>& pool, Player player) const {
    if (!gameState) return;
    for (const auto& unit : gameState->getPlayerUnits(player))
        for (auto& effect : EffectParser::getFastEffects(unit)) pool.push_back(std::move(effect));
    for (const auto& socket : gameState->playerState(player).getReadyTriggers()) {
        EffectPtr effect = createSocketActivatableEffect(*socket);
        // The effect may be null, so that is tested before its speed. Sockets of any speed other
        // than 2 or 3 stay out of the pool.
        if (effect && (effect->speed == SpellSpeed::speed2 || effect->speed == SpellSpeed::speed3))
            pool.push_back(std::move(effect));
    }
}

void ChainController::addMandatoryTriggersToChain(const std::vector<EffectPtr>& mandatory, Player turnPlayer) {
    log("_addMandatoryTriggersToChain: " + std::to_string(mandatory.size()) +
        " triggers, turnPlayer=" + shortLabel(turnPlayer));
    // With A and B owned by the turn player and C by the opponent, the links become A, B, C even
    // if mandatory lists C first, and they resolve as C, B, A.
    std::vector<EffectPtr> turnPlayerTriggers;
    std::vector<EffectPtr> opponentTriggers;
    for (const auto& effect : mandatory)
        (effect->owner == turnPlayer ? turnPlayerTriggers : opponentTriggers).push_back(effect);
    log("  Turn player triggers: " + std::to_string(turnPlayerTriggers.size()));
    log("  Opponent triggers: " + std::to_string(opponentTriggers.size()));

    auto add = [this](const EffectPtr& effect, const char* label) {
        log(label + effect->name);
        // Only the word "self" yields a target here, the effect's own unit. Any other word, a
        // missing target or an effect without a source unit passes null.
        UnitPtr target = effect->target && *effect->target == "self" ? effect->sourceUnit : nullptr;
        chainManager.activateEffect(effect->owner, effect, target);
    };
    // The turn player's links take the low numbers, so they resolve last.
    for (const auto& effect : turnPlayerTriggers) add(effect, "  Adding turn player trigger: ");
    for (const auto& effect : opponentTriggers) add(effect, "  Adding opponent trigger: ");
}

// openResponseWindow ends with this call whenever it has opened a window, so the window never
// outlives the hook. Mandatory links, when present, are resolved; otherwise the window is closed
// with its offers unused.
void ChainController::autoResolveForTesting() {
    ResponseWindowPtr window = chainManager.currentWindow;
    if (window && window->chain && !window->chain->isEmpty()) {
        log("Auto-resolving chain with " + std::to_string(window->chain->links.size()) + " mandatory trigger(s):");
        for (const auto& link : window->chain->links)
            log("  - " + link->effect->name + " (" + link->effect->action + ")");
        resolveChain();
        return;
    }
    log("Auto-resolve: No chain or empty chain - closing window");
    closeWindow();
}

void ChainController::resolveChain() {
    ResponseWindowPtr window = chainManager.currentWindow;
    // This copy of the pointer keeps the chain alive through the loop, even if a handler closes
    // the window meanwhile.
    std::shared_ptr<Chain> chain = window ? window->chain : nullptr;
    // Held for the whole chain: a handler or callback may drop the controller's pointer.
    std::shared_ptr<GameState> state = gameState;
    if (!chain || chain->isEmpty() || !state) {
        log("_resolveChain: No chain or empty chain, closing window");
        closeWindow();
        return;
    }
    log("=== _resolveChain: Resolving chain with " + std::to_string(chain->links.size()) + " links ===");
    // Cleared for each chain, so only the links resolved below can set it.
    lastChainPreventedDamage_ = false;
    log("  Reset _lastChainPreventedDamage to false");

    // The negated flag is read when a link's turn comes, not beforehand, so a negation made by a
    // higher link earlier in this loop still stops a lower one.
    for (const auto& link : chain->resolutionOrder()) {
        const ActivatableEffect& effect = *link->effect;
        log("  Resolving link: " + effect.name + " (action: " + effect.action + ")");
        if (link->negated) {
            // Nothing else happens for it: a negated socket pays nothing and stays face down.
            log("    Chain link " + std::to_string(link->number) + " was negated - skipping");
            continue;
        }
        EffectResolutionResult result = effectResolver.resolve(*link, *state);
        log(std::string("    Result: success=") + boolText(result.success) + ", message=\"" + result.message + "\"");
        log("    Result.data: " + (result.data ? result.data->dump() : std::string("null")));
        // Effects report back through markers in this object; a result without data, or with data
        // of another shape, changes neither the chain nor the flag.
        if (result.data && result.data->is_object()) {
            const Json& data = *result.data;
            if (markerTrue(data, "negatedEffect")) negateEarlierLink(link, *chain);
            auto reduce = data.find("reduceDamage");
            // reduceDamage counts when present and not null; its amount is not used here. Once
            // set, the flag stays set whatever the remaining links do.
            if (markerTrue(data, "preventDamage") || (reduce != data.end() && !reduce->is_null())) {
                lastChainPreventedDamage_ = true;
                log("    >>> Setting _lastChainPreventedDamage = TRUE (effect prevented/reduced damage)");
            }
        }
        // Fizzled links included.
        handleSocketTriggerResolution(*link);
    }
    log(std::string("  Chain resolution complete. _lastChainPreventedDamage = ") +
        boolText(lastChainPreventedDamage_));
    // Reached only when no link has thrown; inside a hook, HookGuard closes the window in that
    // case.
    closeWindow();
}

// Marks the link directly below the given one. With three links, link 3 is at index 2, so index 1,
// which is link 2, is negated and resolveChain skips it next. A link that is not in the chain
// changes nothing.
void ChainController::negateEarlierLink(const ChainLinkPtr& link, const Chain& chain) {
    for (std::size_t i = 0; i < chain.links.size(); ++i) {
        if (chain.links[i] != link) continue;
        // Links resolve from the highest number down, so the one below has not
        // resolved yet; link 1 has nothing below it.
        if (i == 0) return;
        const ChainLinkPtr& earlier = chain.links[i - 1];
        // The link object is shared with the resolution order, which is how the running loop sees
        // the change.
        earlier->negated = true;
        log(earlier->effect->name + " was negated by " + link->effect->name);
        return;
    }
}

void ChainController::closeWindow() { chainManager.closeResponseWindow(); }

}  // namespace veyra
