#include "model/board/path_finder.h"

#include <algorithm>
#include <deque>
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

struct BfsNode {
    Position position;
    std::int64_t cost;
    std::vector<Position> path;
    bool isWaterlogged;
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

OrderedMap<Position, PathResult> Pathfinder::getReachablePositions(const UnitOnBoard& unit) const {
    OrderedMap<Position, PathResult> reachable;
    const std::int64_t limit = unit.effectiveMoveWithItems();
    const bool flies = PassiveAbilitySystem::hasFlying(unit);

    std::deque<BfsNode> queue;
    std::unordered_map<StateKey, std::int64_t, StateKeyHash> bestCost;
    const bool startWater = cellWaterlogs(unit.position);
    queue.push_back({unit.position, 0, {unit.position}, startWater});
    bestCost[{unit.position, startWater}] = 0;

    while (!queue.empty()) {
        BfsNode state = std::move(queue.front());
        queue.pop_front();
        for (int i = 0; i < 4; ++i) {
            Position next(state.position.row + kStepRows[i], state.position.col + kStepCols[i]);
            if (!canPassThrough(unit, next)) continue;
            const bool nextWater = cellWaterlogs(next);
            if (!flies && state.isWaterlogged && (nextWater || state.cost >= 1)) continue;
            const std::int64_t cost = state.cost + 1;
            if (cost > limit) continue;
            StateKey key{next, nextWater};
            auto best = bestCost.find(key);
            if (best != bestCost.end() && best->second <= cost) continue;
            bestCost[key] = cost;
            std::vector<Position> path = state.path;
            path.push_back(next);
            if (!gameState_.units.contains(next)) reachable.insert_or_assign(next, PathResult{path, cost, true});
            if (flies || !nextWater) queue.push_back({next, cost, std::move(path), nextWater});
        }
    }
    return reachable;
}

}  // namespace veyra
