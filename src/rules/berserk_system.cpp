/*
 * Picks one action for a unit that acts on its own and hands it back as a result object, leaving
 * the match as it was. decideAction gathers the living enemies that the unit's owner can see, then
 * goes down a fixed list of choices and returns at the first that works. The moves all draw on the
 * same set of free cells around the unit, built by candidateCells and ranked by nearness to a
 * goal. Attack range is measured by attackDistance, while the nearest enemy and the nearest cell
 * are found through Position::distanceTo.
 */
#include "rules/berserk_system.h"

#include <algorithm>
#include <cstdlib>

#include "model/board/board_layout.h"

namespace veyra {

namespace {

constexpr const char* kChargesForward = "Charges forward!";
constexpr const char* kSeethes = "Seethes with rage but has no target!";
// Share of random moves that drift toward the middle of the board.
constexpr double kCentreBias = 0.7;
// Rows and columns run from 0 to 14, so 7 is the middle index.
constexpr Position kBoardCentre{7, 7};
// The middle of each side's back row, which the other side storms.
constexpr Position kPlayer2Base{0, 7};
constexpr Position kPlayer1Base{14, 7};

// The strict comparison keeps the first of equally near cells. candidateCells lists rows and then
// columns in rising order, so a tie goes to the lower row, then to the lower column. An empty list
// gives no cell.
std::optional<Position> nearestTo(const std::vector<Position>& cells, const Position& goal) {
    std::optional<Position> best;
    for (const Position& cell : cells) {
        if (!best || cell.distanceTo(goal) < best->distanceTo(goal)) best = cell;
    }
    return best;
}

std::string joinNames(const std::vector<std::shared_ptr<UnitOnBoard>>& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) out += (i ? ", " : "") + units[i]->card->name;
    return out;
}

}  // namespace

BerserkActionResult BerserkActionResult::attack(std::shared_ptr<UnitOnBoard> target) {
    // The text is built first because the return moves from `target`, after which its card name
    // could no longer be read.
    std::string message = "Attacks " + target->card->name + " in a frenzy!";
    return {BerserkActionType::attack, std::nullopt, std::move(target), std::move(message)};
}

BerserkActionResult BerserkActionResult::move(const Position& destination) {
    return {BerserkActionType::move, destination, nullptr, kChargesForward};
}

BerserkActionResult BerserkActionResult::moveAndAttack(const Position& destination,
                                                       std::shared_ptr<UnitOnBoard> target) {
    std::string message = "Charges toward " + target->card->name + "!";
    return {BerserkActionType::moveAndAttack, destination, std::move(target), std::move(message)};
}

const BerserkActionResult& BerserkActionResult::wait() {
    static const BerserkActionResult kWait{BerserkActionType::wait, std::nullopt, nullptr, kSeethes};
    return kWait;
}

bool BerserkSystem::isBerserked(const UnitOnBoard& unit) { return unit.isBerserked(); }

BerserkActionResult BerserkSystem::decideAction(const UnitOnBoard& unit, const GameState& state) {
    if (!isBerserked(unit)) return BerserkActionResult::wait();
    const std::string& name = unit.card->name;
    log([&] { return std::string(name + " is berserked, deciding action..."); });

    std::vector<std::shared_ptr<UnitOnBoard>> enemies;
    for (const auto& enemy : state.getPlayerUnits(opponentOf(unit.owner))) {
        // An enemy that fails either test here plays no part in the attack or in the chase.
        if (enemy->currentHp >= 1 && state.isVisibleTo(enemy->position, unit.owner)) enemies.push_back(enemy);
    }
    log([&] { return std::string("  Visible enemies: " + joinNames(enemies)); });

    // Used again in the chase below: a unit that has already attacked may still move, but it then
    // gets a plain move instead of moveAndAttack.
    const bool mayAttack = !unit.hasAttacked && unit.canDeclareAttacks();
    if (mayAttack) {
        std::vector<std::shared_ptr<UnitOnBoard>> inRange;
        for (const auto& enemy : enemies) {
            if (isInAttackRange(unit, *enemy)) inRange.push_back(enemy);
        }
        if (!inRange.empty()) {
            // Lowest HP comes first, and the stable sort keeps the listed order on ties: with 5, 3
            // and 3 HP, the first of the two at 3 is struck.
            std::stable_sort(inRange.begin(), inRange.end(),
                             [](const auto& a, const auto& b) { return a->currentHp < b->currentHp; });
            const auto& target = inRange.front();
            log([&] { return std::string("  Attacking " + target->card->name + " (" + std::to_string(target->currentHp) + " HP)"); });
            return BerserkActionResult::attack(target);
        }
    }

    // The choices below all involve a move, so a unit that has moved and has nobody to strike
    // stops here.
    if (unit.hasMoved) {
        log([&] { return std::string("  No valid action available"); });
        return BerserkActionResult::wait();
    }

    if (!enemies.empty()) {
        std::shared_ptr<UnitOnBoard> nearest;
        for (const auto& enemy : enemies) {
            if (!nearest || manhattanDistance(unit.position, enemy->position) <
                                manhattanDistance(unit.position, nearest->position)) {
                nearest = enemy;
            }
        }
        if (auto cell = findBestMoveToward(unit, nearest->position, state)) {
            // Only the nearest enemy is tested from the new cell. Another enemy that comes into
            // range there does not turn the move into an attack.
            if (mayAttack && wouldBeInAttackRange(*cell, *nearest, unit.attackRange)) {
                log([&] { return std::string("  Moving to " + cell->toString() + " to attack " + nearest->card->name); });
                return BerserkActionResult::moveAndAttack(*cell, nearest);
            }
            log([&] { return std::string("  Moving toward " + nearest->card->name + " to " + cell->toString()); });
            return BerserkActionResult::move(*cell);
        }
    }

    // The free cells do not depend on the goal, so when the chase above found none, the charge
    // finds none either.
    const Position base = unit.owner == Player::player1 ? kPlayer2Base : kPlayer1Base;
    if (auto cell = findBestMoveToward(unit, base, state)) {
        log([&] { return std::string("  No enemies visible, charging toward enemy base at " + base.toString()); });
        return BerserkActionResult::move(*cell);
    }
    if (auto cell = findRandomMove(unit, state)) {
        log([&] { return std::string("  Cannot path to base, moving randomly to " + cell->toString()); });
        return BerserkActionResult::move(*cell);
    }
    log([&] { return std::string("  No valid action available"); });
    return BerserkActionResult::wait();
}

bool BerserkSystem::isInAttackRange(const UnitOnBoard& unit, const UnitOnBoard& target) {
    return attackDistance(unit.position, target.position) <= unit.attackRange;
}

bool BerserkSystem::wouldBeInAttackRange(const Position& from, const UnitOnBoard& target, std::int64_t range) {
    return attackDistance(from, target.position) <= range;
}

// The two terms add up to the row gap plus the column gap, so a diagonal step counts as 2. Gaps of
// 1 row and 3 columns give 2 + 2 * 1 = 4. A unit with range 1 reaches its straight neighbours but
// not the diagonal ones.
std::int64_t BerserkSystem::attackDistance(const Position& a, const Position& b) {
    const std::int64_t dRow = std::llabs(a.row - b.row);
    const std::int64_t dCol = std::llabs(a.col - b.col);
    return std::llabs(dCol - dRow) + 2 * std::min(dCol, dRow);
}

std::int64_t BerserkSystem::manhattanDistance(const Position& a, const Position& b) { return a.distanceTo(b); }

bool BerserkSystem::canMoveTo(const UnitOnBoard& /*unit*/, const Position& cell, const GameState& state) {
    // Offsets near an edge point off the board, so this test comes before the tile lookup. A cell
    // without a tile is refused like a blocked one.
    if (!isOnBoard(cell)) return false;
    const Tile* tile = state.getTile(cell);
    if (!tile || tile->type == TileType::blocked) return false;
    // Flying makes no difference: nobody may end a move on an occupied cell.
    return !state.units.contains(cell);
}

// A reach of 2 scans a 5 by 5 square, corners included: 24 cells without the unit's own. A reach
// of 0 gives an empty list.
std::vector<Position> BerserkSystem::candidateCells(const UnitOnBoard& unit, const GameState& state) {
    std::vector<Position> out;
    const std::int64_t reach = unit.effectiveMoveWithItems();
    for (std::int64_t dRow = -reach; dRow <= reach; ++dRow) {
        for (std::int64_t dCol = -reach; dCol <= reach; ++dCol) {
            if (dRow == 0 && dCol == 0) continue;
            const Position cell{unit.position.row + dRow, unit.position.col + dCol};
            if (canMoveTo(unit, cell, state)) out.push_back(cell);
        }
    }
    return out;
}

// The unit's own cell is not a candidate, so the result may be no nearer to the target than where
// the unit stands.
std::optional<Position> BerserkSystem::findBestMoveToward(const UnitOnBoard& unit, const Position& target,
                                                          const GameState& state) {
    return nearestTo(candidateCells(unit, state), target);
}

std::optional<Position> BerserkSystem::findRandomMove(const UnitOnBoard& unit, const GameState& state) {
    const std::vector<Position> cells = candidateCells(unit, state);
    if (cells.empty()) return std::nullopt;
    // A first draw below 0.7 takes the cell nearest the centre; otherwise a second draw gives an
    // index into the list, which must be below its size.
    if (random_->nextDouble() < kCentreBias) return nearestTo(cells, kBoardCentre);
    const auto pick = random_->nextInt(static_cast<std::int64_t>(cells.size()));
    return cells[static_cast<std::size_t>(pick)];
}

}  // namespace veyra
