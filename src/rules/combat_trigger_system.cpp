/*
 * Turns the card effects that fire around one attack into result records: a push destination,
 * debuffs to attach, counter damage and display messages. The three process methods each walk one
 * card's effect list in order, keep the effects whose trigger matches and collect what they do.
 * Units are only read, so the caller has to apply the results. Poison also looks at the debuffs
 * the defender already carries, so results of an earlier hit must be applied before the next one
 * is processed.
 */
#include "rules/combat_trigger_system.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/clock.h"
#include "model/unit/buff_debuff_enums.h"
#include "model/card/effect_values.h"

namespace veyra {

namespace {

constexpr std::string_view kPushBack = "push_back";
constexpr std::string_view kCurse = "curse";
constexpr std::string_view kThorns = "thorns";
constexpr std::string_view kCounterDamage = "counter_damage";
constexpr std::string_view kTriggerApplyDebuff = "apply_debuff";
constexpr std::string_view kPoison = "poison";

constexpr const char* kCursedName = "Cursed";
constexpr const char* kCurseIcon = "debuff_curse";
constexpr const char* kCurseApplyVfx = "curse_apply";
// Fills both the remaining and the maximum duration of a curse. The player message in
// processOnAttackEffects words this span as "until end of next turn", so the two have to change
// together.
constexpr std::int64_t kCurseTurns = 2;
// The order in which a curse lists the damage types it lowers.
constexpr std::array<std::string_view, 9> kCursedManifests = {
    "slash", "stab", "crush", "fire", "shock", "magic", "poison", "psychic", "void",
};

constexpr const char* kPoisonedName = "Poisoned";
constexpr const char* kPoisonIcon = "debuff_poison";
constexpr const char* kPoisonTickVfx = "poison_tick";

constexpr const char* kTriggerDefaultDebuffName = "Debuff";

// Map entries that may carry an amount, in order of preference.
constexpr std::array<std::string_view, 4> kAmountKeys = {"amount", "value", "damage", "distance"};

// Reduces a difference to -1, 0 or 1, so that a push direction is a single step in one of eight
// directions: for -3 the result is 0 - 1 = -1.
int sign(std::int64_t v) { return (v > 0) - (v < 0); }

// The amount comes in as a positive size and is negated here: 2 stores -2 under each name in
// kCursedManifests. The description keeps the positive number, because its wording already says
// "reduced by".
BuffDebuffInstance makeCursed(std::int64_t amount, std::int64_t battlePhase, std::int64_t turn,
                              const CardModel& source, IdGenerator& ids) {
    StatModifierMap manifestAtk;
    for (std::string_view m : kCursedManifests) manifestAtk[std::string(m)] = -amount;
    // Designated initializers must follow the declaration order of BuffDebuffInstance, and fields
    // left out keep their defaults. A new field has to be slotted in at its declared place or this
    // will not compile.
    return BuffDebuffInstance{
        .id = generateBuffDebuffId(ids),
        .type = BuffDebuffType::debuff,
        .category = BuffDebuffCategory::curse,
        .name = kCursedName,
        .description = "All ATK manifests reduced by " + std::to_string(amount),
        .sourceCardId = source.id,
        .sourceName = source.name,
        .iconId = kCurseIcon,
        .durationMode = DurationMode::turnBased,
        .remainingDuration = kCurseTurns,
        .maxDuration = kCurseTurns,
        .manifestAtkModifiers = std::move(manifestAtk),
        .appliedTurn = turn,
        .appliedBattlePhase = battlePhase,
        .applyVfxId = kCurseApplyVfx,
    };
}

// Poison is permanent and so sets no durations; its amount goes into dotDamage. An empty maxStacks
// is stored as it is, and processOnHitEffects later reads that as "no limit".
BuffDebuffInstance makePoisoned(std::int64_t amount, std::optional<std::int64_t> maxStacks,
                                std::int64_t battlePhase, std::int64_t turn, const CardModel& source,
                                IdGenerator& ids) {
    return BuffDebuffInstance{
        .id = generateBuffDebuffId(ids),
        .type = BuffDebuffType::debuff,
        .category = BuffDebuffCategory::poison,
        .name = kPoisonedName,
        .sourceCardId = source.id,
        .sourceName = source.name,
        .iconId = kPoisonIcon,
        .durationMode = DurationMode::permanent,
        .maxStacks = maxStacks,
        .dotDamage = amount,
        .appliedTurn = turn,
        .appliedBattlePhase = battlePhase,
        .tickVfxId = kPoisonTickVfx,
    };
}

// The entry when it holds an object, else an empty map.
StatModifierMap intMapOrEmpty(const JsonReader& r, std::string_view key) {
    // The contains test has to come first, because operator[] on a const JSON object cannot add a
    // missing key and must not be used with one. A wrong kind gives an empty map here instead of
    // an exception.
    if (!r.json().contains(key) || !r.json()[std::string(key)].is_object()) return {};
    return r.getIntMap(key);
}

}  // namespace

// The callers in this class add value_or(1), so an effect without a readable amount still acts
// with 1, while an explicit 0 stays 0.
std::optional<std::int64_t> CombatTriggerSystem::getIntValue(const std::optional<Json>& value) {
    if (!value) return std::nullopt;
    if (value->is_object()) {
        for (std::string_view key : kAmountKeys) {
            auto it = value->find(key);
            if (it == value->end()) continue;
            // A key that is present but holds no number does not end the search: {"amount": "x",
            // "damage": 3} passes over "amount", finds no "value" and gives 3.
            if (auto n = jsonInteger(*it)) return n;
        }
        return std::nullopt;
    }
    return jsonInteger(*value);
}

// Reads the map with two degrees of strictness. The category, the duration mode, the removed
// abilities and the three modifier maps are tested for their kind first and fall back to a
// default. The other entries go straight to the reader, and its JsonFormatError is left to the
// callers to catch. The reader gets the card id and effect name as its path, which is how the
// error text can point at the card.
BuffDebuffInstance CombatTriggerSystem::createDebuffFromValue(std::int64_t battlePhase, std::int64_t turn,
                                                              const std::string& sourceCardId,
                                                              const std::string& sourceName, const Json& value,
                                                              IdGenerator& ids) {
    JsonReader r(value, sourceCardId + "." + std::string(kTriggerApplyDebuff));
    const Json& raw = r.json();

    auto category = BuffDebuffCategory::magical;
    if (auto it = raw.find("category"); it != raw.end() && it->is_string()) {
        // An unknown category name ends up as magical, the same as a missing entry or one that is
        // no text.
        category = parseBuffDebuffCategory(it->get<std::string>()).value_or(BuffDebuffCategory::magical);
    }
    auto mode = DurationMode::turnBased;
    if (auto it = raw.find("duration_mode"); it != raw.end() && it->is_string()) {
        mode = parseDurationMode(it->get<std::string>()).value_or(DurationMode::turnBased);
    }
    std::vector<std::string> removed;
    if (auto it = raw.find("removed_abilities"); it != raw.end() && it->is_array()) {
        removed = r.getStringList("removed_abilities");
    }
    // Read once and used for both remainingDuration and maxDuration, so a new debuff starts with
    // its full time. Without the entry both stay empty, even in turn-based mode.
    auto duration = r.optInt("duration");

    // The initializers run from top to bottom, so the id is requested before the later entries are
    // read, even when one of those then throws.
    return BuffDebuffInstance{
        .id = generateBuffDebuffId(ids),
        .type = BuffDebuffType::debuff,
        .category = category,
        .name = r.getString("name", kTriggerDefaultDebuffName),
        .description = r.optString("description"),
        .sourceCardId = sourceCardId,
        .sourceName = sourceName,
        .iconId = r.optString("icon_id"),
        .durationMode = mode,
        .remainingDuration = duration,
        .maxDuration = duration,
        .stacks = r.getInt("stacks", 1),
        .maxStacks = r.optInt("max_stacks"),
        .canBeDispelled = true,
        .statModifiers = intMapOrEmpty(r, "stat_modifiers"),
        .manifestAtkModifiers = intMapOrEmpty(r, "manifest_atk_modifiers"),
        .manifestDefModifiers = intMapOrEmpty(r, "manifest_def_modifiers"),
        .removedAbilities = std::move(removed),
        .dotDamage = r.optInt("dot_damage"),
        .dotManifest = r.optString("dot_manifest"),
        .visibleToEnemy = true,
        .appliedTurn = turn,
        .appliedBattlePhase = battlePhase,
        .applyVfxId = r.optString("apply_vfx"),
        .tickVfxId = r.optString("tick_vfx"),
        .expireVfxId = r.optString("expire_vfx"),
    };
}

// Moves the defender's cell away from the attacker one step at a time. With the attacker at row 2,
// column 2, the defender at 3, 3 and two tiles, the direction is (1, 1) and the cells tried are 4,
// 4 and 5, 5. A blocked first step returns the defender's own cell, not nullopt, so callers must
// compare the result with the start.
std::optional<Position> CombatTriggerSystem::calculatePushPosition(const PushCellTest& canPushTo, std::int64_t tiles,
                                                                   const Position& attackerCell,
                                                                   const Position& defenderCell) {
    if (tiles < 1) return std::nullopt;
    const int dRow = sign(defenderCell.row - attackerCell.row);
    const int dCol = sign(defenderCell.col - attackerCell.col);
    // Two units on the same cell give no direction to push in; without this exit the loop would
    // keep testing that one cell.
    if (dRow == 0 && dCol == 0) return std::nullopt;

    Position candidate = defenderCell;
    for (std::int64_t step = 0; step < tiles; ++step) {
        Position next{candidate.row + dRow, candidate.col + dCol};
        // The walk ends at the first refused cell and never jumps over it: with three tiles asked
        // for and the second cell blocked, the unit moves one.
        if (!canPushTo(next)) break;
        candidate = next;
    }
    return candidate;
}

OnAttackResult CombatTriggerSystem::processOnAttackEffects(const UnitOnBoard& attacker, const PushCellTest& canPushTo,
                                                           std::int64_t battlePhase, std::int64_t turn,
                                                           const UnitOnBoard& defender, IdGenerator& ids) {
    OnAttackResult result;
    const CardModel& card = *attacker.card;
    const std::string& defenderName = defender.card->name;
    // Every push effect is measured from this cell, so pushes do not add up: the last one that
    // succeeds sets pushTo, while each adds its own message.
    const Position start = defender.position;

    for (const CardEffect& effect : card.effects) {
        if (effect.trigger != kTriggerOnAttack) continue;
        if (effect.effect == kPushBack) {
            const std::int64_t tiles = getIntValue(effect.value).value_or(1);
            auto to = calculatePushPosition(canPushTo, tiles, attacker.position, start);
            // A push that goes nowhere leaves pushed false and writes no message.
            if (!to || *to == start) continue;
            result.pushed = true;
            result.pushTo = *to;
            // Names the cells really moved, not the tiles asked for: three asked and one free
            // gives 1. A diagonal step counts as one in Chebyshev distance.
            result.messages.push_back(card.name + " pushed " + defenderName + " back " +
                                      std::to_string(start.chebyshevDistanceTo(*to)) + " tile(s)");
        } else if (effect.effect == kCurse) {
            const std::int64_t amount = getIntValue(effect.value).value_or(1);
            // Each curse effect adds its own debuff; unlike poison, curses already on the defender
            // are not looked at.
            result.debuffs.push_back(makeCursed(amount, battlePhase, turn, card, ids));
            result.messages.push_back(card.name + " cursed " + defenderName + " (-" + std::to_string(amount) +
                                      " to all ATK manifests until end of next turn)");
        }
    }
    return result;
}

WhenAttackedResult CombatTriggerSystem::processWhenAttackedEffects(const UnitOnBoard& attacker, std::int64_t distance,
                                                                   const UnitOnBoard& defender) {
    WhenAttackedResult result;
    // Only an attack from the same or a neighbouring cell, diagonals included, is answered; from
    // distance 2 on the result stays empty.
    if (distance > 1) return result;
    for (const CardEffect& effect : defender.card->effects) {
        if (effect.trigger != kTriggerWhenAttacked) continue;
        if (effect.effect != kThorns && effect.effect != kCounterDamage) continue;
        const std::int64_t amount = getIntValue(effect.value).value_or(1);
        // Both effect names work alike and add up: thorns with 2 and counter_damage without a
        // value give 2 + 1 = 3, with one message for each.
        result.counterDamage += amount;
        result.messages.push_back(defender.card->name + " dealt " + std::to_string(amount) + " counter damage to " +
                                  attacker.card->name);
    }
    return result;
}

// Runs the same builder as a real hit and throws the debuff away, so this check and the battle
// agree on what counts as broken data. The trigger and value tests mirror those in
// processOnHitEffects and have to be kept in step with them.
std::optional<std::string> CombatTriggerSystem::cardDataProblem(const CardModel& card, const CardEffect& effect) {
    if (effect.trigger != kTriggerOnHit && effect.trigger != kTriggerPassive) return std::nullopt;
    if (effect.effect != kTriggerApplyDebuff || !effect.value || !effect.value->is_object()) return std::nullopt;
    // A throwaway generator: only the reading matters here.
    static const FakeClock clock;
    IdGenerator ids(clock);
    try {
        createDebuffFromValue(0, 0, card.id, card.name, *effect.value, ids);
    } catch (const JsonFormatError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

OnHitResult CombatTriggerSystem::processOnHitEffects(const UnitOnBoard& attacker, std::int64_t battlePhase,
                                                     std::int64_t turn, std::int64_t damageDealt,
                                                     const UnitOnBoard& defender, IdGenerator& ids,
                                                     const LogSink& log) {
    static const OnHitResult kNoHit{};
    // Passive effects need damage too: a blow that deals 0 applies neither debuffs nor poison.
    if (damageDealt < 1) return kNoHit;

    OnHitResult result;
    const CardModel& card = *attacker.card;
    const std::string& defenderName = defender.card->name;
    for (const CardEffect& effect : card.effects) {
        if (effect.trigger != kTriggerOnHit && effect.trigger != kTriggerPassive) continue;
        if (effect.effect == kTriggerApplyDebuff) {
            // A value that is no map is passed over without a log line; only a map with a broken
            // entry is reported below.
            if (!effect.value || !effect.value->is_object()) continue;
            BuffDebuffInstance debuff;
            try {
                debuff = createDebuffFromValue(battlePhase, turn, card.id, card.name, *effect.value, ids);
            } catch (const JsonFormatError& e) {
                // Bad card data skips this effect, never the attack.
                logLazy(log, [&] { return "[CombatTriggerSystem] Skipping apply_debuff of " + card.id + ": " + e.what(); });
                continue;
            }
            // The message has to be built before the debuff is moved into the list, since it reads
            // debuff.name.
            result.messages.push_back(card.name + " applied " + debuff.name + " to " + defenderName);
            result.debuffs.push_back(std::move(debuff));
        } else if (effect.effect == kPoison) {
            const std::int64_t amount = getIntValue(effect.value).value_or(1);
            // Searches the defender's debuffs as they were before this hit, for a poison from the
            // same card id. Poison queued in result during this loop is not seen, and poison from
            // other cards does not count.
            auto existing = std::find_if(defender.debuffs.begin(), defender.debuffs.end(),
                                         [&](const BuffDebuffInstance& d) {
                                             return d.category == BuffDebuffCategory::poison &&
                                                    d.sourceCardId == card.id;
                                         });
            // The limit comes from the poison already on the defender, not from the effect being
            // processed. With no such poison, no limit, or a limit of 3, one more debuff is added;
            // a limit of 1 adds none.
            const bool canStack = existing == defender.debuffs.end() || !existing->maxStacks ||
                                  *existing->maxStacks > 1;
            if (canStack) {
                result.debuffs.push_back(makePoisoned(amount, effect.maxStacks, battlePhase, turn, card, ids));
            }
            // A poison that cannot stack any further still counts as applied.
            result.messages.push_back(card.name + " poisoned " + defenderName);
            // hasEffects tests this flag beside the debuff list, so a hit that adds no new poison
            // still reports an effect.
            result.appliedPoison = true;
        }
    }
    return result;
}

}  // namespace veyra
