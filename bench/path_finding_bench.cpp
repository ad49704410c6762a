// Path finding and vision on the full board, each beside a baseline measured
// in the same run that does the same work by the plainest means: the same
// rules over plain arrays, checked to give the same answer before timing.
// - reachable cells: breadth-first over (cell, waterlogged) states with the
//   game's passing and water rules, remembering each state's parent, on the
//   board held as plain arrays (made once, before timing);
// - one path: the same search stopped at the goal;
// - vision: the same line walks over a plain blocking array (the game's
//   update also records what it saw in the fog memory), on a board with 10
//   and a crowded one with 40 units a side.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "base/json.h"
#include "model/board/board_layout.h"
#include "model/board/path_finder.h"
#include "model/board/vision_system.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {
namespace {

constexpr std::int64_t kCells = kBoardSize * kBoardSize;

std::shared_ptr<const CardModel> benchCard(std::int64_t move, std::int64_t vision) {
    Json card = {{"id", "bench_unit"}, {"name", "Bench Unit"}, {"type", "unit"}, {"karma", "neutral"},
                 {"cost", 1}, {"rarity", "common"}, {"effects", Json::array()}, {"description", ""},
                 {"card_number", "B-001"},
                 {"stats", {{"hp", 5}, {"atk", 2}, {"move", move}, {"visionRange", vision}}}};
    return std::make_shared<const CardModel>(CardModel::fromJson(card));
}

// Both compounds' walls and `perSide` units on each side (every second
// column of each half), stored directly so the placement log stays quiet.
std::unique_ptr<GameState> benchBoard(int perSide) {
    auto side = [](Player p) {
        return std::make_shared<PlayerState>(p, "Bench", benchCard(2, 3), nullptr,
                                             std::vector<std::shared_ptr<const CardModel>>{});
    };
    auto game = std::make_unique<GameState>(side(Player::player1), side(Player::player2));
    game->placeStartingWalls();
    game->phase = GamePhase::mainPhase;
    auto card = benchCard(4, 4);
    int placed[2] = {0, 0};
    for (std::int64_t row = 0; row < kBoardSize; ++row) {
        if (row == 7) continue;
        Player owner = row < 7 ? Player::player2 : Player::player1;
        int& count = placed[owner == Player::player1 ? 0 : 1];
        for (std::int64_t col = 0; col < kBoardSize && count < perSide; col += 2) {
            Position cell(row, col);
            if (game->units.contains(cell)) continue;
            auto id = std::string(valueName(owner)) + "_u" + std::to_string(count++);
            game->units.insert_or_assign(cell, std::make_shared<UnitOnBoard>(card, id, owner, cell));
        }
    }
    return game;
}

std::shared_ptr<UnitOnBoard> mover(GameState& game, Position cell, std::int64_t move) {
    auto unit = std::make_shared<UnitOnBoard>(benchCard(move, 3), "mover", Player::player1, cell);
    game.units.insert_or_assign(cell, unit);
    return unit;
}

std::int64_t index(const Position& p) { return p.row * kBoardSize + p.col; }

// The board as plain arrays, for one walking (non-flying) mover.
struct PlainBoard {
    std::array<bool, kCells> passable{};  // the mover may step here
    std::array<bool, kCells> occupied{};
    std::array<bool, kCells> water{};

    PlainBoard(const GameState& game, const UnitOnBoard& unit) {
        const Pathfinder finder(game);
        for (std::int64_t row = 0; row < kBoardSize; ++row) {
            for (std::int64_t col = 0; col < kBoardSize; ++col) {
                const Position cell(row, col);
                passable[index(cell)] = finder.canPassThrough(unit, cell);
                occupied[index(cell)] = game.units.contains(cell);
                water[index(cell)] = game.getTile(cell)->causesWaterlogged();
            }
        }
    }
};

constexpr std::int64_t kStepRows[] = {-1, 1, 0, 0};
constexpr std::int64_t kStepCols[] = {0, 0, -1, 1};

struct SearchState {
    Position cell;
    std::int64_t cost;
    bool water;
};

// Cells reachable within `limit` steps (the walker's water rule: a branch
// ends on the first waterlogging cell), with each state's parent kept.
std::int64_t reachableBaseline(const PlainBoard& b, Position start, std::int64_t limit) {
    std::array<std::int64_t, kCells * 2> best;
    best.fill(INT64_MAX);
    std::array<std::int64_t, kCells * 2> parent{};
    std::array<bool, kCells> reached{};
    std::int64_t count = 0;
    std::deque<SearchState> queue{{start, 0, b.water[index(start)]}};
    best[index(start) * 2 + b.water[index(start)]] = 0;
    while (!queue.empty()) {
        const SearchState s = queue.front();
        queue.pop_front();
        for (int i = 0; i < 4; ++i) {
            const Position next(s.cell.row + kStepRows[i], s.cell.col + kStepCols[i]);
            if (!isOnBoard(next) || !b.passable[index(next)]) continue;
            const bool nextWater = b.water[index(next)];
            if (s.water && (nextWater || s.cost >= 1)) continue;
            const std::int64_t cost = s.cost + 1;
            if (cost > limit) continue;
            const std::int64_t key = index(next) * 2 + nextWater;
            if (best[key] <= cost) continue;
            best[key] = cost;
            parent[key] = index(s.cell) * 2 + s.water;
            if (!b.occupied[index(next)] && !reached[index(next)]) {
                reached[index(next)] = true;
                ++count;
            }
            if (!nextWater) queue.push_back({next, cost, nextWater});
        }
    }
    benchmark::DoNotOptimize(parent);
    return count;
}

// The length of a shortest path to `goal` (-1 when there is none), by the
// path search's water rule: water ends the walk except for a last step onto the goal.
std::int64_t pathBaseline(const PlainBoard& b, Position start, Position goal) {
    if (!isOnBoard(goal) || !b.passable[index(goal)] || b.occupied[index(goal)]) return -1;
    std::array<bool, kCells * 2> seen{};
    std::array<std::int64_t, kCells * 2> parent{};
    std::deque<SearchState> queue{{start, 0, b.water[index(start)]}};
    seen[index(start) * 2 + b.water[index(start)]] = true;
    while (!queue.empty()) {
        const SearchState s = queue.front();
        queue.pop_front();
        if (s.cell == goal) {
            benchmark::DoNotOptimize(parent);
            return s.cost;
        }
        for (int i = 0; i < 4; ++i) {
            const Position next(s.cell.row + kStepRows[i], s.cell.col + kStepCols[i]);
            if (!isOnBoard(next) || !b.passable[index(next)]) continue;
            const bool nextWater = b.water[index(next)];
            if (s.water && (nextWater || (s.cost >= 1 && next != goal))) continue;
            const std::int64_t key = index(next) * 2 + nextWater;
            if (seen[key]) continue;
            seen[key] = true;
            parent[key] = index(s.cell) * 2 + s.water;
            queue.push_back({next, s.cost + 1, nextWater});
        }
    }
    return -1;
}

void BM_ReachablePositions(benchmark::State& state) {
    auto game = benchBoard(10);
    auto unit = mover(*game, Position(9, 5), state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Pathfinder(*game).getReachablePositions(*unit));
    state.counters["cells"] = static_cast<double>(Pathfinder(*game).getReachablePositions(*unit).size());
}
BENCHMARK(BM_ReachablePositions)->Arg(3)->Arg(6)->Arg(30);

void BM_ReachableBaseline(benchmark::State& state) {
    auto game = benchBoard(10);
    auto unit = mover(*game, Position(9, 5), state.range(0));
    const auto expected = static_cast<std::int64_t>(Pathfinder(*game).getReachablePositions(*unit).size());
    const std::int64_t limit = unit->effectiveMoveWithItems();
    if (reachableBaseline(PlainBoard(*game, *unit), unit->position, limit) != expected) {
        state.SkipWithError("the baseline finds other cells");
        return;
    }
    const PlainBoard board(*game, *unit);
    for (auto _ : state) benchmark::DoNotOptimize(reachableBaseline(board, unit->position, limit));
    state.counters["cells"] = static_cast<double>(expected);
}
BENCHMARK(BM_ReachableBaseline)->Arg(3)->Arg(6)->Arg(30);

void BM_FindPathAcrossTheBoard(benchmark::State& state) {
    auto game = benchBoard(10);
    auto unit = mover(*game, Position(13, 5), 30);
    for (auto _ : state) benchmark::DoNotOptimize(Pathfinder(*game).findPath(*unit, Position(2, 1)));
}
BENCHMARK(BM_FindPathAcrossTheBoard);

void BM_FindPathBaseline(benchmark::State& state) {
    auto game = benchBoard(10);
    auto unit = mover(*game, Position(13, 5), 30);
    const PathResult expected = Pathfinder(*game).findPath(*unit, Position(2, 1));
    const std::int64_t answer = pathBaseline(PlainBoard(*game, *unit), unit->position, Position(2, 1));
    if (!expected.found || answer != expected.cost) {
        state.SkipWithError("the baseline finds another path length");
        return;
    }
    const PlainBoard board(*game, *unit);
    for (auto _ : state) benchmark::DoNotOptimize(pathBaseline(board, unit->position, Position(2, 1)));
    state.counters["steps"] = static_cast<double>(answer);
}
BENCHMARK(BM_FindPathBaseline);

// The blocking of every cell, as the vision update judges it.
std::array<bool, kCells> blockingOf(const GameState& game) {
    std::array<bool, kCells> blocking{};
    for (std::int64_t row = 0; row < kBoardSize; ++row) {
        for (std::int64_t col = 0; col < kBoardSize; ++col) {
            const Position cell(row, col);
            auto it = game.units.find(cell);
            blocking[index(cell)] =
                game.getTile(cell)->type == TileType::bush || (it != game.units.end() && it->second->blocksVision);
        }
    }
    return blocking;
}

// The same line walk as the vision rules, over the plain array.
bool lineOfSight(const std::array<bool, kCells>& blocking, Position from, Position to) {
    if (from == to) return true;
    auto blocks = [&](std::int64_t r, std::int64_t c) { return !isOnBoard(r, c) || blocking[r * kBoardSize + c]; };
    const std::int64_t dc = std::abs(to.col - from.col), dr = std::abs(to.row - from.row);
    const std::int64_t sc = from.col < to.col ? 1 : -1, sr = from.row < to.row ? 1 : -1;
    std::int64_t err = dc - dr, r = from.row, c = from.col, pr = r, pc = c;
    while (true) {
        if (r != from.row || c != from.col) {
            if (r == to.row && c == to.col) return true;
            if (blocks(r, c)) return false;
            if (r != pr && c != pc && blocks(pr, c) && blocks(r, pc)) return false;
        }
        pr = r;
        pc = c;
        if (r == to.row && c == to.col) return true;
        const std::int64_t e2 = 2 * err;
        if (e2 > -dr) {
            err -= dr;
            c += sc;
        }
        if (e2 < dc) {
            err += dc;
            r += sr;
        }
    }
}

std::int64_t visionBaseline(const GameState& game, Player side) {
    const auto blocking = blockingOf(game);
    std::array<bool, kCells> seen{};
    for (const auto& unit : game.getPlayerUnits(side)) {
        const Position at = unit->position;
        const std::int64_t range = unit->effectiveVisionWithItems();
        seen[index(at)] = true;
        for (std::int64_t row = std::max<std::int64_t>(0, at.row - range);
             row <= std::min<std::int64_t>(kBoardSize - 1, at.row + range); ++row)
            for (std::int64_t col = std::max<std::int64_t>(0, at.col - range);
                 col <= std::min<std::int64_t>(kBoardSize - 1, at.col + range); ++col)
                if (lineOfSight(blocking, at, Position(row, col))) seen[row * kBoardSize + col] = true;
    }
    std::int64_t count = 0;
    for (bool s : seen) count += s;
    return count;
}

void BM_VisionBothSides(benchmark::State& state) {
    auto game = benchBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        game->calculateVision(Player::player1);
        game->calculateVision(Player::player2);
        benchmark::DoNotOptimize(game->visiblePositions);
    }
}
BENCHMARK(BM_VisionBothSides)->Arg(10)->Arg(40);

void BM_VisionBaseline(benchmark::State& state) {
    auto game = benchBoard(static_cast<int>(state.range(0)));
    game->calculateVision(Player::player1);
    game->calculateVision(Player::player2);
    for (Player side : {Player::player1, Player::player2}) {
        if (visionBaseline(*game, side) != static_cast<std::int64_t>(game->getVisiblePositions(side).size())) {
            state.SkipWithError("the baseline sees other cells");
            return;
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(visionBaseline(*game, Player::player1));
        benchmark::DoNotOptimize(visionBaseline(*game, Player::player2));
    }
}
BENCHMARK(BM_VisionBaseline)->Arg(10)->Arg(40);

}  // namespace
}  // namespace veyra
