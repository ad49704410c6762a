/*
 * Runs a chain link by turning its action keyword into a member function call on the match state.
 * The constructor fills the keyword table, and resolve then checks the source unit, finds the
 * handler and passes it the link and the state. The rest are small helpers for handlers: finding
 * the unit now on the board, reading amounts out of card JSON, comparing stats, healing and
 * drawing. Handlers report through the two result factories, so a fizzle is a returned value and
 * not an exception.
 */
#include "chain/effect_resolver.h"

#include "base/text.h"

namespace veyra {

namespace {
constexpr const char* kTag = "EffectResolver";
constexpr const char* kPrefix = "[EffectResolver] ";
}  // namespace

EffectResolutionResult EffectResolutionResult::succeeded(std::string message, std::optional<Json> data) {
    return {true, std::move(message), std::move(data)};
}

EffectResolutionResult EffectResolutionResult::fizzled(const std::string& reason) {
    return {false, "Effect fizzled: " + reason, std::nullopt};
}

EffectResolver::EffectResolver(IdGenerator& ids, const Clock& clock) : ids_(&ids), clock_(&clock) {
    registerHandlers();
}

void EffectResolver::registerHandlers() {
    // A new handler needs a row here besides its declaration, or resolve fizzles its keyword as
    // unknown. Two keywords may share a handler: "damage" and "deal_damage" behave alike, as do
    // "heal_lowest_ally" and "heal_lowest_hp_ally".
    const std::pair<const char*, Handler> table[] = {
        {"heal_adjacent", &EffectResolver::resolveHealAdjacent},
        {"heal_target", &EffectResolver::resolveHealTarget},
        {"heal_all_allies", &EffectResolver::resolveHealAllAllies},
        {"heal_lowest_ally", &EffectResolver::resolveHealLowestAlly},
        {"heal_lowest_hp_ally", &EffectResolver::resolveHealLowestAlly},
        {"heal_equipped_unit", &EffectResolver::resolveHealEquippedUnit},
        {"deal_damage", &EffectResolver::resolveDealDamage},
        {"damage", &EffectResolver::resolveDealDamage},
        {"deal_damage_all_enemies", &EffectResolver::resolveDealDamageAllEnemies},
        {"damage_all_enemies", &EffectResolver::resolveDealDamageAllEnemies},
        {"damage_all_visible_enemies", &EffectResolver::resolveDamageAllVisibleEnemies},
        {"deal_damage_area", &EffectResolver::resolveDealDamageArea},
        {"damage_killer", &EffectResolver::resolveDamageKiller},
        {"destroy_target", &EffectResolver::resolveDestroyTarget},
        {"destroy_if_condition", &EffectResolver::resolveDestroyIfCondition},
        {"destroy_summoned_unit", &EffectResolver::resolveDestroySummonedUnit},
        {"destroy_all_attacking_units", &EffectResolver::resolveDestroyAllAttackingUnits},
        {"buff_stats", &EffectResolver::resolveBuffStats},
        {"buff_target", &EffectResolver::resolveBuffTarget},
        {"buff_adjacent", &EffectResolver::resolveBuffAdjacent},
        {"debuff_target", &EffectResolver::resolveDebuffTarget},
        {"draw_cards", &EffectResolver::resolveDrawCards},
        {"sacrifice_hp_draw", &EffectResolver::resolveSacrificeHpDraw},
        {"discard_cards", &EffectResolver::resolveDiscardCards},
        {"discard_one_card", &EffectResolver::resolveForceDiscardOneCard},
        {"revive_corpse", &EffectResolver::resolveReviveCorpse},
        {"negate_attack", &EffectResolver::resolveNegateAttack},
        {"negate_effect", &EffectResolver::resolveNegateEffect},
        {"negate_spell", &EffectResolver::resolveNegateSpell},
        {"reduce_damage", &EffectResolver::resolveReduceDamage},
        {"deal_damage_to_enemies_nearby", &EffectResolver::resolveDealDamageToEnemiesNearby},
        {"spirit_light_burst", &EffectResolver::resolveSpiritLightBurst},
        {"apply_shield", &EffectResolver::resolveApplyShield},
        {"apply_buff", &EffectResolver::resolveApplyBuff},
        {"apply_debuff", &EffectResolver::resolveApplyDebuff},
        {"cleanse_debuffs", &EffectResolver::resolveCleanseDebuffs},
        {"dispel_buffs", &EffectResolver::resolveDispelBuffs},
        {"grant_damage_immunity", &EffectResolver::resolveGrantDamageImmunity},
        {"prevent_damage_to_defender", &EffectResolver::resolvePreventDamageToDefender},
    };
    // With insert_or_assign, a keyword listed twice ends up with the handler of its later row.
    for (const auto& [keyword, handler] : table) handlers.insert_or_assign(keyword, handler);
}

void EffectResolver::log(const std::string& text) const { logWithPrefix(onLog, kPrefix, text); }

EffectResolutionResult EffectResolver::resolve(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = *link.effect;
    // The inner parentheses are needed: they form a std::string first, since two character
    // pointers cannot be added.
    logLazy(onLog, [&] { return kPrefix + ("Resolving: " + effect.name + " (action: " + effect.action + ")"); });

    // An effect without a source unit skips this check. One whose source has died, perhaps through
    // an earlier link, stops here before its handler can change anything.
    if (effect.sourceUnit && !sourceUnitExists(effect.sourceUnit, state)) {
        log("Source unit " + effect.sourceUnit->id + " no longer exists - effect fizzles");
        return EffectResolutionResult::fizzled("Source unit no longer on field");
    }
    auto it = handlers.find(effect.action);
    if (it == handlers.end()) {
        log("WARNING: No handler for effect action: " + effect.action);
        return EffectResolutionResult::fizzled("Unknown effect action: " + effect.action);
    }
    EffectResolutionResult result = (this->*(it->second))(link, state);
    log("Result: " + result.message);
    // Reached only when a handler ran. The two early fizzles above return without calling
    // onEffectResolved, so a listener cannot count on one call per link.
    if (onEffectResolved) onEffectResolved(link, result);
    return result;
}

// Looks up by cell first and then compares ids, so a different unit that has since taken the cell
// gives null. The pointer returned is the one held by the state, which is the one handlers must
// change.
UnitPtr EffectResolver::getCurrentUnit(const UnitPtr& unit, const GameState& state) {
    if (!unit) return nullptr;
    auto it = state.units.find(unit->position);
    if (it == state.units.end() || !it->second || it->second->id != unit->id) return nullptr;
    return it->second;
}

bool EffectResolver::sourceUnitExists(const UnitPtr& unit, const GameState& state) {
    UnitPtr current = getCurrentUnit(unit, state);
    return current && current->currentHp > 0;
}

// A bare 4 gives 4 and {"amount": 3} gives 3, while 2.5, a string or a map without "amount" gives
// none.
std::optional<std::int64_t> EffectResolver::getIntValue(const std::optional<Json>& value) {
    if (!value) return std::nullopt;
    if (value->is_number_integer()) return jsonStrictInteger(*value);
    if (value->is_object()) {
        auto it = value->find("amount");
        if (it != value->end()) return jsonStrictInteger(*it);
    }
    return std::nullopt;
}

std::optional<std::int64_t> EffectResolver::readAmount(const ActivatableEffect& effect) const {
    auto amount = getIntValue(effect.value);
    // Logs only when "amount" is present, not null and still unreadable, as in {"amount": "3"}. A
    // missing or null amount gives none silently.
    if (!amount && effect.value && effect.value->is_object()) {
        auto it = effect.value->find("amount");
        if (it != effect.value->end() && !it->is_null()) log(cardIdOf(effect) + ": ignored amount of the wrong kind");
    }
    return amount;
}

std::string EffectResolver::normalizeEnumName(std::string_view name) {
    // Text without an underscore comes back untouched, so names already in camel case such as
    // "endOfTurn" pass through.
    if (name.find('_') == std::string_view::npos) return std::string(name);
    std::string out;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        std::size_t end = name.find('_', start);
        std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (first) {
            out.append(part);
            first = false;
        } else if (!part.empty()) {
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values. Only the first letter of a part changes; the rest keeps its case.
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(part.front())));
            out.append(part.substr(1));
        }
        // Must come before the step below: npos + 1 wraps to 0 and would start the scan over
        // without end.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Operators match exactly, as a symbol or a lower-case word. An unknown operator gives false, so a
// condition using it does not hold.
bool EffectResolver::checkComparison(std::int64_t a, std::string_view op, std::int64_t b) {
    if (op == "<=" || op == "lte") return a <= b;
    if (op == "<" || op == "lt") return a < b;
    if (op == ">=" || op == "gte") return a >= b;
    if (op == ">" || op == "gt") return a > b;
    if (op == "==" || op == "eq") return a == b;
    if (op == "!=" || op == "ne") return a != b;
    return false;
}

std::int64_t EffectResolver::getUnitStat(const UnitOnBoard& unit, std::string_view stat) {
    const std::string name = lowerAscii(stat);
    if (name == "atk" || name == "attack") return unit.atk;
    if (name == "def" || name == "defense") return unit.def;
    if (name == "hp" || name == "health") return unit.currentHp;
    if (name == "speed" || name == "spd") return unit.speed;
    if (name == "move") return unit.move;
    return 0;
}

// The pointer leads into the link or its effect, so it must not be kept beyond them.
const EventContext* EffectResolver::contextOf(const ChainLink& link) {
    if (link.contextData) return &*link.contextData;
    if (link.effect && link.effect->contextData) return &*link.effect->contextData;
    return nullptr;
}

std::string EffectResolver::cardIdOf(const ActivatableEffect& effect) {
    return effect.sourceCard ? effect.sourceCard->id : effect.id;
}

EffectValueReader EffectResolver::valueReader(const ActivatableEffect& effect) const {
    return EffectValueReader(effect.value ? &*effect.value : nullptr, kTag, cardIdOf(effect), onLog);
}

// Walks vfxConfig, then the key, then "vfx_id", checking the kind at each step, so a badly shaped
// config gives none.
std::optional<std::string> EffectResolver::vfxConfigId(const CardPtr& card, std::string_view key) const {
    if (!card || !card->vfxConfig || !card->vfxConfig->is_object()) return std::nullopt;
    auto entry = card->vfxConfig->find(key);
    if (entry == card->vfxConfig->end() || !entry->is_object()) return std::nullopt;
    auto id = entry->find("vfx_id");
    if (id == entry->end() || !id->is_string()) return std::nullopt;
    return id->get<std::string>();
}

// Returns the HP really gained, measured as a difference: if a heal of 5 only lifts the unit from
// 8 to 10, the result is 2.
std::int64_t EffectResolver::healUnit(UnitOnBoard& unit, std::int64_t amount) {
    const std::int64_t before = unit.currentHp;
    unit.heal(amount);
    return unit.currentHp - before;
}

// Overwrites `drawn` with the number of successful draws. A failed draw is not counted and does
// not end the loop; a zero or negative count draws nothing.
void EffectResolver::drawInto(PlayerState& player, std::int64_t count, std::int64_t& drawn) const {
    drawn = 0;
    for (std::int64_t i = 0; i < count; ++i)
        if (player.drawCard()) ++drawn;
}

}  // namespace veyra
