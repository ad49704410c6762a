#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/random_source.h"
#include "model/match/game_state.h"
#include "model/board/position.h"
#include "model/unit/unit_on_board.h"
#include "base/log_sink.h"

namespace veyra {

inline constexpr const char* kBerserkLogPrefix = "[Berserk] ";

enum class BerserkActionType { attack, move, moveAndAttack, wait };

// What a berserked unit does on its own this battle turn. Built only by the
// factories below.
struct BerserkActionResult {
    BerserkActionType type = BerserkActionType::wait;
    // The cell to move to (move and moveAndAttack).
    std::optional<Position> destination;
    // The unit to attack (attack and moveAndAttack).
    std::shared_ptr<UnitOnBoard> target;
    std::string message;

    static BerserkActionResult attack(std::shared_ptr<UnitOnBoard> target);
    static BerserkActionResult move(const Position& destination);
    static BerserkActionResult moveAndAttack(const Position& destination, std::shared_ptr<UnitOnBoard> target);
    // The one shared "nothing to do" answer.
    static const BerserkActionResult& wait();
};

// Decides the action of a berserked unit: attack the weakest visible enemy in
// reach, else chase the nearest visible enemy, else charge the enemy base,
// else wander. Changes nothing itself. One per match.
class BerserkSystem {
public:
    // `random` must outlive the system.
    explicit BerserkSystem(RandomSource& random, LogCallback log = {}) : random_(&random), log_(std::move(log)) {}

    static bool isBerserked(const UnitOnBoard& unit);
    BerserkActionResult decideAction(const UnitOnBoard& unit, const GameState& state);

private:
    // Lets tests drive the wandering move: decideAction asks for it only
    // when no cell toward the base exists, and then there is none to wander to.
    friend struct BerserkSystemTestAccess;

    static bool isInAttackRange(const UnitOnBoard& unit, const UnitOnBoard& target);
    static bool wouldBeInAttackRange(const Position& from, const UnitOnBoard& target, std::int64_t range);
    static std::int64_t attackDistance(const Position& a, const Position& b);
    static std::int64_t manhattanDistance(const Position& a, const Position& b);
    static bool canMoveTo(const UnitOnBoard& unit, const Position& cell, const GameState& state);
    // The cells within the unit's move square that it may stand on, row
    // offset outer and column offset inner, both ascending. No path is walked.
    static std::vector<Position> candidateCells(const UnitOnBoard& unit, const GameState& state);
    static std::optional<Position> findBestMoveToward(const UnitOnBoard& unit, const Position& target,
                                                      const GameState& state);
    std::optional<Position> findRandomMove(const UnitOnBoard& unit, const GameState& state);
    // Builds the line only when someone listens.
    template <class Build>
    void log(Build&& build) const {
        if (log_) logWithPrefix(log_, kBerserkLogPrefix, build());
    }

    RandomSource* random_;
    LogCallback log_;
};

}  // namespace veyra
