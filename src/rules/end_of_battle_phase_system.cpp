/*
 * Runs the heals and area damage that units trigger at the end of a battle phase, writing HP
 * straight into the shared units and collecting amounts and messages for display. Effects act one
 * after another in the order of the unit list, so each sees the HP that earlier ones left, and
 * reordering the list can change targets and results. The random source is used just to settle
 * ties between heal targets. Heal settings go through one reader, shared by the pass and the card
 * data check.
 */
#include "rules/end_of_battle_phase_system.h"

#include <algorithm>
#include <array>

#include "model/card/effect_values.h"

namespace veyra {

namespace {

constexpr std::string_view kHealLowestHpAlly = "heal_lowest_hp_ally";
constexpr std::string_view kDamageAllEnemies = "damage_all_enemies";

constexpr std::array<std::string_view, 3> kDamageKeys = {"amount", "damage", "heal_amount"};

// How "heal_lowest_hp_ally" reads its value.
struct HealSettings {
    std::int64_t amount = 1;
    // Counted in Chebyshev distance from the healer, so 1 covers the eight neighbouring cells.
    std::int64_t range = 1;
    bool excludeFullHp = true;
    // When false, the first of the tied allies in list order is healed.
    bool randomOnTie = true;
};

// Entries of the wrong kind throw JsonFormatError naming the entry.
HealSettings readHealSettings(const std::optional<Json>& value, const std::string& cardId) {
    HealSettings s;
    if (!value || !value->is_object()) {
        // A bare integer sets the amount and leaves the other settings at their defaults. A real
        // such as 2.5 is not taken here, so the amount stays 1.
        if (value && value->is_number_integer()) s.amount = *jsonInteger(*value);
        return s;
    }
    JsonReader r(*value, cardId + "." + std::string(kHealLowestHpAlly));
    s.amount = r.getInt("heal_amount", 1);
    s.range = r.getInt("aura_range", 1);
    s.excludeFullHp = r.getBool("exclude_full_hp", true);
    s.randomOnTie = r.getBool("random_on_tie", true);
    return s;
}

}  // namespace

std::int64_t EndOfBattlePhaseSystem::parseIntValue(const std::optional<Json>& value) {
    if (!value) return 0;
    if (value->is_object()) {
        for (std::string_view key : kDamageKeys) {
            auto it = value->find(key);
            // The first key present decides, even when it holds no number: {"amount": "x",
            // "damage": 3} gives 0, not 3.
            if (it != value->end()) return jsonInteger(*it).value_or(0);
        }
        return 0;
    }
    return jsonInteger(*value).value_or(0);
}

EndOfBattlePhaseResult EndOfBattlePhaseSystem::processEndOfBattlePhaseEffects(
    const std::vector<std::shared_ptr<UnitOnBoard>>& units) {
    EndOfBattlePhaseResult result;
    log([&] { return std::string("Processing end_of_battle_phase effects for " + std::to_string(units.size()) + " units"); });

    for (const auto& unit : units) {
        // A unit brought down earlier in this pass no longer acts.
        if (unit->currentHp <= 0) continue;
        // The HP test before this loop is enough for all of the unit's effects, because the damage
        // effect spares its owner's side and so cannot bring the unit itself down.
        for (const CardEffect& effect : unit->card->effects) {
            if (effect.trigger != kTriggerEndOfBattlePhase) continue;
            log([&] { return std::string("  Processing " + effect.effect + " from " + unit->card->name); });
            if (effect.effect == kHealLowestHpAlly) {
                if (auto heal = processHealLowestHpAlly(*unit, units, effect)) {
                    result.heals[heal->unitId] = heal->hpGained;
                    result.messages.push_back(heal->message);
                    result.vfxByUnitId[heal->unitId] = kHealPulseVfx;
                }
            } else if (effect.effect == kDamageAllEnemies) {
                for (auto& record : processDamageAllEnemies(*unit, units, effect)) {
                    // The map keeps one amount per unit, the messages keep each event: sources
                    // dealing 2 and then 3 to one enemy leave 3 here and two messages.
                    result.damage[record.unitId] = record.amount;
                    result.messages.push_back(std::move(record.message));
                }
            } else {
                log([&] { return std::string("    Unknown end_of_battle_phase effect: " + effect.effect); });
            }
        }
    }
    return result;
}

// Only the heal is checked, since parseIntValue turns a wrong kind into 0 for the damage effect
// instead of throwing.
std::optional<std::string> EndOfBattlePhaseSystem::cardDataProblem(const CardModel& card, const CardEffect& effect) {
    if (effect.trigger != kTriggerEndOfBattlePhase || effect.effect != kHealLowestHpAlly) return std::nullopt;
    try {
        readHealSettings(effect.value, card.id);
    } catch (const JsonFormatError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// Narrows the units in three steps: living allies in range, then those with the lowest HP, then
// one of them. Returns nothing when the settings are broken or nobody qualifies, and the pass then
// records no heal and no visual effect.
std::optional<EndOfBattlePhaseSystem::HealRecord> EndOfBattlePhaseSystem::processHealLowestHpAlly(
    const UnitOnBoard& healer, const std::vector<std::shared_ptr<UnitOnBoard>>& units, const CardEffect& effect) {
    HealSettings s;
    try {
        s = readHealSettings(effect.value, healer.card->id);
    } catch (const JsonFormatError& e) {
        // Broken card data must not stop the rest of the pass.
        log([&] { return std::string(std::string("    Invalid heal settings: ") + e.what()); });
        return std::nullopt;
    }
    log([&] { return std::string("    Heal amount: " + std::to_string(s.amount) + ", range: " + std::to_string(s.range) +
        ", excludeFullHp: " + boolText(s.excludeFullHp)); });

    std::vector<UnitOnBoard*> candidates;
    for (const auto& unit : units) {
        // Leaves out the healer by id, so a unit never heals itself with this effect.
        if (unit->owner != healer.owner || unit->id == healer.id) continue;
        if (unit->currentHp <= 0) continue;
        if (healer.position.chebyshevDistanceTo(unit->position) > s.range) continue;
        if (s.excludeFullHp && unit->currentHp >= unit->maxHp()) continue;
        candidates.push_back(unit.get());
    }
    if (candidates.empty()) {
        log([&] { return std::string("    No valid targets found"); });
        return std::nullopt;
    }
    log([&] { return std::string("    Found " + std::to_string(candidates.size()) + " candidates"); });

    // Compares current HP, not the share of the maximum: an ally at 3 of 4 is chosen before one at
    // 5 of 20. The dereference relies on the exit for an empty list above.
    const auto lowest = (*std::min_element(candidates.begin(), candidates.end(), [](auto* a, auto* b) {
                            return a->currentHp < b->currentHp;
                        }))->currentHp;
    std::vector<UnitOnBoard*> tied;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(tied),
                 [&](auto* u) { return u->currentHp == lowest; });
    UnitOnBoard* target = tied.front();
    // A number is drawn only for a real tie; an extra draw would shift the later results of the
    // shared source. The index needs nextInt(n) to stay within 0 to n - 1.
    if (tied.size() > 1 && s.randomOnTie) {
        target = tied[static_cast<std::size_t>(random_->nextInt(static_cast<std::int64_t>(tied.size())))];
    }

    // The gain is measured around the call, so the record shows the HP that really changed and not
    // the amount asked for.
    const std::int64_t before = target->currentHp;
    target->heal(s.amount);
    const std::int64_t gained = target->currentHp - before;
    log([&] { return std::string("    Healed " + target->card->name + " for " + std::to_string(gained) + " HP"); });
    return HealRecord{
        .unitId = target->id,
        .hpGained = gained,
        .message = healer.card->name + " healed " + target->card->name + " for " + std::to_string(gained) + " HP",
    };
}

// Takes no account of distance: every living unit of another owner in the list is hit.
std::vector<EndOfBattlePhaseSystem::DamageRecord> EndOfBattlePhaseSystem::processDamageAllEnemies(
    const UnitOnBoard& source, const std::vector<std::shared_ptr<UnitOnBoard>>& units, const CardEffect& effect) {
    const std::int64_t amount = parseIntValue(effect.value);
    std::vector<DamageRecord> records;
    for (const auto& unit : units) {
        if (unit->owner == source.owner || unit->currentHp <= 0) continue;
        if (!unit->hasAnyAbility(kAbilityDamageImmune)) {
            // HP stops at 0: 2 HP minus 5 gives 0, not -3, while the record still lists the full
            // 5.
            unit->currentHp = std::max<std::int64_t>(0, unit->currentHp - amount);
        }
        // Immune units are still listed with the full amount.
        records.push_back(DamageRecord{
            .unitId = unit->id,
            .amount = amount,
            .message = source.card->name + " dealt " + std::to_string(amount) + " damage to " + unit->card->name,
        });
    }
    return records;
}

}  // namespace veyra
