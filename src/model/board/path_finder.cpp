#include "model/board/path_finder.h"

#include <algorithm>
#include <array>
#include <limits>

#include "model/board/board_layout.h"
#include "model/match/game_state.h"
#include "model/unit/passive_ability_system.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

// Up, down, left, right.
constexpr std::int64_t kStepRows[] = {-1, 1, 0, 0};
constexpr std::int64_t kStepCols[] = {0, 0, -1, 1};

bool structure(const UnitOnBoard& unit) { return unit.card->stats && unit.card->stats->isStructure; }

constexpr std::int64_t kCells = kBoardSize * kBoardSize;

std::size_t cellIndex(const Position& cell) { return static_cast<std::size_t>(cell.row * kBoardSize + cell.col); }

// The index of a search state, a board cell and whether its tile waterlogs.
std::size_t stateIndex(const Position& cell, bool water) { return cellIndex(cell) * 2 + (water ? 1 : 0); }

// What a search needs to know of each board cell, read from the match on
// first need and kept for the rest of the search (the match does not change
// during one). Passing answers as Pathfinder::canPassThrough does.
class CellFacts {
public:
    enum : std::uint8_t { kKnown = 1, kPassable = 2, kWater = 4, kOccupied = 8 };

    CellFacts(const GameState& state, const UnitOnBoard& unit, const std::optional<Position>& vacated)
        : state_(state), unit_(unit), vacated_(vacated), flies_(PassiveAbilitySystem::hasFlying(unit)) {}

    bool flies() const { return flies_; }

    // `cell` must be on the board.
    std::uint8_t of(const Position& cell) {
        std::uint8_t& f = facts_[cellIndex(cell)];
        if (f & kKnown) return f;
        f = kKnown;
        const Tile* tile = state_.getTile(cell);
        if (tile && tile->causesWaterlogged()) f |= kWater;
        if (!tile || tile->type == TileType::blocked) return f;
        auto it = state_.units.find(cell);
        if (it == state_.units.end() || cell == vacated_) return f |= kPassable;
        f |= kOccupied;
        // Fliers pass over non-fliers; a walker passes only its own side's
        // ordinary pieces.
        const UnitOnBoard& occupant = *it->second;
        const bool passes = flies_ ? !PassiveAbilitySystem::hasFlying(occupant)
                                   : !occupant.blocksMovement && !structure(occupant) && occupant.owner == unit_.owner;
        if (passes) f |= kPassable;
        return f;
    }

private:
    const GameState& state_;
    const UnitOnBoard& unit_;
    const std::optional<Position>& vacated_;
    const bool flies_;
    std::array<std::uint8_t, kCells> facts_{};
};

constexpr std::int64_t kUnseen = std::numeric_limits<std::int64_t>::max();

}  // namespace

std::string PathNode::stateKey() const {
    return std::to_string(position.row) + "," + std::to_string(position.col) + "," +
           (isWaterlogged ? "true" : "false");
}

bool Pathfinder::isOnBoard(const Position& cell) { return veyra::isOnBoard(cell); }

bool Pathfinder::cellWaterlogs(const Position& cell) const {
    const Tile* tile = gameState_.getTile(cell);
    return tile && tile->causesWaterlogged();
}

bool Pathfinder::canPassThrough(const UnitOnBoard& unit, const Position& cell) const {
    if (!isOnBoard(cell)) return false;
    const Tile* tile = gameState_.getTile(cell);
    if (!tile || tile->type == TileType::blocked) return false;
    auto it = gameState_.units.find(cell);
    if (it == gameState_.units.end()) return true;
    const UnitOnBoard& occupant = *it->second;
    if (PassiveAbilitySystem::hasFlying(unit)) return !PassiveAbilitySystem::hasFlying(occupant);
    // A walker passes only its own side's ordinary pieces.
    return !occupant.blocksMovement && !structure(occupant) && occupant.owner == unit.owner;
}

PathResult Pathfinder::findPath(const UnitOnBoard& unit, const Position& goal) const {
    if (goal == unit.position) return {{}, 0, true};
    const Tile* goalTile = gameState_.getTile(goal);
    if (!isOnBoard(goal) || !goalTile || !goalTile->canBeEntered() || gameState_.units.contains(goal))
        return PathResult::notFound();

    // A* over (cell, waterlogged) states. The nodes live in one list and
    // name their parent by index; the closed states and best costs are
    // arrays over the fixed board.
    struct Node {
        Position position;
        std::int32_t parent;  // -1 for the start
        std::int64_t gCost;   // steps from the start
        std::int64_t hCost;   // Manhattan distance to the goal
        bool isWaterlogged;
    };
    std::vector<Node> nodes;
    nodes.reserve(64);
    auto byFCost = [&nodes](std::int32_t a, std::int32_t b) {
        const Node& x = nodes[static_cast<std::size_t>(a)];
        const Node& y = nodes[static_cast<std::size_t>(b)];
        return x.gCost + x.hCost < y.gCost + y.hCost;
    };
    PriorityQueue<std::int32_t, decltype(byFCost)> open(byFCost);
    std::array<bool, kCells * 2> closed{};
    std::array<std::int64_t, kCells * 2> bestCost;
    bestCost.fill(kUnseen);
    CellFacts facts(gameState_, unit, vacated_);
    const bool flies = facts.flies();

    const bool startWater = cellWaterlogs(unit.position);
    const bool startOnBoard = isOnBoard(unit.position);
    nodes.push_back({unit.position, -1, 0, unit.position.distanceTo(goal), startWater});
    if (startOnBoard) bestCost[stateIndex(unit.position, startWater)] = 0;
    open.add(0);

    while (!open.isEmpty()) {
        const std::int32_t at = open.removeFirst();
        const Node node = nodes[static_cast<std::size_t>(at)];
        if (node.position == goal) {
            PathResult result;
            for (std::int32_t i = at; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent)
                result.path.push_back(nodes[static_cast<std::size_t>(i)].position);
            std::reverse(result.path.begin(), result.path.end());
            result.cost = node.gCost;
            result.found = true;
            return result;
        }
        // Only the start can be off the board; it is never reached again.
        if (isOnBoard(node.position)) {
            bool& done = closed[stateIndex(node.position, node.isWaterlogged)];
            if (done) continue;
            done = true;
        }

        for (int i = 0; i < 4; ++i) {
            const Position next(node.position.row + kStepRows[i], node.position.col + kStepCols[i]);
            if (!isOnBoard(next)) continue;
            const std::uint8_t f = facts.of(next);
            if (!(f & CellFacts::kPassable)) continue;
            const bool nextWater = (f & CellFacts::kWater) != 0;
            if (!flies && node.isWaterlogged) {
                // Water reached on the way ends the walk, except that the very
                // next step may still land on the goal; a walk starting in
                // water may leave it onto dry land.
                if (nextWater) continue;
                if (node.gCost >= 1 && next != goal) continue;
            }
            const std::size_t key = stateIndex(next, nextWater);
            if (closed[key]) continue;
            const std::int64_t g = node.gCost + 1;
            if (g >= bestCost[key]) continue;
            bestCost[key] = g;
            nodes.push_back({next, at, g, next.distanceTo(goal), nextWater});
            open.add(static_cast<std::int32_t>(nodes.size() - 1));
        }
    }
    return PathResult::notFound();
}

std::vector<Pathfinder::ReachStep> Pathfinder::reachSteps(const UnitOnBoard& unit) const {
    // A breadth-first search over (cell, waterlogged) states, the best cost
    // of each kept in an array over the fixed board.
    std::array<std::int64_t, kCells * 2> bestCost;
    bestCost.fill(kUnseen);
    CellFacts facts(gameState_, unit, vacated_);
    const std::int64_t limit = unit.effectiveMoveWithItems();
    const bool flies = facts.flies();

    // Every state reached; `expand` lists, in order, those the search goes on from.
    std::vector<ReachStep> steps;
    std::vector<std::int32_t> expand;
    steps.reserve(32);
    expand.reserve(32);
    const bool startWater = cellWaterlogs(unit.position);
    steps.push_back({unit.position, 0, -1, false, startWater});
    expand.push_back(0);
    if (isOnBoard(unit.position)) bestCost[stateIndex(unit.position, startWater)] = 0;

    for (std::size_t head = 0; head < expand.size(); ++head) {
        const std::int32_t from = expand[head];
        const Position here = steps[static_cast<std::size_t>(from)].position;
        const std::int64_t hereCost = steps[static_cast<std::size_t>(from)].cost;
        const bool hereWater = steps[static_cast<std::size_t>(from)].waterlogged;
        for (int i = 0; i < 4; ++i) {
            const Position next(here.row + kStepRows[i], here.col + kStepCols[i]);
            if (!isOnBoard(next)) continue;
            const std::uint8_t f = facts.of(next);
            if (!(f & CellFacts::kPassable)) continue;
            const bool nextWater = (f & CellFacts::kWater) != 0;
            if (!flies && hereWater && (nextWater || hereCost >= 1)) continue;
            const std::int64_t cost = hereCost + 1;
            if (cost > limit) continue;
            std::int64_t& best = bestCost[stateIndex(next, nextWater)];
            if (best <= cost) continue;
            best = cost;
            const auto at = static_cast<std::int32_t>(steps.size());
            steps.push_back({next, cost, from, (f & CellFacts::kOccupied) != 0, nextWater});
            if (flies || !nextWater) expand.push_back(at);
        }
    }
    steps.erase(steps.begin());  // the start is not a reach of its own
    for (ReachStep& step : steps) --step.parent;
    return steps;
}

OrderedMap<Position, PathResult> Pathfinder::getReachablePositions(const UnitOnBoard& unit) const {
    const std::vector<ReachStep> steps = reachSteps(unit);
    OrderedMap<Position, PathResult> reachable;
    for (const ReachStep& step : steps) {
        if (step.occupied) continue;
        // A later, cheaper arrival at a cell (in water or out of it)
        // replaces the path and keeps the cell's place.
        std::vector<Position> path;
        for (const ReachStep* s = &step;; s = &steps[static_cast<std::size_t>(s->parent)]) {
            path.push_back(s->position);
            if (s->parent < 0) break;
        }
        path.push_back(unit.position);
        std::reverse(path.begin(), path.end());
        reachable.insert_or_assign(step.position, PathResult{std::move(path), step.cost, true});
    }
    return reachable;
}

std::vector<Position> Pathfinder::getReachableCells(const UnitOnBoard& unit) const {
    std::vector<Position> cells;
    std::array<bool, kCells> listed{};
    for (const ReachStep& step : reachSteps(unit)) {
        if (step.occupied) continue;
        bool& seen = listed[cellIndex(step.position)];
        if (seen) continue;
        seen = true;
        cells.push_back(step.position);
    }
    return cells;
}

}  // namespace veyra
