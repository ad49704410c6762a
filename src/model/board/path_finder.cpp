#include "model/board/path_finder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "model/board/board_layout.h"
#include "model/match/game_state.h"
#include "model/unit/passive_ability_system.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

// Up, down, left, right.
constexpr std::int64_t kStepRows[] = {-1, 1, 0, 0};
constexpr std::int64_t kStepCols[] = {0, 0, -1, 1};

// A search state: a cell and whether its tile waterlogs.
struct StateKey {
    Position position;
    bool waterlogged;
    friend bool operator==(const StateKey&, const StateKey&) = default;
};

struct StateKeyHash {
    std::size_t operator()(const StateKey& key) const noexcept {
        return std::hash<Position>{}(key.position) * 2 + (key.waterlogged ? 1 : 0);
    }
};

using NodePtr = std::shared_ptr<const PathNode>;

struct ByFCost {
    bool operator()(const NodePtr& a, const NodePtr& b) const { return a->fCost() < b->fCost(); }
};

bool structure(const UnitOnBoard& unit) { return unit.card->stats && unit.card->stats->isStructure; }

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

PathResult Pathfinder::buildPathResult(const PathNode& node) {
    PathResult result;
    for (const PathNode* n = &node; n; n = n->parent.get()) result.path.push_back(n->position);
    std::reverse(result.path.begin(), result.path.end());
    result.cost = node.gCost;
    result.found = true;
    return result;
}

PathResult Pathfinder::findPath(const UnitOnBoard& unit, const Position& goal) const {
    if (goal == unit.position) return {{}, 0, true};
    const Tile* goalTile = gameState_.getTile(goal);
    if (!isOnBoard(goal) || !goalTile || !goalTile->canBeEntered() || gameState_.units.contains(goal))
        return PathResult::notFound();

    const bool flies = PassiveAbilitySystem::hasFlying(unit);
    PriorityQueue<NodePtr, ByFCost> open;
    std::unordered_set<StateKey, StateKeyHash> closed;
    std::unordered_map<StateKey, std::int64_t, StateKeyHash> bestCost;

    auto start = std::make_shared<const PathNode>(
        PathNode{unit.position, nullptr, 0, unit.position.distanceTo(goal), cellWaterlogs(unit.position)});
    bestCost[{start->position, start->isWaterlogged}] = 0;
    open.add(start);

    while (!open.isEmpty()) {
        NodePtr node = open.removeFirst();
        if (node->position == goal) return buildPathResult(*node);
        if (!closed.insert({node->position, node->isWaterlogged}).second) continue;

        for (int i = 0; i < 4; ++i) {
            Position next(node->position.row + kStepRows[i], node->position.col + kStepCols[i]);
            if (!canPassThrough(unit, next)) continue;
            const bool nextWater = cellWaterlogs(next);
            if (!flies && node->isWaterlogged) {
                // Water reached on the way ends the walk, except that the very
                // next step may still land on the goal; a walk starting in
                // water may leave it onto dry land.
                if (nextWater) continue;
                if (node->gCost >= 1 && next != goal) continue;
            }
            StateKey key{next, nextWater};
            if (closed.contains(key)) continue;
            const std::int64_t g = node->gCost + 1;
            auto best = bestCost.find(key);
            if (best != bestCost.end() && g >= best->second) continue;
            bestCost[key] = g;
            open.add(std::make_shared<const PathNode>(PathNode{next, node, g, next.distanceTo(goal), nextWater}));
        }
    }
    return PathResult::notFound();
}

std::vector<Pathfinder::ReachStep> Pathfinder::reachSteps(const UnitOnBoard& unit) const {
    // A breadth-first search over (cell, waterlogged) states. The board is a
    // fixed 15x15 grid, so the best cost of each state and what each cell
    // holds (entered at all, waterlogs, occupied) are kept in arrays indexed
    // by cell; a cell's facts are read from the match once, on first need.
    // The match does not change during the search.
    constexpr std::int64_t kCells = kBoardSize * kBoardSize;
    constexpr std::int64_t kUnseen = std::numeric_limits<std::int64_t>::max();
    enum : std::uint8_t { kKnown = 1, kPassable = 2, kWater = 4, kOccupied = 8 };
    std::array<std::uint8_t, kCells> facts{};
    std::array<std::int64_t, kCells * 2> bestCost;
    bestCost.fill(kUnseen);
    auto index = [](const Position& cell) { return cell.row * kBoardSize + cell.col; };

    const std::int64_t limit = unit.effectiveMoveWithItems();
    const bool flies = PassiveAbilitySystem::hasFlying(unit);
    auto factsOf = [&](const Position& cell) {
        std::uint8_t& f = facts[static_cast<std::size_t>(index(cell))];
        if (f & kKnown) return f;
        f = kKnown;
        const Tile* tile = gameState_.getTile(cell);
        if (tile && tile->causesWaterlogged()) f |= kWater;
        if (tile && tile->type != TileType::blocked) {
            auto it = gameState_.units.find(cell);
            if (it == gameState_.units.end()) {
                f |= kPassable;
            } else {
                f |= kOccupied;
                // As canPassThrough: fliers pass over non-fliers; a walker
                // passes only its own side's ordinary pieces.
                const UnitOnBoard& occupant = *it->second;
                const bool passes = flies ? !PassiveAbilitySystem::hasFlying(occupant)
                                          : !occupant.blocksMovement && !structure(occupant) &&
                                                occupant.owner == unit.owner;
                if (passes) f |= kPassable;
            }
        }
        return f;
    };

    // Every state reached; `expand` lists, in order, those the search goes on from.
    std::vector<ReachStep> steps;
    std::vector<bool> waters;
    std::vector<std::int32_t> expand;
    const bool startWater = cellWaterlogs(unit.position);
    steps.push_back({unit.position, 0, -1, false});
    waters.push_back(startWater);
    expand.push_back(0);
    if (isOnBoard(unit.position)) bestCost[static_cast<std::size_t>(index(unit.position) * 2 + (startWater ? 1 : 0))] = 0;

    for (std::size_t head = 0; head < expand.size(); ++head) {
        const std::int32_t from = expand[head];
        const Position here = steps[static_cast<std::size_t>(from)].position;
        const std::int64_t hereCost = steps[static_cast<std::size_t>(from)].cost;
        const bool hereWater = waters[static_cast<std::size_t>(from)];
        for (int i = 0; i < 4; ++i) {
            const Position next(here.row + kStepRows[i], here.col + kStepCols[i]);
            if (!isOnBoard(next)) continue;
            const std::uint8_t f = factsOf(next);
            if (!(f & kPassable)) continue;
            const bool nextWater = (f & kWater) != 0;
            if (!flies && hereWater && (nextWater || hereCost >= 1)) continue;
            const std::int64_t cost = hereCost + 1;
            if (cost > limit) continue;
            std::int64_t& best = bestCost[static_cast<std::size_t>(index(next) * 2 + (nextWater ? 1 : 0))];
            if (best <= cost) continue;
            best = cost;
            const auto at = static_cast<std::int32_t>(steps.size());
            steps.push_back({next, cost, from, (f & kOccupied) != 0});
            waters.push_back(nextWater);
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
    std::array<bool, kBoardSize * kBoardSize> listed{};
    for (const ReachStep& step : reachSteps(unit)) {
        if (step.occupied) continue;
        bool& seen = listed[static_cast<std::size_t>(step.position.row * kBoardSize + step.position.col)];
        if (seen) continue;
        seen = true;
        cells.push_back(step.position);
    }
    return cells;
}

}  // namespace veyra
