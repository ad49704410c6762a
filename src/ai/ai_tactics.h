#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ai/ai_config.h"
#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class GameState;
struct AIPersonality;

// The expected exchange of one attack, built for debug lines only.
struct CombatPrediction {
    std::string attackerName{};
    std::string targetName{};
    std::int64_t attackerAtk = 0;
    std::int64_t targetDef = 0;
    std::int64_t targetHp = 0;
    std::int64_t predictedDamage = 0;
    bool willKill = false;
    std::optional<std::int64_t> counterDamage{};
    std::optional<std::int64_t> attackerHpAfterCounter{};

    std::string toString() const;
};

// The AI's tactical scoring: stance, attack target and damage type, the cell
// to move to and the cell to summon on. Every function only reads the match;
// each candidate's score is a sum of named terms kept for the decision log;
// among equal scores the first candidate wins; every function catches its
// errors, logs them and answers a fallback so that an AI fault never stops
// the match. A null personality means the built-in one.
class AITactics {
public:
    AITactics() = delete;

    // ---- stance and attack ----
    static StrategicStance evaluateStrategicStance(Player player, const AIPersonality* personality,
                                                   const GameState& state);
    // A support unit that only helps allies and so never attacks.
    static bool isAllyFocusedSupport(const CardModel& card);
    // (damage type or none for the default attack, target or null).
    static std::pair<std::optional<std::string>, UnitPtr> chooseBestAttackWithManifest(
        const UnitOnBoard& attacker, const AIPersonality* personality, const std::vector<UnitPtr>& targets);
    // Null when the unit should not attack.
    static UnitPtr chooseBestAttackTarget(const UnitOnBoard& attacker, const AIPersonality* personality,
                                          const std::vector<UnitPtr>& targets);
    // A piece that only stands in the way: a building that cannot strike,
    // neither a castle nor one whose card says it must be removed (a wall).
    static bool isMereObstacle(const UnitOnBoard& target);
    // A unit (not a champion) whose blow takes at most 1 HP off the enemy
    // champion and that falls to the exchange: striking it only feeds it.
    static bool onlyFeeds(const UnitOnBoard& attacker, const UnitOnBoard& target);
    // None means the default attack.
    static std::optional<std::string> chooseBestAttackManifest(const UnitOnBoard& attacker,
                                                               const UnitOnBoard& target);
    // A blow that ends the match: the cell among `cells` (the unit's own cell
    // first when it stands in `cells`) from which the unit strikes a visible
    // enemy leader down, and that leader; none when no blow from those cells
    // kills one, or when the exchange would kill the unit's own champion.
    static std::optional<std::pair<Position, UnitPtr>> findWinningStrike(Player player, const GameState& state,
                                                                         const UnitOnBoard& unit,
                                                                         const std::vector<Position>& cells);
    // Blows of several units that fell the visible enemy champion this phase
    // when none of them does alone: the unit strikes first from `cell`, then
    // the named others in turn, each from a cell it can walk to.
    struct JointStrike {
        Position cell;
        UnitPtr leader;
        std::vector<std::string> strikers;
    };
    // `unit` strikes from one of `cells` (its own first when it stands in
    // them); `followers` are the side's units that act after it and before the
    // enemy champion does, in the order they act. Each blow is foreseen
    // against the champion as the blows before left it; our own champion takes
    // part only in an exchange it survives. None when the blows fall short or
    // when the unit's own blow fells the champion alone.
    static std::optional<JointStrike> findJointStrike(Player player, const GameState& state, const UnitOnBoard& unit,
                                                      const std::vector<Position>& cells,
                                                      const std::vector<UnitPtr>& followers);
    // A structure that must go (one that harms the side each phase while it
    // stands) felled this phase: by the unit's own blow from one of `cells`,
    // or by that blow and the followers' after it, foreseen as for the joint
    // strike. None when no such piece is in sight or the blows fall short.
    static std::optional<JointStrike> findRemovalStrike(Player player, const GameState& state,
                                                        const UnitOnBoard& unit, const std::vector<Position>& cells,
                                                        const std::vector<UnitPtr>& followers);

    // The cells among `cells` (the unit's walk, its own cell left out) from
    // which the unit strikes `target` as hard as from where it stands while
    // the target cannot strike back, when from where it stands it would:
    // a ranged unit beside a close-range enemy took the counter it could
    // have left out. Empty when the blow from its own cell takes no counter.
    static std::vector<Position> counterFreeStrikeCells(const UnitOnBoard& unit, const std::vector<Position>& cells,
                                                        const UnitOnBoard& target);

    // Whether `raider` (an enemy piece) strikes the side's castle down with
    // its next blow: it can strike the castle next turn, walking first, and
    // one blow takes the castle's HP.
    static bool castleFallsToItsNextBlow(Player player, const GameState& state, const UnitOnBoard& raider);
    // The cells among `cells` from which the champion's blow reaches `target`
    // and takes HP off it while the exchange leaves the champion standing.
    static std::vector<Position> cellsToStrikeAndStand(const GameState& state, const UnitOnBoard& champion,
                                                       const std::vector<Position>& cells, const UnitOnBoard& target);

    // ---- movement ----
    // Of `cells`, those where the enemies the champion knows of can bring
    // down as much as its HP next turn (walking first), by the move scorer's
    // own reckoning of its danger. Empty for a piece other than a champion.
    static std::vector<Position> cellsWhereTheChampionFalls(Player player, const AIPersonality* personality,
                                                            const GameState& state, const UnitOnBoard& champion,
                                                            const std::vector<Position>& cells);
    // Whether the champion's blow at `target` from where it stands takes a
    // counter that leaves it where its known enemies bring down its HP next
    // turn (the move scorer's reckoning of its danger), when without the
    // exchange it would outlast their blows there. A target the blow fells no
    // longer counts among them. False for a piece other than a champion, for
    // a blow without a counter and for one whose counter kills it outright
    // (refused by the target choice).
    static bool counterLeavesTheChampionToFall(Player player, const AIPersonality* personality,
                                               const GameState& state, const UnitOnBoard& champion,
                                               const UnitOnBoard& target);
    // Whether the champion's blow from where it stands fells `target` and
    // the cell the target leaves lets the champion's known enemies walk up
    // and bring down what HP the exchange leaves it next turn (the move
    // scorer's reckoning of its danger, on the board without the target).
    // False for a piece other than a champion, for a blow that does not fell
    // its target, and where the champion falls next turn without the blow.
    static bool fallOpensTheWayToTheChampion(Player player, const AIPersonality* personality,
                                             const GameState& state, const UnitOnBoard& champion,
                                             const UnitOnBoard& target);
    // None when the unit should stay where it is.
    static std::optional<Position> chooseBestMovePosition(Player player, const AIPersonality* personality,
                                                          const std::vector<Position>& candidates,
                                                          StrategicStance stance, const GameState& state,
                                                          const UnitOnBoard& unit);

    // ---- summoning ----
    // The free cells of the side's deployment zone, row by row.
    static std::vector<Position> getValidSummonPositions(const GameState& state, Player player);
    // None only for an empty candidate list.
    static std::optional<Position> chooseBestSummonPosition(Player player, const CardModel& card,
                                                            const AIPersonality* personality,
                                                            const std::vector<Position>& candidates,
                                                            const GameState& state);
};

}  // namespace veyra
