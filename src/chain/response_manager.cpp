/*
 * Runs response windows and carries out the effects chained in them. Opening a window collects
 * each side's effects for a phase point, filters out those without targets and hands the rest to
 * the chain manager. Player calls are checked against the open window and its priority before they
 * reach that manager. When a chain resolves, the manager calls back with the links, and each one
 * is executed against the game state. The game state must be set beforehand; without it most calls
 * do nothing or return an error.
 */
#include "chain/response_manager.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "base/log.h"
#include "base/stack_trace.h"
#include "base/text.h"
#include "chain/effect_parser.h"

namespace veyra {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool isFastSpeed(SpellSpeed speed) { return speed == SpellSpeed::speed2 || speed == SpellSpeed::speed3; }

// Lower-cased so target words match in any letter case; an effect without a target gives empty
// text.
std::string targetWord(const ActivatableEffect& effect) { return effect.target ? lowerAscii(*effect.target) : ""; }

// The effect's value when it is a whole number.
std::optional<std::int64_t> wholeValue(const ActivatableEffect& effect) {
    // A map or a real such as 2.5 gives none, which lets buff_stats fall through to its map form.
    if (!effect.value) return std::nullopt;
    return jsonStrictInteger(*effect.value);
}

}  // namespace

ResponseManager::ResponseManager() {
    // The callbacks capture this, so the manager must stay at one address while chainManager holds
    // them. The outer handler is tested at call time, so it may be set after construction.
    chainManager.onWindowOpened = [this](const ResponseWindowPtr& window) {
        if (onWindowOpened) onWindowOpened(window);
    };
    chainManager.onWindowClosed = [this] {
        if (onWindowClosed) onWindowClosed();
    };
    // Remembers the links for "negate_attack": the chain manager detaches the
    // chain from its window before the links resolve.
    chainManager.onChainResolving = [this](const Chain& chain) { resolvingLinks_ = chain.links; };
    chainManager.onLinkResolved = [this](const ChainLinkPtr& link) { resolveChainLink(link); };
}

void ResponseManager::print(const std::string& text) const { Log::write(kComponent, text); }

void ResponseManager::log(const std::string& text) const {
    if (onLog) onLog(text);
}

std::string ResponseManager::getPlayerName(Player player) const {
    if (!gameState) return std::string(valueName(player));
    return gameState->playerState(player).name;
}

// ---- windows ----

void ResponseManager::openPhaseResponseWindow(PhaseResponsePoint point) {
    // A window opens only if at least one side still has an effect after filtering; otherwise the
    // phase goes on without a pause.
    if (!gameState) return;
    const Player turnPlayer = gameState->currentPlayer;
    const Player otherPlayer = opponentOf(turnPlayer);
    print("openPhaseResponseWindow: " + toString(point));
    print("Collecting effects for turn player: " + toString(turnPlayer));

    // A failure in one side's collection counts that side as having nothing.
    auto collect = [&](Player player, const std::string& countLabel, const std::string& errorLabel) {
        // collectPhaseEffects throws when a unit has no card. Catching here, separately for each
        // player, keeps the other side's effects usable.
        try {
            auto effects = collectPhaseEffects(player, point);
            print(countLabel + std::to_string(effects.size()));
            return effects;
        } catch (...) {
            print(errorLabel + describeError(std::current_exception()));
            print("Stack: " + currentStackTrace());
            return std::vector<EffectPtr>{};
        }
    };
    const auto turnEffects =
        collect(turnPlayer, "Turn player effects: ", "ERROR collecting turn player effects: ");
    const auto otherEffects =
        collect(otherPlayer, "Non-turn player effects: ", "ERROR collecting non-turn player effects: ");
    if (turnEffects.empty() && otherEffects.empty()) {
        print("No effects, skipping response window");
        return;
    }

    const auto validTurn = filterActivatableEffects(turnEffects, turnPlayer);
    const auto validOther = filterActivatableEffects(otherEffects, otherPlayer);
    print("Valid turn player effects: " + std::to_string(validTurn.size()) + "/" + std::to_string(turnEffects.size()));
    print("Valid non-turn player effects: " + std::to_string(validOther.size()) + "/" +
          std::to_string(otherEffects.size()));
    // One usable effect on either side is enough: with 1 of 3 left for the turn player and 0 of 2
    // for the other, the window still opens.
    if (validTurn.empty() && validOther.empty()) {
        print("No valid activatable effects, auto-passing response window");
        return;
    }
    print("Opening response window with " + std::to_string(validTurn.size() + validOther.size()) +
          " total valid effects");
    // phasePointToTrigger reduces the point to a plain start or end, so the exact point travels in
    // the context.
    EventContext context;
    context.set("phase", point);
    // The non-turn player's effects go first and the turn player's last. Both lists have the same
    // type, so swapping them would compile and offer each side the other's effects.
    chainManager.openResponseWindow(validOther, phasePointToTrigger(point), std::move(context), turnPlayer, validTurn);
}

void ResponseManager::passPriority() {
    ResponseWindowPtr window = chainManager.currentWindow;
    if (!window) return;
    // Logged before the pass, while the window still names the player who is passing.
    log(getPlayerName(window->priorityPlayer) + " passes priority");
    chainManager.passPriority();
}

// Clears what must not carry over into another match, including the remembered links, which would
// otherwise keep their effects and units alive.
void ResponseManager::reset() {
    chainManager.closeResponseWindow();
    chainManager.clearTurnHistory();
    setTraps_.clear();
    resolvingLinks_.clear();
}

// ---- player entry points ----

std::optional<std::string> ResponseManager::passPriorityFor(Player player) {
    ResponseWindowPtr window = chainManager.currentWindow;
    // The entry points return an error text on refusal and nothing on success.
    if (!window || !gameState) return kNoOpenWindow;
    if (window->priorityPlayer != player) return kNotYourPriority;
    passPriority();
    return std::nullopt;
}

std::optional<std::string> ResponseManager::activateEffectFor(Player player, const EffectPtr& effect,
                                                              const UnitPtr& target) {
    ResponseWindowPtr window = chainManager.currentWindow;
    if (!window || !gameState) return kNoOpenWindow;
    if (window->priorityPlayer != player) return kNotYourPriority;
    // Each side may activate only what the window offered it, so an effect from the other list is
    // refused as not available.
    const auto& offered = player == window->turnPlayer ? window->turnPlayerEffects : window->opponentEffects;
    // Compares pointers, so the caller must pass the very effect object from the window, not an
    // equal copy.
    if (!effect || std::find(offered.begin(), offered.end(), effect) == offered.end()) return kEffectNotAvailable;
    std::optional<UnitPtr> chosen = chooseTarget(*effect, player, target);
    if (!chosen) return kInvalidTarget;
    chainManager.activateEffect(player, effect, *chosen);
    log(getPlayerName(player) + " activates " + effect->name);
    return std::nullopt;
}

std::optional<UnitPtr> ResponseManager::chooseTarget(const ActivatableEffect& effect, Player player,
                                                     const UnitPtr& target) const {
    // The result has two levels: no value means the target is refused, while a value holding null
    // means the effect goes ahead without a target. The game state is used unchecked here because
    // activateEffectFor has already tested it.
    const std::string word = targetWord(effect);
    if (word == "self") return effect.sourceUnit;
    const bool wantsEnemy = word == "unit" || word == "enemy_unit";
    const bool wantsAlly = word == "ally_unit" || word == "friendly_unit";
    // For any other word, or none, a supplied target is ignored instead of being refused.
    if (!wantsEnemy && !wantsAlly && word != "any_unit") return UnitPtr{};
    if (!target) return std::nullopt;
    auto it = gameState->units.find(target->position);
    // The unit must be the same object the board holds at its position, which rejects one that has
    // died or been replaced.
    if (it == gameState->units.end() || it->second != target) return std::nullopt;
    // The plain word "unit" means an enemy unit, here as in hasValidTargets; the two must agree,
    // or an effect could be offered that no target satisfies.
    if (wantsEnemy && target->owner == player) return std::nullopt;
    if (wantsAlly && target->owner != player) return std::nullopt;
    return target;
}

// ---- collection and filters ----

std::vector<EffectPtr> ResponseManager::collectPhaseEffects(Player player, PhaseResponsePoint point) const {
    std::vector<EffectPtr> effects;
    if (!gameState) return effects;
    for (const auto& unit : gameState->getPlayerUnits(player)) {
        // A broken piece is named rather than skipped, so the report shows it.
        if (!unit->card) throw std::runtime_error("Unit " + unit->id + " has no card");
        // Passed to the parser as a filter, so the speed and type tested are those the parser
        // works out for each entry.
        const auto atPhase = [&](const CardEffect& entry, EffectType type, SpellSpeed speed) {
            return canActivateAtPhase(type, speed, entry.trigger, point, player);
        };
        for (auto& effect : EffectParser::getCardEffectsWhere(unit->card, unit->owner, unit, atPhase))
            effects.push_back(std::move(effect));
    }
    for (const auto& card : gameState->playerState(player).hand) {
        if (!card || card->type != "spell") continue;
        // A spell qualifies by having "quick" in any trigger, but then only its speed 2 and 3
        // effects are taken.
        const bool quick = std::any_of(card->effects.begin(), card->effects.end(),
                                       [](const CardEffect& entry) { return contains(entry.trigger, "quick"); });
        if (!quick) continue;
        const auto fast = [](const CardEffect&, EffectType, SpellSpeed speed) { return isFastSpeed(speed); };
        // A card in hand has no unit, so its effects have no source unit; heal_adjacent relies on
        // that to choose its single-target form.
        for (auto& effect : EffectParser::getCardEffectsWhere(card, player, nullptr, fast))
            effects.push_back(std::move(effect));
    }
    return effects;
}

bool ResponseManager::canActivateAtPhase(EffectType type, SpellSpeed speed, const std::string& trigger,
                                         PhaseResponsePoint point, Player player) const {
    using P = PhaseResponsePoint;
    // Tested first, so a fast effect is accepted at every phase point, even when its trigger is
    // "activated_ability"; slower ones with that trigger are refused next.
    if (isFastSpeed(speed)) return true;
    if (trigger == "activated_ability") return false;
    if (type == EffectType::ignition)
        return gameState && player == gameState->currentPlayer && (point == P::mainPhaseStart || point == P::mainPhaseEnd);
    if (type == EffectType::triggerMandatory || type == EffectType::triggerOptional) {
        // Triggers match by substring: one containing "standby" fits the start and end of the
        // standby phase, while "draw" fits only the end of the draw phase.
        return (contains(trigger, "standby") && (point == P::standbyPhaseStart || point == P::standbyPhaseEnd)) ||
               (contains(trigger, "draw") && point == P::drawPhaseEnd) ||
               (contains(trigger, "end_phase") && (point == P::endPhaseStart || point == P::endPhaseEnd));
    }
    return false;
}

std::vector<EffectPtr> ResponseManager::filterActivatableEffects(const std::vector<EffectPtr>& effects,
                                                                 Player player) const {
    std::vector<EffectPtr> valid;
    if (!gameState) return valid;
    for (const auto& effect : effects) {
        // Effects with no target word are kept without looking at the board.
        if (effect->target && !effect->target->empty() && !hasValidTargets(*effect, player)) {
            print("Filtering out " + effect->name + " - no valid targets");
            continue;
        }
        valid.push_back(effect);
    }
    return valid;
}

bool ResponseManager::hasValidTargets(const ActivatableEffect& effect, Player player) const {
    if (!gameState) return false;
    if (!effect.target || effect.target->empty()) return true;
    const std::string word = targetWord(effect);
    // Buildings and walls count as units here.
    const bool mine = !gameState->getPlayerUnits(player).empty();
    // Only asks whether a side has any unit at all; the exact choice is checked later by
    // chooseTarget. "self" and unknown words pass, since they need no chosen unit.
    const bool theirs = !gameState->getPlayerUnits(opponentOf(player)).empty();
    if (word == "unit" || word == "enemy_unit") return theirs;
    if (word == "ally_unit" || word == "friendly_unit") return mine;
    if (word == "any_unit") return mine || theirs;
    return true;
}

ResponseTrigger ResponseManager::phasePointToTrigger(PhaseResponsePoint point) {
    switch (point) {
    case PhaseResponsePoint::standbyPhaseStart:
    case PhaseResponsePoint::mainPhaseStart:
    case PhaseResponsePoint::endPhaseStart:
        return ResponseTrigger::phaseStart;
    // Every point not listed above counts as an end, so a new start point must be added to the
    // cases.
    default:
        return ResponseTrigger::phaseEnd;
    }
}

// ---- link executor ----

void ResponseManager::resolveChainLink(const ChainLinkPtr& link) {
    // Reached through the chain manager's callback. This test covers executeEffect and
    // removeIfDown, which use the game state without checking it.
    if (!gameState || !link || !link->effect) return;
    executeEffect(*link->effect, *link);
    log("Chain Link " + std::to_string(link->number) + ": " + link->effect->name + " resolves");
}

std::optional<Json> ResponseManager::executeEffect(const ActivatableEffect& effect, const ChainLink& link) {
    const std::string& action = effect.action;
    const UnitPtr& target = link.targetUnit;
    const std::optional<std::int64_t> value = wholeValue(effect);

    if (action == "deal_damage") {
        if (!target) return std::nullopt;
        const std::int64_t amount = value.value_or(0);
        target->takeDamage(amount);
        removeIfDown(target);
        // The name is read after a possible removal; the link's own pointer keeps the unit alive
        // until then.
        return Json{{"damage", amount}, {"target", target->card->name}};
    }
    if (action == "heal") {
        if (!target) return std::nullopt;
        const std::int64_t amount = value.value_or(0);
        target->heal(amount);
        return Json{{"healed", 1}, {"amount", amount}};
    }
    if (action == "heal_adjacent") {
        const UnitPtr& source = effect.sourceUnit;
        const std::int64_t amount = value.value_or(0);
        if (!source) {
            if (!target) return std::nullopt;
            target->heal(amount);
            return Json{{"healed", 1}, {"amount", amount}};
        }
        std::int64_t healed = 0;
        for (const auto& unit : gameState->getPlayerUnits(source->owner)) {
            // Keeps the eight cells around the source, diagonals included. From row 3, column 4, a
            // unit at (2, 5) is healed as both distances are 1, while one at (5, 4) is 2 rows away
            // and skipped.
            if (unit == source || std::llabs(unit->position.row - source->position.row) > 1 ||
                std::llabs(unit->position.col - source->position.col) > 1)
                continue;
            unit->heal(amount);
            ++healed;
        }
        return Json{{"healed", healed}, {"amount", amount}};
    }
    if (action == "negate_attack") {
        for (const auto& other : resolvingLinks_) {
            // Marks only the first attack link found and stops; with none in the chain nothing is
            // negated. The links are held by pointer, so the mark lands on the chain's own link.
            if (other->effect->trigger != "on_attack" && other->effect->action != "attack") continue;
            other->negated = true;
            return Json{{"negated", other->effect->name}};
        }
        return std::nullopt;
    }
    if (action == "destroy") {
        if (!target) return std::nullopt;
        // Sets the hit points directly instead of calling takeDamage, so the removal below always
        // follows.
        target->currentHp = 0;
        removeIfDown(target);
        return Json{{"destroyed", target->card->name}};
    }
    if (action == "draw") {
        PlayerState& owner = gameState->playerState(effect.owner);
        const std::int64_t count = value.value_or(1);
        std::int64_t drawn = 0;
        // Stops early when the deck runs out: asking for 3 from a deck of 2 draws 2, and the
        // result reports 2. A count of 0 or less draws nothing.
        while (drawn < count && !owner.deck.empty()) {
            owner.hand.push_back(owner.deck.front());
            owner.deck.erase(owner.deck.begin());
            ++owner.cardsDrawnThisTurn;
            ++drawn;
        }
        return Json{{"drawn", drawn}};
    }
    if (action == "buff_stats") {
        if (!target) return std::nullopt;
        // A whole number such as 2 raises both stats by 2, while a map changes only the stats it
        // names. The stats are changed in place and no buff record is made, so there is nothing
        // here for a dispel to find.
        if (value) {
            target->atk += *value;
            target->def += *value;
        } else if (effect.value && effect.value->is_object()) {
            const Json& map = *effect.value;
            auto add = [&](const char* key, std::int64_t& stat) {
                auto it = map.find(key);
                if (it == map.end()) return;
                if (auto amount = jsonStrictInteger(*it)) stat += *amount;
            };
            add("atk", target->atk);
            add("def", target->def);
        }
        return Json{{"buffed", target->card->name}};
    }
    // An unknown action only leaves this note; the chain carries on with the next link.
    log("Effect " + action + " not implemented");
    return std::nullopt;
}

// Called after any step here that lowers hit points: a unit with 1 left stays, one at 0 or below
// goes.
void ResponseManager::removeIfDown(const UnitPtr& unit) {
    // Takes the unit off without death triggers, as every effect does.
    if (unit->currentHp >= 1) return;
    gameState->removeUnit(unit);
}

}  // namespace veyra
