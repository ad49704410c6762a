#pragma once

// What the move scorer works out once per call, before it scores the
// candidate cells (shared by the move scorer's sources; not part of the
// library's interface).

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "ai/ai_config.h"
#include "ai/ai_objectives.h"
#include "ai/ai_personality.h"
#include "model/card/ai_tags.h"
#include "model/match/ai_unit_memory.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class GameState;
struct ScoreBreakdown;

namespace move_scoring {

// A known enemy that can hit the moving unit, with the damage of its basic
// attack against it worked out once.
struct Threat {
    Position cell;
    std::int64_t attackRange = 0;
    std::int64_t reach = 0;   // attack range + move
    // One basic attack on the moving unit once the enemy stands in range:
    // where it stands now plays no part.
    std::int64_t damage = 0;
    double confidence = 1.0;
    // The cells (row * 15 + column) it can strike next turn, walking first
    // by the movement rules (terrain, water, pieces in the way); filled for
    // the champion's dangers only.
    std::bitset<225> strikes;
};

struct MoveContext {
    Player player;
    const AIPersonality& personality;
    const GameState& state;
    const UnitOnBoard& unit;

    AIMovementStyle style = AIMovementStyle::aggressive;
    AIRole role = AIRole::attacker;
    bool isChampion = false;
    double hpRatio = 1.0;  // V
    bool hurt = false;
    StrategicStance stance = StrategicStance::advancing;  // the effective stance
    double aggression = 1.0;                               // A
    double urgency = 1.5;                                  // U

    std::vector<AIUnitMemory> known;
    std::vector<AIUnitMemory> fighters;  // known units and champions, alive
    // Known enemy buildings whose cards say they must be removed, alive.
    std::vector<AIUnitMemory> mustRemove;
    KnownObjective enemyChampion;
    KnownObjective enemyCastle;
    // The unit's blow would only feed the enemy champion (it takes at most
    // 1 HP and the unit dies in the exchange), so the unit does not strike
    // it, and the champion stands within 2 of its castle.
    bool feedsChampionByItsCastle = false;
    // The visible enemy fighter at the own castle (within 2 of it) nearest
    // the moving unit, if any.
    const AIUnitMemory* castleRaider = nullptr;
    // The enemy has spent no Flow, socketed no card and shows no unit: nothing
    // comes at the castle, so the champion goes forward with the other units.
    bool enemyIdle = false;
    UnitPtr ownChampion;
    UnitPtr ownCastle;
    // The side's other living pieces (HP at least 1).
    std::vector<UnitPtr> allies;

    // Visible, living enemies that can attack: close-range and ranged ones.
    std::vector<Threat> meleeThreats;
    std::vector<Threat> rangedThreats;
    // Enemies that endanger the champion (visible or not, confidence >= 0.5).
    std::vector<Threat> championDangers;
    // The visible enemy champion in the side's half (or out of its own base,
    // for a unit not yet in its reach), for a unit other than the champion,
    // when one of its blows fells the unit (strikes filled).
    std::optional<Threat> fellingChampion;
    // For the champion: the cells the visible enemy units could see next
    // turn, from where they stand or from any cell they can walk to. A
    // champion in their sight draws every spell they aim at it (a Death
    // among them ends the match); out of it their spells go elsewhere.
    std::bitset<225> enemySight;
    // Some cell the champion may stand on (its own or one it can walk to) is
    // in that sight: only then does the sight tell its cells apart.
    bool inSightCell = false;
    std::int64_t ownReach = 0;
    // The most rows toward the enemy's back edge that any of the unit's
    // candidate cells gains (negative when every one goes back).
    std::int64_t bestAdvance = 0;
    bool flying = false;
    bool waterlogged = false;

    MoveContext(Player player, const AIPersonality& personality, const GameState& state, const UnitOnBoard& unit)
        : player(player), personality(personality), state(state), unit(unit) {}
};

// Terms 26 on: ranged spacing, terrain, enemy fire, danger to the champion,
// territory, stagnation, bridge and centre, early deployment.
void addSafetyAndTerritoryTerms(const MoveContext& context, const Position& cell, ScoreBreakdown& breakdown);
// The penalty (zero or below) for a unit other than the champion that would
// stand on `cell` in its own base: the push that takes the units out.
double baseStagnation(const MoveContext& context, const Position& cell);
// The threat lists of the context.
void collectThreats(MoveContext& context);
// The damage the champion's known enemies can bring on `cell` next turn
// (walking first), each counted by how sure the side is of it; `count`, when
// given, gains one for each enemy that reaches the cell.
std::int64_t championDanger(const MoveContext& context, const Position& cell, std::int64_t* count = nullptr);

// Every cell `enemy` can strike next turn, from where it stands or from any
// cell it can walk to first.
std::bitset<225> cellsItStrikesNextTurn(const GameState& state, const UnitOnBoard& enemy);
// One basic attack of `enemy` on `target` once it stands in range (the best
// of its damage types).
std::int64_t blowInRange(const UnitOnBoard& enemy, const UnitOnBoard& target);
// The farthest `enemy` strikes from where it stands, any damage type.
std::int64_t strikeRange(const UnitOnBoard& enemy);

inline std::int64_t distance(const Position& a, const Position& b) {
    return (a.row > b.row ? a.row - b.row : b.row - a.row) + (a.col > b.col ? a.col - b.col : b.col - a.col);
}

// Rows the move from `from` to `to` gains toward the enemy's back edge
// (negative going back): player 1 starts at row 14, player 2 at row 0.
inline std::int64_t rowsAdvanced(Player player, const Position& from, const Position& to) {
    return player == Player::player1 ? from.row - to.row : to.row - from.row;
}

inline std::size_t cellIndex(const Position& cell) { return static_cast<std::size_t>(cell.row * 15 + cell.col); }

}  // namespace move_scoring
}  // namespace veyra
