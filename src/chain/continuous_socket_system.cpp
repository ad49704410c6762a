/*
 * Turns the effect entries of active continuous sockets into bonuses on units.
 * applyPassiveModifiers gathers the passive entries of one side, zeroes the socket fields of each
 * of its units, adds up what applies and leaves one aura buff per contributing socket as a visible
 * marker. Once both sides are done, aura buffs whose ids were not produced in this pass are
 * removed. Start-of-turn entries take a separate path that changes flow, hand or health directly.
 */
#include "chain/continuous_socket_system.h"

#include <algorithm>

#include "base/numeric.h"
#include "base/text.h"

namespace veyra {

namespace {

constexpr const char* kPrefix = "[ContinuousSocketSystem] ";
// The id builder and the cleanup must agree on this prefix, as it is how the cleanup recognises
// aura buffs.
constexpr const char* kAuraIdPrefix = "aura_";

// An absent value and one that jsonStrictInteger does not accept both give nothing, so each caller
// picks its own default: 0 for stat changes, which drops them, and 1 for start-of-turn amounts.
std::optional<std::int64_t> wholeNumber(const std::optional<Json>& value) {
    if (!value) return std::nullopt;
    return jsonStrictInteger(*value);
}

// Socket s1 on unit u7 gives aura_s1_u7. The id is the same in every pass, which lets a later pass
// recognise a buff that is already there and the cleanup tell live buffs from stale ones.
std::string auraBuffId(const std::string& socketInstanceId, const UnitOnBoard& unit) {
    return kAuraIdPrefix + socketInstanceId + "_" + unit.id;
}

bool endsWith(const std::string& text, std::string_view suffix) { return text.ends_with(suffix); }

}  // namespace

void ContinuousSocketSystem::log(const std::string& text) const { logWithPrefix(onLog, kPrefix, text); }

std::vector<SocketStatModifier> ContinuousSocketSystem::getActiveStatModifiers(Player player) const {
    std::vector<SocketStatModifier> modifiers;
    if (!gameState) return modifiers;
    for (const auto& socket : gameState->playerState(player).getActiveContinuousSockets()) {
        for (const auto& effect : socket->card->effects) {
            if (effect.trigger != "passive") continue;
            if (effect.effect == "modify_stat") {
                auto stat = parseStatName(effect);
                std::int64_t amount = wholeNumber(effect.value).value_or(0);
                // Entries without a recognisable stat or with amount 0 stop here, which keeps the
                // rule that a modifier's value is never 0.
                if (stat && amount != 0) modifiers.push_back({socket->instanceId, *stat, amount, effect.target});
            } else if (effect.effect == "modify_manifest_stats") {
                if (!effect.value || !effect.value->is_object()) continue;
                // One entry can yield several modifiers, with the keys taken as stat names
                // unparsed. A map with fireAtk 2 and fireDef 0 gives a single modifier, fireAtk
                // with 2.
                for (const auto& [key, entry] : effect.value->items()) {
                    std::int64_t amount = jsonStrictInteger(entry).value_or(0);
                    if (amount != 0) modifiers.push_back({socket->instanceId, key, amount, effect.target});
                }
            }
        }
    }
    return modifiers;
}

std::vector<SocketAbilityGrant> ContinuousSocketSystem::getActiveAbilityGrants(Player player) const {
    std::vector<SocketAbilityGrant> grants;
    if (!gameState) return grants;
    for (const auto& socket : gameState->playerState(player).getActiveContinuousSockets()) {
        for (const auto& effect : socket->card->effects) {
            if (effect.trigger != "passive" || effect.effect != "grant_ability") continue;
            // The passive and grant_ability checks above are not enough: an entry that names no
            // ability is skipped.
            if (auto ability = parseAbilityName(effect)) grants.push_back({socket->instanceId, *ability, effect.target});
        }
    }
    return grants;
}

// Looks in three places and takes the first answer: the entry's own stat field, a stat text inside
// the value map, then words in the description.
std::optional<std::string> ContinuousSocketSystem::parseStatName(const CardEffect& effect) {
    if (effect.stat && !effect.stat->empty()) return effect.stat;
    if (effect.value && effect.value->is_object() && effect.value->contains("stat")) {
        const Json& stat = (*effect.value)["stat"];
        // A stat entry that is no text names nothing; the description may still.
        if (stat.is_string()) return stat.get<std::string>();
    }
    const std::string text = lowerAscii(effect.description);
    auto has = [&](std::string_view word) { return text.find(word) != std::string::npos; };
    // The order of these tests decides when a description holds several words. "Attack speed"
    // gives atk and "movement speed" gives move, because speed is tried last.
    if (has("atk") || has("attack")) return "atk";
    if (has("def") || has("defense")) return "def";
    if (has("vision")) return "visionRange";
    if (has("move")) return "move";
    if (has("speed")) return "speed";
    return std::nullopt;
}

// A text value is the ability name as it stands. A value map either names the ability or ends the
// search, unlike in parseStatName; the description is read only when the value is absent or of
// another kind.
std::optional<std::string> ContinuousSocketSystem::parseAbilityName(const CardEffect& effect) {
    if (effect.value && effect.value->is_string()) return effect.value->get<std::string>();
    if (effect.value && effect.value->is_object()) {
        auto it = effect.value->find("ability");
        if (it != effect.value->end() && it->is_string()) return it->get<std::string>();
        return std::nullopt;
    }
    const std::string text = lowerAscii(effect.description);
    // The order of this list decides, not the order in the text: "ranged and flying" gives flying.
    for (const char* word : {"concealed", "flying", "ranged"})
        if (text.find(word) != std::string::npos) return std::string(word);
    return std::nullopt;
}

bool ContinuousSocketSystem::modifierAppliesToUnit(const std::optional<std::string>& target, const UnitOnBoard& unit) {
    if (!target) return true;
    if (*target == "all_friendly_non_structures" || *target == "all_non_structures") return unit.isNonStructure();
    // "all_friendly_units", "all_units" and any other target reach every
    // friendly unit; only the owner's units are ever offered.
    return true;
}

// Adds to the unit's socket fields, so modifiers from several sockets stack. This relies on the
// caller having zeroed those fields earlier in the same pass; otherwise each pass would add the
// same bonus again.
void ContinuousSocketSystem::applyStatModifier(UnitOnBoard& unit, const SocketStatModifier& modifier) {
    const std::string& stat = modifier.stat;
    auto applied = [&](const std::string& what) {
        logLazy(onLog, [&] {
            return kPrefix + std::string("Applied ") + what + " +" + std::to_string(modifier.value) + " to " +
                   unit.card->name + " from socket " + modifier.socketInstanceId;
        });
    };
    // A damage-type name needs more than the three letters of the suffix: a
    // bare "Atk" or "Def" is the plain stat.
    if (stat.size() > 3 && endsWith(stat, "Atk")) {
        // Cutting the three-letter suffix leaves the damage type: fireAtk with 2 adds 2 under the
        // key fire.
        std::string manifest = stat.substr(0, stat.size() - 3);
        unit.socketManifestAtkBonus[manifest] += modifier.value;
        applied(manifest + " ATK");
        return;
    }
    if (stat.size() > 3 && endsWith(stat, "Def")) {
        std::string manifest = stat.substr(0, stat.size() - 3);
        unit.socketManifestDefBonus[manifest] += modifier.value;
        applied(manifest + " DEF");
        return;
    }
    // Case is ignored only from here on, after the suffix tests, which need a capital A or D. So
    // visionRange matches visionrange, while fireatk matches nothing.
    const std::string lower = lowerAscii(stat);
    std::int64_t* bonus = nullptr;
    if (lower == "atk" || lower == "attack") bonus = &unit.socketAtkBonus;
    else if (lower == "def" || lower == "defense") bonus = &unit.socketDefBonus;
    else if (lower == "visionrange" || lower == "vision") bonus = &unit.socketVisionBonus;
    else if (lower == "move" || lower == "movement") bonus = &unit.socketMoveBonus;
    else if (lower == "speed") bonus = &unit.socketSpeedBonus;
    // An unknown stat name leaves the unit's bonuses as they are and logs nothing.
    if (!bonus) return;
    *bonus += modifier.value;
    applied(stat);
}

void ContinuousSocketSystem::applyAbilityGrant(UnitOnBoard& unit, const SocketAbilityGrant& grant) {
    auto& abilities = unit.socketGrantedAbilities;
    // An ability is listed once even if two sockets grant it, and the log names only the first of
    // them.
    if (std::find(abilities.begin(), abilities.end(), grant.ability) != abilities.end()) return;
    abilities.push_back(grant.ability);
    logLazy(onLog, [&] {
        return kPrefix + std::string("Granted ") + grant.ability + " to " + unit.card->name + " from socket " +
               grant.socketInstanceId;
    });
}

// Expects gameState to be set and the modifiers to come from the one socket named by the id, since
// they are joined into a single description.
void ContinuousSocketSystem::addAuraBuff(UnitOnBoard& unit, Player owner, const std::string& socketInstanceId,
                                         const std::vector<const SocketStatModifier*>& modifiers) {
    const std::string id = auraBuffId(socketInstanceId, unit);
    for (const auto& buff : unit.buffs)
        if (buff.id == id) return;  // kept as it is, description included

    CardPtr socketCard;
    // The owner's slots can be empty, hence the null test. If no slot holds the socket, the buff
    // falls back to a general name and has no source card id.
    for (const auto& slot : gameState->playerState(owner).socketSlots)
        if (slot && slot->instanceId == socketInstanceId) socketCard = slot->card;
    const std::string name = socketCard ? socketCard->name : "Socket Effect";

    std::string description;
    for (const auto* modifier : modifiers) {
        if (!description.empty()) description += ", ";
        // Negative numbers bring their own minus sign, so only positive ones need a sign added: 2
        // on atk and -1 on move read "+2 atk, -1 move".
        description += (modifier->value >= 1 ? "+" : "") + std::to_string(modifier->value) + " " + modifier->stat;
    }
    // Straight onto the list: no merge by name, and the buff carries no
    // modifier of its own (the bonus lives in the socket layer).
    unit.buffs.push_back(BuffDebuffInstance{
        .id = id,
        .type = BuffDebuffType::buff,
        .category = BuffDebuffCategory::magical,
        .name = name,
        .description = description,
        .sourceCardId = socketCard ? std::optional<std::string>(socketCard->id) : std::nullopt,
        .sourceName = name,
        .iconId = "buff_aura",
        .durationMode = DurationMode::permanent,
        .canBeDispelled = false,
        .visibleToEnemy = true,
        .appliedTurn = gameState->turnNumber,
        .appliedBattlePhase = 0,
    });
}

void ContinuousSocketSystem::applyPassiveModifiers() {
    if (!gameState) return;
    // Collects the ids of both sides, because the cleanup walks the whole board and would
    // otherwise remove the other side's buffs.
    OrderedSet<std::string> liveAuraIds;
    // One map for every unit, emptied for each: a new one per unit cost an
    // allocation and a free even when no socket reaches the unit.
    OrderedMap<std::string, std::vector<const SocketStatModifier*>> bySocket;
    for (Player player : {Player::player1, Player::player2}) {
        // bySocket stores pointers into this list, so it must stay unchanged while the units of
        // this side are processed.
        const auto modifiers = getActiveStatModifiers(player);
        const auto grants = getActiveAbilityGrants(player);
        for (const auto& unitPtr : gameState->getPlayerUnits(player)) {
            UnitOnBoard& unit = *unitPtr;
            // All socket fields are reset before anything is applied, also for units that no
            // socket reaches any more.
            unit.socketAtkBonus = 0;
            unit.socketDefBonus = 0;
            unit.socketVisionBonus = 0;
            unit.socketMoveBonus = 0;
            unit.socketSpeedBonus = 0;
            unit.socketGrantedAbilities.clear();
            unit.socketManifestAtkBonus.clear();
            unit.socketManifestDefBonus.clear();

            // Must come before the first use for each unit: after a change of side the map still
            // holds pointers into the previous side's list, which no longer exists.
            bySocket.clear();
            for (const auto& modifier : modifiers) {
                if (!modifierAppliesToUnit(modifier.target, unit)) continue;
                applyStatModifier(unit, modifier);
                bySocket[modifier.socketInstanceId].push_back(&modifier);
            }
            // Grants are not entered in bySocket, so a socket that only grants abilities puts no
            // aura buff on the unit.
            for (const auto& grant : grants)
                if (modifierAppliesToUnit(grant.target, unit)) applyAbilityGrant(unit, grant);

            for (const auto& [socketId, applied] : bySocket) {
                // Recorded whether addAuraBuff adds a new buff or finds an old one; a kept buff
                // would otherwise be removed as stale.
                liveAuraIds.insert(auraBuffId(socketId, unit));
                addAuraBuff(unit, player, socketId, applied);
            }
        }
    }
    cleanupStaleAuraBuffs(liveAuraIds);
}

void ContinuousSocketSystem::cleanupStaleAuraBuffs(const OrderedSet<std::string>& liveIds) {
    // Every unit on the board belongs to one of the two sides and is cleaned on
    // its own, so one walk over the board does without the two side lists.
    for (const auto& [cell, unit] : gameState->units) {
        // Removed by id without a bonus recalculation: these buffs carry no modifiers.
        std::erase_if(unit->buffs, [&](const BuffDebuffInstance& buff) {
            if (!buff.id.starts_with(kAuraIdPrefix)) return false;
            // Some buffs share the id prefix but do not come from this pass. Their source card id
            // marks them, and without this test they would be removed for not being in liveIds.
            if (buff.sourceCardId && buff.sourceCardId->starts_with(kAuraSourcePrefix)) return false;
            return !liveIds.contains(buff.id);
        });
    }
}

void ContinuousSocketSystem::processStartOfTurnEffects(Player player) {
    if (!gameState) return;
    PlayerState& state = gameState->playerState(player);
    // Runs before any start-of-turn effect, and also when the player has no active continuous
    // socket.
    state.resetSocketsTurnState();
    for (const auto& socket : state.getActiveContinuousSockets())
        for (const auto& effect : socket->card->effects)
            if (effect.trigger == "start_of_turn") processStartOfTurnEffect(*socket, effect, state);
}

void ContinuousSocketSystem::processStartOfTurnEffect(const SocketedCard& socket, const CardEffect& effect,
                                                      PlayerState& playerState) {
    const std::string& cardName = socket.card->name;
    if (effect.effect == "gain_flow") {
        std::int64_t amount = wholeNumber(effect.value).value_or(1);
        // Flow stays between 0 and maxFlow: with 5 flow, an amount of 3 and a maximum of 7, the
        // result is 7.
        playerState.flow = clampSafe(playerState.flow + amount, 0, playerState.maxFlow);
        log(cardName + ": Gained " + std::to_string(amount) + " Flow (now " + std::to_string(playerState.flow) + ")");
    } else if (effect.effect == "draw_card") {
        // The log line depends on the result of the draw, so a draw that yields nothing stays
        // silent.
        if (playerState.drawCard()) log(cardName + ": Drew a card");
    } else if (effect.effect == "heal_all") {
        std::int64_t amount = wholeNumber(effect.value).value_or(1);
        for (const auto& unit : gameState->getPlayerUnits(playerState.player)) unit->heal(amount);
        log(cardName + ": Healed all units for " + std::to_string(amount));
    } else {
        log("Unknown start_of_turn effect: " + effect.effect);
    }
}

}  // namespace veyra
