// Path finding and vision on the full board, each beside a plain baseline
// measured in the same run: a breadth-first flood over the same tiles (no
// pieces, no water rules) for the searches, and the union of vision squares
// without line of sight for the vision recompute.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

#include "base/json.h"
#include "model/board/board_layout.h"
#include "model/match/game_state.h"
#include "model/board/path_finder.h"
#include "model/unit/unit_on_board.h"

namespace veyra {
namespace {

std::shared_ptr<const CardModel> benchCard(std::int64_t move, std::int64_t vision) {
    Json card = {{"id", "bench_unit"}, {"name", "Bench Unit"}, {"type", "unit"}, {"karma", "neutral"},
                 {"cost", 1}, {"rarity", "common"}, {"effects", Json::array()}, {"description", ""},
                 {"card_number", "B-001"},
                 {"stats", {{"hp", 5}, {"atk", 2}, {"move", move}, {"visionRange", vision}}}};
    return std::make_shared<const CardModel>(CardModel::fromJson(card));
}

// A board with both compounds' walls and `perSide` units on each side,
// stored directly so the placement log stays quiet.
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
        for (std::int64_t col = 1; col < 13 && count < perSide; col += 3) {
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

// Plain flood over enterable tiles up to `limit` steps (no pieces, no water).
std::size_t floodBaseline(const GameState& game, Position start, std::int64_t limit) {
    std::vector<std::int64_t> dist(kBoardSize * kBoardSize, -1);
    std::deque<Position> queue{start};
    dist[start.row * kBoardSize + start.col] = 0;
    std::size_t count = 0;
    constexpr std::int64_t dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
    while (!queue.empty()) {
        Position p = queue.front();
        queue.pop_front();
        std::int64_t d = dist[p.row * kBoardSize + p.col];
        if (d == limit) continue;
        for (int i = 0; i < 4; ++i) {
            Position n(p.row + dr[i], p.col + dc[i]);
            if (!isOnBoard(n) || !game.getTile(n)->canBeEntered()) continue;
            auto& nd = dist[n.row * kBoardSize + n.col];
            if (nd >= 0) continue;
            nd = d + 1;
            ++count;
            queue.push_back(n);
        }
    }
    return count;
}

void BM_ReachablePositions(benchmark::State& state) {
    auto game = benchBoard(10);
    auto unit = mover(*game, Position(9, 6), state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Pathfinder(*game).getReachablePositions(*unit));
}
BENCHMARK(BM_ReachablePositions)->Arg(3)->Arg(6)->Arg(30);

void BM_ReachableBaselineFlood(benchmark::State& state) {
    auto game = benchBoard(10);
    for (auto _ : state) benchmark::DoNotOptimize(floodBaseline(*game, Position(9, 6), state.range(0)));
}
BENCHMARK(BM_ReachableBaselineFlood)->Arg(3)->Arg(6)->Arg(30);

void BM_FindPathAcrossTheBoard(benchmark::State& state) {
    auto game = benchBoard(10);
    auto unit = mover(*game, Position(13, 5), 30);
    for (auto _ : state) benchmark::DoNotOptimize(Pathfinder(*game).findPath(*unit, Position(2, 0)));
}
BENCHMARK(BM_FindPathAcrossTheBoard);

void BM_FindPathBaselineFlood(benchmark::State& state) {
    auto game = benchBoard(10);
    for (auto _ : state) benchmark::DoNotOptimize(floodBaseline(*game, Position(13, 5), 1000));
}
BENCHMARK(BM_FindPathBaselineFlood);

void BM_VisionBothSides(benchmark::State& state) {
    auto game = benchBoard(10);
    for (auto _ : state) {
        game->calculateVision(Player::player1);
        game->calculateVision(Player::player2);
        benchmark::DoNotOptimize(game->visiblePositions);
    }
}
BENCHMARK(BM_VisionBothSides);

// The same pieces' vision squares without any line-of-sight test.
void BM_VisionBaselineSquares(benchmark::State& state) {
    auto game = benchBoard(10);
    for (auto _ : state) {
        for (Player side : {Player::player1, Player::player2}) {
            std::vector<bool> seen(kBoardSize * kBoardSize, false);
            for (const auto& unit : game->getPlayerUnits(side)) {
                std::int64_t r = unit->effectiveVisionWithItems();
                for (std::int64_t row = unit->position.row - r; row <= unit->position.row + r; ++row)
                    for (std::int64_t col = unit->position.col - r; col <= unit->position.col + r; ++col)
                        if (isOnBoard(row, col)) seen[row * kBoardSize + col] = true;
            }
            benchmark::DoNotOptimize(seen);
        }
    }
}
BENCHMARK(BM_VisionBaselineSquares);

}  // namespace
}  // namespace veyra
