// The later terms of a move candidate's score: spacing of ranged units from
// close-range enemies, water, enemy ranged fire, danger to the own champion,
// territory, stagnation in the own base, the bridges and the centre column,
// and leaving the base early.

#include <algorithm>
#include <cmath>

#include "ai/ai_move_context.h"
#include "ai/score_breakdown.h"
#include "ai/territory_scoring.h"
#include "base/numeric.h"
#include "model/match/game_state.h"
#include "model/board/path_finder.h"
#include "model/board/vision_system.h"
#include "model/unit/combat_system.h"

namespace veyra::move_scoring {

namespace {

bool hasStatus(const UnitOnBoard& unit, const char* status) {
    return std::find(unit.statuses.begin(), unit.statuses.end(), status) != unit.statuses.end();
}

double stagnationFactor(std::int64_t turn) {
    if (turn <= 2) return 0.5;
    if (turn <= 4) return 1.5;
    if (turn <= 6) return 2.5;
    return 3.5;
}

void addSpacingAndTerrain(const MoveContext& c, const Position& cell, ScoreBreakdown& b) {
    const double safety = c.personality.positioning.safetyWeight;
    if (c.unit.attackRange > 1) {
        std::int64_t kiting = 0, adjacent = 0;
        for (const Threat& t : c.meleeThreats) {
            const auto d = distance(cell, t.cell);
            if (d > 1 && d <= c.unit.attackRange) ++kiting;
            if (d < 2) ++adjacent;
        }
        if (kiting > 0) b.add("ranged_kiting_bonus", double(kiting) * 35.0 * safety);
        if (adjacent > 0) b.add("ranged_melee_adjacent_penalty", double(adjacent) * -25.0 * safety);
    }
    if (!c.flying) {
        const Tile* tile = c.state.getTile(cell);
        if (tile && tile->causesWaterlogged() && !c.waterlogged) b.add("waterlogged_penalty", safety * -25.0);
        if (c.waterlogged && c.hurt && distance(cell, c.unit.position) > 1) b.add("waterlogged_unreachable", -100.0);
    }
}

void addRangedFire(const MoveContext& c, const Position& cell, ScoreBreakdown& b) {
    std::int64_t fire = 0;
    bool counterable = false;
    for (const Threat& t : c.rangedThreats) {
        const auto d = distance(cell, t.cell);
        if (t.attackRange < d) continue;
        fire += t.damage;
        if (c.ownReach >= d) counterable = true;
    }
    if (fire <= 0 || counterable) return;
    // A real division: a unit at 0 HP makes every shot look deadly.
    const double ratio = static_cast<double>(fire) / static_cast<double>(c.unit.currentHp);
    const double weight = c.isChampion ? 2.5 : 1.0;
    if (ratio > 0.5) {
        b.add("fortified_kill_zone", ratio * -40.0 * weight);
    } else if (ratio > 0.2) {
        b.add("ranged_pressure", ratio * -15.0 * weight);
    }
}

void addChampionDanger(const MoveContext& c, const Position& cell, ScoreBreakdown& b) {
    if (!c.isChampion) return;
    std::int64_t count = 0;
    const std::int64_t danger = championDanger(c, cell, &count);
    if (danger <= 0) return;
    const double hp = static_cast<double>(c.unit.currentHp);
    const double u = c.urgency;
    if (danger >= c.unit.currentHp) {
        b.add("champion_lethal_danger", -500.0 * u);
    } else {
        const double ratio = static_cast<double>(danger) / hp;
        if (ratio > 0.6) {
            b.add("champion_high_danger", ratio * -200.0 * u);
        } else if (ratio > 0.3) {
            b.add("champion_mod_danger", ratio * -50.0 * u);
        }
    }
    if (count >= 2) b.add("champion_swarmed", double(count) * -30.0 * u);
    if (c.hpRatio < 0.5) b.add("champion_low_hp_caution", (1.0 - c.hpRatio) * 2.0 * -100.0 * u);
}

// An enemy champion come into the side's half fells a unit that stands in
// its reach alone, before a second arrives: the units came up one at a time
// and each kill raised its level (a King of Clubs at full HP takes more
// blows than reach it in one phase). A unit it fells in one blow keeps out
// of its walk-and-strike and gathers there; blows that fell it together this
// phase are planned before any move. At the own castle it is met all the
// same: left alone there it strikes the castle down.
void addChampionFeeding(const MoveContext& c, const Position& cell, ScoreBreakdown& b) {
    if (!c.fellingChampion || !c.fellingChampion->strikes.test(cellIndex(cell))) return;
    const UnitPtr& castle = c.ownCastle;
    if (castle && castle->currentHp > 0 && distance(c.fellingChampion->cell, castle->position) <= 2) return;
    b.add("feeds_enemy_champion", -200.0 * c.urgency);
}

// Spells are aimed only at what the caster's side sees. Enemy units that
// came up to the compound's gate saw the champion beside its castle through
// it, and their side's bolts, hexes and Death went at the champion (10 HP)
// rather than the castle (25 HP). Within the compound (two cells of the
// castle either way) a cell the walls hide from every enemy unit's next step
// gains, while some cell the champion may take is in their sight. An enemy
// at the castle is met as before (from inside it sees every cell anyway);
// out of the compound a hidden cell gains nothing: a champion drawn to a far
// corner left its castle.
void addChampionSight(const MoveContext& c, const Position& cell, ScoreBreakdown& b) {
    if (!c.isChampion || !c.inSightCell || c.castleRaider || c.enemySight.test(cellIndex(cell))) return;
    if (!c.ownCastle || c.ownCastle->currentHp < 1) return;
    if (cell.chebyshevDistanceTo(c.ownCastle->position) > 2) return;
    b.add("out_of_enemy_sight", 10.0 * c.urgency);
}

void addTerritory(const MoveContext& c, const Position& cell, ScoreBreakdown& b) {
    const TerritoryConfig& territory = c.personality.territory;
    const std::int64_t turn = c.state.turnNumber;
    const double bonus =
        TerritoryScoring::movementTerritoryBonus(c.unit.position, cell, c.player, turn, territory.territoryWeight);
    if (std::abs(bonus) > 0.1) b.add("territory_value", bonus);

    const BoardZone here = TerritoryScoring::zoneForRow(c.unit.position.row, c.player);
    const BoardZone there = TerritoryScoring::zoneForRow(cell.row, c.player);
    if (const double value = baseStagnation(c, cell); value < 0.0) b.add("base_stagnation", value);

    // The centre row's columns 2, 7 and 12 count as the crossings to hold.
    // Holding them, and the centre column, is not worth ground: a unit that
    // could go farther stopped on the bridge for a cycle, or kept to the
    // centre column when a cell beside it gained more rows, and reached the
    // enemy late. They count among the cells that gain the most rows only.
    const bool farthest = rowsAdvanced(c.player, c.unit.position, cell) >= c.bestAdvance;
    if (farthest && cell.row == 7 && (cell.col == 2 || cell.col == 7 || cell.col == 12)) {
        b.add("bridge_control", territory.centerControlWeight * 20.0 * (turn <= 6 ? 1.5 : 1.0));
    } else if (farthest && cell.col == 7) {
        b.add("center_control", territory.centerControlWeight * 8.0 * (turn <= 6 ? 1.3 : 1.0));
    }

    if (turn <= 4 && here == BoardZone::ownBase) {
        if (there != BoardZone::ownBase) b.add("leave_base", territory.earlyDeploymentUrgency * 25.0);
        if (there == BoardZone::ownTerritory) b.add("first_advance", territory.earlyDeploymentUrgency * 10.0);
    }
}

// The damage of one basic attack of `enemy` on `target` once it stands in
// range. The match picks the damage type by what is in range from where the
// attacker stands, so from afar it answers 0; here the best of its damage
// types counts, as the enemy picks its cell to strike from.
std::int64_t damageInRange(const UnitOnBoard& enemy, const UnitOnBoard& target) {
    std::int64_t best = calculateBasicAttackDamage(enemy, target);
    for (const auto& [type, damage] : getAttackDamageOptions(enemy, target)) best = std::max(best, damage);
    return best;
}

// Every cell the enemy can strike next turn: from where it stands or from
// any cell it can walk to first. The moving piece's own cell is searched as
// empty: once it moves the enemy walks through there, and counted as a wall
// it hid the cells behind it (a champion stepped from the enemy's side to a
// cell the enemy reached through the cell it had left).
std::bitset<225> strikeCells(const GameState& state, const UnitOnBoard& enemy, const Position& at,
                             const Position& leaving) {
    std::vector<Position> standing = {at};
    if (enemy.position == at) {
        const std::vector<Position> walk = Pathfinder(state).treatingAsEmpty(leaving).getReachableCells(enemy);
        standing.insert(standing.end(), walk.begin(), walk.end());
    } else {
        // A fog copy remembered elsewhere walks from where it was last seen.
        const auto moved = enemy.clone();
        moved->position = at;
        const std::vector<Position> walk = Pathfinder(state).treatingAsEmpty(leaving).getReachableCells(*moved);
        standing.insert(standing.end(), walk.begin(), walk.end());
    }
    const std::int64_t range = strikeRange(enemy);
    std::bitset<225> cells;
    for (const Position& from : standing) {
        for (std::int64_t row = from.row - range; row <= from.row + range; ++row) {
            for (std::int64_t col = from.col - range; col <= from.col + range; ++col) {
                if (row < 0 || row > 14 || col < 0 || col > 14) continue;
                const Position target(row, col);
                const auto d = from.attackDistanceTo(target);
                if (d >= 1 && d <= range) cells.set(cellIndex(target));
            }
        }
    }
    return cells;
}

// Every cell the visible enemy units could see next turn: from where each
// stands or from any cell it can walk to (the moving piece's own cell
// searched as empty, as for the strikes).
std::bitset<225> sightNextTurn(const GameState& state, const std::vector<AIUnitMemory>& known,
                               const Position& leaving) {
    BoardCells blocking{};
    for (const auto& [cell, tile] : state.tiles)
        if (isOnBoard(cell)) blocking[cellIndex(cell)] = tile.type == TileType::bush;
    for (const auto& [cell, piece] : state.units)
        if (isOnBoard(cell) && piece->blocksVision) blocking[cellIndex(cell)] = true;
    PieceViews views;
    views.walkOver(blocking);
    std::bitset<225> seen;
    for (const AIUnitMemory& m : known) {
        const UnitOnBoard& enemy = *m.unit;
        if (!m.isVisible || enemy.currentHp < 1 || enemy.category != UnitCategory::unit) continue;
        std::vector<Position> eyes = {m.position};
        if (enemy.position == m.position) {
            const std::vector<Position> walk = Pathfinder(state).treatingAsEmpty(leaving).getReachableCells(enemy);
            eyes.insert(eyes.end(), walk.begin(), walk.end());
        }
        const std::int64_t range = enemy.effectiveVisionWithItems();
        for (const Position& eye : eyes) {
            if (!isOnBoard(eye)) continue;
            for (const Position& cell : views.from(eye, range)) seen.set(cellIndex(cell));
        }
    }
    return seen;
}

// Whether the unit keeps out of the reach of an enemy champion standing at
// `at`, out of its own base, whose blow fells it (see addChampionFeeding);
// `strikes` is the champion's walk-and-strike. In the side's half every unit
// does. Out of its base the champion is on the march, and there it struck
// down the units that walked up the middle to meet it, one a turn (two or
// three of them before cycle 5 in most of the King of Clubs' sieges, each
// kill adding to its blows for the match): there too a unit keeps out of its
// reach, unless it already stands in it (every cell in reach costs it the
// same, and the penalty only kept it from striking the champion out of its
// counter). In its base the champion stands by its castle, the units'
// objective, and they go on as before.
bool keepsOutOfItsReach(Player side, const Position& at, const Position& unitAt, const std::bitset<225>& strikes) {
    return TerritoryScoring::rowsFromOwnEdge(at.row, side) <= 7 || !strikes.test(cellIndex(unitAt));
}

}  // namespace

std::bitset<225> cellsItStrikesNextTurn(const GameState& state, const UnitOnBoard& enemy) {
    return strikeCells(state, enemy, enemy.position, enemy.position);
}

std::int64_t blowInRange(const UnitOnBoard& enemy, const UnitOnBoard& target) { return damageInRange(enemy, target); }

std::int64_t strikeRange(const UnitOnBoard& enemy) {
    std::int64_t range = enemy.attackRange;
    for (const auto& type : enemy.basicAttackManifests) range = std::max(range, enemy.getAttackRangeForManifest(type));
    return range;
}

std::int64_t championDanger(const MoveContext& c, const Position& cell, std::int64_t* count) {
    std::int64_t danger = 0;
    for (const Threat& t : c.championDangers) {
        if (!t.strikes.test(cellIndex(cell))) continue;
        danger += roundHalfAway(static_cast<double>(t.damage) * t.confidence);
        if (count) ++*count;
    }
    return danger;
}

void collectThreats(MoveContext& c) {
    const UnitOnBoard& unit = c.unit;
    c.ownReach = unit.attackRange + unit.effectiveMoveWithItems();
    c.flying = hasStatus(unit, kAbilityFlying);
    c.waterlogged = hasStatus(unit, kStatusWaterlogged);
    if (c.isChampion) c.enemySight = sightNextTurn(c.state, c.known, unit.position);
    for (const AIUnitMemory& m : c.known) {
        const UnitOnBoard& enemy = *m.unit;
        if (enemy.currentHp < 1 || !enemy.canDeclareAttacks()) continue;
        // Damage is worked out only for the enemies that a term uses.
        const bool melee = m.isVisible && enemy.attackRange < 2;
        const bool ranged = m.isVisible && enemy.attackRange > 1;
        const bool danger = c.isChampion && m.confidence >= 0.5;
        if (!melee && !ranged && !danger) continue;
        Threat threat{m.position, enemy.attackRange, enemy.attackRange + enemy.effectiveMoveWithItems(), 0,
                      m.confidence, {}};
        if (ranged || danger) threat.damage = damageInRange(enemy, unit);
        if (danger) threat.strikes = strikeCells(c.state, enemy, m.position, unit.position);
        if (melee) c.meleeThreats.push_back(threat);
        if (ranged) c.rangedThreats.push_back(threat);
        if (danger) c.championDangers.push_back(threat);
        const bool inItsBase = TerritoryScoring::zoneForRow(m.position.row, opponentOf(c.player)) == BoardZone::ownBase;
        if (!c.isChampion && m.isVisible && enemy.category == UnitCategory::champion && !inItsBase) {
            const std::int64_t damage = damageInRange(enemy, unit);
            if (damage >= unit.currentHp) {
                Threat felling{m.position, enemy.attackRange, threat.reach, damage, m.confidence, {}};
                felling.strikes = strikeCells(c.state, enemy, m.position, unit.position);
                if (keepsOutOfItsReach(c.player, m.position, unit.position, felling.strikes))
                    c.fellingChampion = felling;
            }
        }
    }
}

double baseStagnation(const MoveContext& c, const Position& cell) {
    if (c.isChampion || TerritoryScoring::zoneForRow(cell.row, c.player) != BoardZone::ownBase) return 0.0;
    const double value = stagnationFactor(c.state.turnNumber) * c.personality.territory.antiTurtleWeight * -15.0;
    return value < -0.1 ? value : 0.0;
}

void addSafetyAndTerritoryTerms(const MoveContext& c, const Position& cell, ScoreBreakdown& b) {
    addSpacingAndTerrain(c, cell, b);
    addRangedFire(c, cell, b);
    addChampionDanger(c, cell, b);
    addChampionFeeding(c, cell, b);
    addChampionSight(c, cell, b);
    // Territory is for the units to take; the champion stays by its castle.
    if (!c.isChampion) addTerritory(c, cell, b);
}

}  // namespace veyra::move_scoring
