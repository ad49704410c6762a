#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "base/ordered.h"
#include "model/board/position.h"

namespace veyra {

class GameState;
class UnitOnBoard;

// A path from the start to the goal, both included. Found with an empty path
// means the piece already stands on the goal.
struct PathResult {
    std::vector<Position> path;
    std::int64_t cost = 0;
    bool found = false;

    static PathResult notFound() { return {}; }
};

// One state of the shortest-path search: a cell and whether its tile waterlogs.
struct PathNode {
    Position position;
    std::shared_ptr<const PathNode> parent;  // null for the start
    std::int64_t gCost = 0;                  // steps from the start
    std::int64_t hCost = 0;                  // Manhattan distance to the goal
    bool isWaterlogged = false;

    std::int64_t fCost() const { return gCost + hCost; }
    // "row,col,true|false", e.g. "7,2,false".
    std::string stateKey() const;
    friend bool operator==(const PathNode& a, const PathNode& b) {
        return a.position == b.position && a.isWaterlogged == b.isWaterlogged;
    }
};

// A queue whose first element is the least by `Less`; equal elements come out
// in the order they were added (as a list re-sorted stably after each add).
template <class T, class Less>
class PriorityQueue {
public:
    explicit PriorityQueue(Less less = Less()) : heap_(Order{std::move(less)}) {}

    void add(T element) { heap_.push(Entry{std::move(element), next_++}); }
    // Removes and returns the first element; the queue must not be empty.
    T removeFirst() {
        T element = heap_.top().element;
        heap_.pop();
        return element;
    }
    bool isEmpty() const { return heap_.empty(); }
    std::size_t size() const { return heap_.size(); }

private:
    struct Entry {
        T element;
        std::uint64_t sequence;
    };
    struct Order {
        Less less;
        // std::priority_queue keeps the greatest on top, so this answers
        // "a comes out after b".
        bool operator()(const Entry& a, const Entry& b) const {
            if (less(a.element, b.element)) return false;
            if (less(b.element, a.element)) return true;
            return a.sequence > b.sequence;
        }
    };
    std::priority_queue<Entry, std::vector<Entry>, Order> heap_;
    std::uint64_t next_ = 0;
};

// Which cells a piece can reach (breadth-first, up to its movement) and by
// which path it reaches a given cell (A*). Steps are orthogonal: up, down,
// left, right. Water ends a walker's move; fliers pass over non-flying pieces.
class Pathfinder {
public:
    explicit Pathfinder(const GameState& gameState) : gameState_(gameState) {}
    // Searches as though the piece on `cell` had left it (a side weighing
    // where its piece may go asks where the enemy walks once it has gone).
    Pathfinder& treatingAsEmpty(const Position& cell) {
        vacated_ = cell;
        return *this;
    }

    PathResult findPath(const UnitOnBoard& unit, const Position& goal) const;
    // Every empty cell the piece can reach within its movement, in order of
    // discovery, each with the first shortest path found. A walker's branch
    // ends on the first waterlogging tile it enters; unlike findPath, no
    // further step is offered from there.
    OrderedMap<Position, PathResult> getReachablePositions(const UnitOnBoard& unit) const;
    // The cells of getReachablePositions, in the same order, without paths.
    std::vector<Position> getReachableCells(const UnitOnBoard& unit) const;

    bool canPassThrough(const UnitOnBoard& unit, const Position& cell) const;
    static bool isOnBoard(const Position& cell);

private:
    // One state the reach search arrived at, in arrival order; `parent` is
    // the index of the state it came from, -1 for the start.
    struct ReachStep {
        Position position;
        std::int64_t cost = 0;
        std::int32_t parent = -1;
        bool occupied = false;
        bool waterlogged = false;
    };
    std::vector<ReachStep> reachSteps(const UnitOnBoard& unit) const;

    bool cellWaterlogs(const Position& cell) const;

    const GameState& gameState_;
    std::optional<Position> vacated_;
};

}  // namespace veyra
