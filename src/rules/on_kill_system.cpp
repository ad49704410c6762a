/*
 * Works out what one kill earns the killer from its card's on_kill effects, taken in card order.
 * Draws, healing, flow, extra attacks and the return to hand are only recorded in the result,
 * while permanent stat gains are written to the killer at once. Single-stat keywords write their
 * bonus directly; the keyword that carries a map of stats goes through parsing, capping and
 * applying, with stat keys resolved by the shared key table. Since the killer is changed,
 * evaluating the same kill twice would grant its permanent gains twice.
 */
#include "rules/on_kill_system.h"

#include <algorithm>

#include "model/unit/bonus_layers.h"
#include "model/card/effect_values.h"
#include "rules/permanent_stat_keys.h"

namespace veyra {

namespace {

constexpr std::string_view kRampage = "rampage";
constexpr std::string_view kPermanentBuff = "permanent_buff";
constexpr std::string_view kPermanentBuffAtk = "permanent_buff_atk";
constexpr std::string_view kPermanentBuffDef = "permanent_buff_def";
constexpr std::string_view kKillReturnToHand = "return_to_hand";
constexpr std::string_view kKillDrawCard = "draw_card";
constexpr std::string_view kKillDrawCards = "draw_cards";
constexpr std::string_view kHealOnKill = "heal_on_kill";
constexpr std::string_view kGainHpOnKill = "gain_hp_on_kill";
constexpr std::string_view kGainFlow = "gain_flow";

// Inserts the entry when it is missing and returns a reference for adding in place, so it suits
// writes only.
std::int64_t& manifestEntry(ManifestMap& map, std::string_view manifest) {
    return map[std::string(manifest)];  // a missing entry starts at 0
}

// Looks up with find() so that checking a cap leaves no empty entry behind; a damage type without
// a bonus reads as 0.
std::int64_t readManifest(const ManifestMap& map, std::string_view manifest) {
    auto it = map.find(std::string(manifest));
    return it == map.end() ? 0 : it->second;
}

}  // namespace

// Leaves the killer unchanged, so it can be asked before a kill happens. Its trigger test, default
// of 0 and positive-only rule mirror the heal branch of processOnKillEffects and must change
// together with it. Values 2, -1 and 3 give 5; the sum is not limited by the hit points the killer
// is missing.
std::int64_t healOnEachKill(const UnitOnBoard& killer) {
    std::int64_t heal = 0;
    for (const CardEffect& effect : killer.card->effects) {
        if (effect.trigger != kTriggerOnKill || effect.effect != kHealOnKill) continue;
        const auto n = amountOr(effect.value, 0);
        if (n > 0) heal += n;
    }
    return heal;
}

OnKillResult OnKillSystem::processOnKillEffects(UnitOnBoard& killer, const UnitOnBoard& killed) {
    OnKillResult result;
    const std::string& name = killer.card->name;
    log([&] { return std::string("Processing on-kill effects for " + name + " killing " + killed.card->name); });

    for (const CardEffect& effect : killer.card->effects) {
        if (effect.trigger != kTriggerOnKill) continue;
        const std::string& keyword = effect.effect;
        log([&] { return std::string("  Processing effect: " + keyword); });

        if (keyword == kRampage) {
            const auto n = amountOr(effect.value, 1);
            // Repeated effects add up: two rampage effects worth 1 and 2 give 3 extra attacks.
            result.extraAttacks += n;
            result.messages.push_back(name + " goes on a rampage! +" + std::to_string(n) + " attack(s)");
            log([&] { return std::string("    -> Rampage: +" + std::to_string(n) + " extra attacks"); });
        } else if (keyword == kPermanentBuff) {
            applyPermanentBuff(killer, effect, result);
        } else if (keyword == kPermanentBuffAtk) {
            const auto n = amountOr(effect.value, 1);
            // This branch does not consult maxStacks, so the bonus keeps growing with each kill;
            // only the stat-map keyword is capped.
            killer.permanentAtkBonus += n;
            result.statGains["atk"] += n;
            result.messages.push_back(name + " gained +" + std::to_string(n) + " permanent ATK");
            log([&] { return std::string("    -> Permanent ATK buff: +" + std::to_string(n)); });
        } else if (keyword == kPermanentBuffDef) {
            const auto n = amountOr(effect.value, 1);
            killer.permanentDefBonus += n;
            result.statGains["def"] += n;
            result.messages.push_back(name + " gained +" + std::to_string(n) + " permanent DEF");
            log([&] { return std::string("    -> Permanent DEF buff: +" + std::to_string(n)); });
        } else if (keyword == kKillReturnToHand) {
            result.returnToHand = true;
            result.messages.push_back(name + " returns to hand");
            log([&] { return std::string("    -> Return to hand"); });
        } else if (keyword == kKillDrawCard || keyword == kKillDrawCards) {
            const auto n = amountOr(effect.value, 1);
            result.cardsToDraw += n;
            result.messages.push_back(name + " draws " + std::to_string(n) + " card(s)");
            log([&] { return std::string("    -> Draw " + std::to_string(n) + " card(s)"); });
        } else if (keyword == kHealOnKill) {
            const auto n = amountOr(effect.value, 0);
            // The default here is 0 rather than 1, so a heal without an amount does nothing and
            // leaves no message.
            if (n <= 0) continue;
            result.healAmount += n;
            result.messages.push_back(name + " heals for " + std::to_string(n) + " HP");
            log([&] { return std::string("    -> Heal " + std::to_string(n) + " HP"); });
        } else if (keyword == kGainHpOnKill) {
            const auto n = amountOr(effect.value, 1);
            killer.permanentHpBonus += n;
            // Current hit points rise together with the maximum, so the wound stays the same size:
            // 3 of 5 with a gain of 2 becomes 5 of 7.
            killer.currentHp += n;
            result.statGains["hp"] += n;
            result.messages.push_back(name + " gained +" + std::to_string(n) + " max HP");
            log([&] { return std::string("    -> Permanent HP gain: +" + std::to_string(n)); });
        } else if (keyword == kGainFlow) {
            const auto n = amountOr(effect.value, 1);
            result.flowGain += n;
            result.messages.push_back(name + " absorbs " + std::to_string(n) + " flow");
            log([&] { return std::string("    -> Gain flow: +" + std::to_string(n)); });
        } else {
            log([&] { return std::string("    -> Unknown on_kill effect: " + keyword); });
        }
    }
    return result;
}

// Runs one stat-map effect from card value to report. A missing maxStacks becomes 0, which lifts
// the cap. Empty gains mean that no stat was raised, because each was held back by the cap or the
// value held no usable stats; the result then stays untouched, so this effect alone does not make
// hasEffects() true.
void OnKillSystem::applyPermanentBuff(UnitOnBoard& killer, const CardEffect& effect, OnKillResult& result) {
    const StatMap buffs = parseBuffValue(effect.value);
    const StatMap gains = applyPermanentBuffsWithCap(killer, buffs, effect.maxStacks.value_or(0));
    if (gains.empty()) {
        log([&] { return std::string("    -> Permanent buff: At max stacks, no buff applied"); });
        return;
    }
    for (const auto& [stat, gain] : gains) result.statGains[stat] = gain;
    const std::string text = formatBuffs(gains);
    result.messages.push_back(killer.card->name + " absorbed power: " + text);
    log([&] { return std::string("    -> Permanent buff: " + text); });
}

// Expects an object of stat keys and whole numbers, such as {"atk": 2, "slashDef": 1}. Entries
// that jsonInteger cannot read are dropped one by one, and an absent or non-object value yields an
// empty map.
OnKillSystem::StatMap OnKillSystem::parseBuffValue(const std::optional<Json>& value) {
    StatMap out;
    if (!value || !value->is_object()) return out;
    for (auto it = value->begin(); it != value->end(); ++it) {
        if (auto n = jsonInteger(it.value())) out[it.key()] = *n;
    }
    return out;
}

// Returns the gains after capping, not the amounts asked for. With cap 3 and +2 ATK per kill,
// starting from no bonus, the first kill gives 2, the second min(2, 3 - 2) = 1, and the third is
// skipped.
OnKillSystem::StatMap OnKillSystem::applyPermanentBuffsWithCap(UnitOnBoard& unit, const StatMap& buffs,
                                                               std::int64_t cap) {
    StatMap applied;
    for (const auto& [stat, amount] : buffs) {
        std::int64_t gain = amount;
        if (cap > 0) {
            // The cap limits the stat's whole permanent bonus, not one kill's gain.
            const std::int64_t present = getCurrentStatBonus(unit, stat);
            if (present >= cap) {
                log([&] { return std::string("      Stat " + stat + " at max stacks (" + std::to_string(present) + " >= " +
                    std::to_string(cap) + ")"); });
                continue;
            }
            gain = std::min(amount, cap - present);
            // Under a cap, zero and negative amounts end here; without one they pass through, and
            // a negative amount lowers the stat.
            if (gain < 1) continue;
        }
        // Must happen before the next key is read, because two keys can share one bonus. With cap
        // 3 and no crush bonus yet, "crushAtk" 2 followed by "strikeAtk" 2 gives 2 and then 1.
        applyStatBonus(unit, stat, gain);
        applied[stat] = gain;
    }
    return applied;
}

std::int64_t OnKillSystem::getCurrentStatBonus(const UnitOnBoard& unit, std::string_view stat) {
    const PermanentStatKey* key = findPermanentStatKey(stat);
    if (!key) return 0;
    switch (key->slot) {
        case PermanentBonusSlot::manifestAtk: return readManifest(unit.permanentManifestAtkBonus, key->manifest);
        case PermanentBonusSlot::manifestDef: return readManifest(unit.permanentManifestDefBonus, key->manifest);
        // Covers the five plain stats. A new slot stored elsewhere needs its own case, or it would
        // be read from this layer.
        default: return layerStat(unit, BonusLayers::permanent(), key->key);
    }
}

// Slots written here must match those read by getCurrentStatBonus, or the cap would measure a
// different bonus from the one being raised. A key absent from the table changes nothing.
void OnKillSystem::applyStatBonus(UnitOnBoard& unit, std::string_view stat, std::int64_t amount) {
    const PermanentStatKey* key = findPermanentStatKey(stat);
    if (!key) return;
    switch (key->slot) {
        case PermanentBonusSlot::hp:
            // A higher maximum comes with the hit points to fill it.
            addLayerStat(unit, BonusLayers::permanent(), key->key, amount);
            unit.currentHp += amount;
            break;
        case PermanentBonusSlot::atk:
        case PermanentBonusSlot::def:
        case PermanentBonusSlot::speed:
        case PermanentBonusSlot::move: addLayerStat(unit, BonusLayers::permanent(), key->key, amount); break;
        case PermanentBonusSlot::manifestAtk:
            manifestEntry(unit.permanentManifestAtkBonus, key->manifest) += amount;
            break;
        case PermanentBonusSlot::manifestDef:
            manifestEntry(unit.permanentManifestDefBonus, key->manifest) += amount;
            break;
    }
}

std::string OnKillSystem::formatBuffs(const StatMap& gains) {
    std::string out;
    for (const auto& [stat, amount] : gains) {
        if (!out.empty()) out += ", ";
        // Only the plus sign is added by hand, since to_string already writes the minus: gains of
        // 2 and -1 read "+2 ATK, -1 DEF".
        if (amount >= 0) out += "+";
        out += std::to_string(amount) + " ";
        const PermanentStatKey* key = findPermanentStatKey(stat);
        out += key ? std::string(key->label) : stat;
    }
    return out;
}

}  // namespace veyra
