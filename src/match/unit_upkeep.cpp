/*
 * Applies the periodic effects on units: damage over time and turn-based buff ticks for one
 * player, battle-phase buff ticks and shield ticks for both. Each step works on the current state,
 * passes over dead units and does nothing without a state. Only the damage step removes units, and
 * so only it checks for game over. The two buff ticks share one pattern: tick, log what expired,
 * then ask the host once to sync its overlays.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "match/turn_manager.h"

namespace veyra {

namespace {

// Every unit on the board, taken before anything changes the map.
std::vector<UnitPtr> allUnits(const GameState& state) {
    std::vector<UnitPtr> units;
    // The copied pointers also keep each unit alive should its map entry go away during the
    // caller's loop.
    units.reserve(state.units.size());
    for (const auto& [cell, unit] : state.units) units.push_back(unit);
    return units;
}

}  // namespace

void TurnManager::processDotDamage(Player player) {
    const auto state = gameState_;
    if (!state) return;
    std::vector<UnitPtr> dead;
    for (const auto& unit : state->getPlayerUnits(player)) {
        if (unit->currentHp <= 0 || unit->debuffs.empty()) continue;
        // Ticks apply one after another and health stops at 0: with 5 health, ticks of 3 and 4
        // leave 2, then 0.
        for (const DotDamage& tick : unit->calculateDoT()) {
            if (tick.damage <= 0) continue;
            // Shields and defence play no part in damage over time.
            if (!unit->hasAnyAbility(kAbilityDamageImmune))
                unit->currentHp = std::max<std::int64_t>(0, unit->currentHp - tick.damage);
            log(unit->card->name + " takes " + std::to_string(tick.damage) + " " + tick.manifest.value_or("DOT") +
                " damage");
            // The remaining ticks still run on a unit that has just died, so the search keeps it
            // from being listed and removed twice.
            if (unit->currentHp < 1 && std::find(dead.begin(), dead.end(), unit) == dead.end())
                dead.push_back(unit);
        }
    }
    // Removal waits until all units have taken their damage, so the board does not change under
    // the loop above.
    for (const auto& unit : dead) {
        log(unit->card->name + " was killed by damage over time!");
        state->removeUnit(unit);
    }
    if (!dead.empty()) checkGameOver();
}

void TurnManager::tickPlayerUnitBuffsDebuffsTurn(Player player) {
    const auto state = gameState_;
    if (!state) return;
    bool touched = false;
    for (const auto& unit : state->getPlayerUnits(player)) {
        if (unit->currentHp <= 0 || (unit->buffs.empty() && unit->debuffs.empty())) continue;
        const auto expired = unit->tickBuffsDebuffsTurn();
        for (std::size_t i = 0; i < expired.size(); ++i) log(unit->card->name + ": Effect expired");
        // Effects that remain count as well as expired ones. The flag gathers this over all units,
        // so the host syncs once and not per unit.
        if (!expired.empty() || !unit->buffs.empty() || !unit->debuffs.empty()) touched = true;
    }
    if (touched && onSyncOverlays) onSyncOverlays();
}

void TurnManager::tickAllUnitBuffsDebuffsBattlePhase() {
    const auto state = gameState_;
    if (!state) return;
    bool touched = false;
    // Both sides tick here, unlike the turn tick, which covers one player's units.
    for (const auto& unit : allUnits(*state)) {
        if (unit->currentHp < 1 || (unit->buffs.empty() && unit->debuffs.empty())) continue;
        const auto expired = unit->tickBuffsDebuffsBattlePhase();
        for (std::size_t i = 0; i < expired.size(); ++i) log(unit->card->name + ": Effect expired");
        if (!expired.empty() || !unit->buffs.empty() || !unit->debuffs.empty()) touched = true;
    }
    if (touched && onSyncOverlays) onSyncOverlays();
}

void TurnManager::tickAllUnitShields() {
    const auto state = gameState_;
    if (!state) return;
    for (const auto& unit : allUnits(*state)) {
        if (unit->currentHp < 1 || unit->shields.empty()) continue;
        for (const auto& id : unit->tickShieldsBattlePhase())
            log(unit->card->name + ": Shield expired (" + id + ")");
        // Read after the tick, so expired shields have been reported above and the values logged
        // here are those left after the decay.
        for (const Json& shield : unit->getShieldBreakdown()) {
            if (shield.value("type", std::string()) != "decaying") continue;
            // A shield without a display name is reported by its kind.
            const auto name = shield.contains("displayName") && shield["displayName"].is_string()
                                  ? shield["displayName"].get<std::string>()
                                  : std::string("Shield");
            log(unit->card->name + ": " + name + " decayed to " +
                std::to_string(shield.value("value", std::int64_t{0})));
        }
    }
}

}  // namespace veyra
