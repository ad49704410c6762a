// One seeded AI-versus-AI match through the real controller, beside the same
// seeds played by a trivial agent in both AI slots (first legal card, first
// legal attack, else a step toward the enemy champion). Reports the time per
// match and per cycle of each and the ratio of the per-cycle costs.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <vector>

#include "ai/ai_tactics.h"
#include "async/run_task.h"
#include "controller/unified_game_controller.h"
#include "headless_match/headless_match.h"
#include "model/match/player_state.h"

namespace veyra {
namespace {

using headless::MatchAssets;
using headless::MatchOptions;
using headless::MatchReport;

constexpr std::uint64_t kSeeds[] = {11, 12, 13, 14, 15, 16, 17, 18};

// Plays the first card that the match accepts, on its first legal cell or
// target, until none is accepted.
QCoro::Task<> trivialMainPhase(GameManager& gm) {
    GameState& state = *gm.gameState();
    const Player player = state.currentPlayer;
    bool played = true;
    while (played && !state.isGameOver()) {
        played = false;
        const std::vector<CardPtr> hand = state.playerState(player).hand;
        for (const auto& card : hand) {
            std::optional<std::string> refusal;
            if (card->isUnit()) {
                refusal = std::string("no cell");
                for (const auto& cell : AITactics::getValidSummonPositions(state, player)) {
                    refusal = gm.startCardActivation(card, false, cell);
                    if (!refusal) break;
                }
            } else {
                refusal = gm.startCardActivation(card);
                if (refusal) {
                    std::vector<UnitPtr> units;
                    for (const auto& [cell, unit] : state.units) units.push_back(unit);
                    for (const auto& unit : units) {
                        refusal = gm.startCardActivation(card, false, std::nullopt, unit);
                        if (!refusal) break;
                    }
                }
            }
            if (!refusal) {
                gm.resolveCurrentActivation();
                played = true;
                break;
            }
        }
    }
    co_return;
}

UnitPtr enemyChampion(const GameState& state, Player owner) {
    return state.playerState(owner == Player::player1 ? Player::player2 : Player::player1).championUnit;
}

QCoro::Task<> trivialBattleUnit(GameManager& gm, UnitPtr unit) {
    auto targets = gm.getValidAttackTargets(unit);
    if (targets.empty()) {
        const UnitPtr champion = enemyChampion(*gm.gameState(), unit->owner);
        const auto moves = gm.getValidMovePositions(unit);
        if (champion && !moves.empty()) {
            const auto best = std::min_element(moves.begin(), moves.end(), [&](const Position& a, const Position& b) {
                return a.distanceTo(champion->position) < b.distanceTo(champion->position);
            });
            gm.moveUnit(unit, *best);
            targets = gm.getValidAttackTargets(unit);
        }
    }
    if (!targets.empty()) co_await gm.attackWithUnitAnimated(unit, targets.front());
}

void installTrivialAgent(UnifiedGameController& controller) {
    GameManager& gm = controller.gameManager();
    gm.turnManager().onAIMainPhase = [&gm] { return trivialMainPhase(gm); };
    gm.turnManager().onAIBattleUnit = [&gm](UnitPtr unit) { return trivialBattleUnit(gm, std::move(unit)); };
}

struct Totals {
    double ms = 0;
    std::int64_t cycles = 0;
    int matches = 0;
};

Totals playAll(bool trivial) {
    Totals totals;
    for (std::uint64_t seed : kSeeds) {
        MatchOptions options;
        options.seed = seed;
        options.checkInvariants = false;
        if (trivial) options.afterInitialize = installTrivialAgent;
        QElapsedTimer timer;
        timer.start();
        const MatchReport report = runTask(headless::playMatch(options, MatchAssets::shared()), std::chrono::minutes(5));
        totals.ms += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        totals.cycles += report.cycles;
        ++totals.matches;
    }
    return totals;
}

void BM_HeadlessMatchAgainstTrivialAgent(benchmark::State& state) {
    MatchAssets::shared();
    Totals ai, trivial;
    for (auto _ : state) {
        const Totals a = playAll(false);
        const Totals t = playAll(true);
        ai.ms += a.ms;
        ai.cycles += a.cycles;
        ai.matches += a.matches;
        trivial.ms += t.ms;
        trivial.cycles += t.cycles;
        trivial.matches += t.matches;
    }
    const double aiPerCycle = ai.ms / static_cast<double>(std::max<std::int64_t>(1, ai.cycles));
    const double trivialPerCycle = trivial.ms / static_cast<double>(std::max<std::int64_t>(1, trivial.cycles));
    state.counters["ai_ms_per_match"] = ai.ms / std::max(1, ai.matches);
    state.counters["ai_ms_per_cycle"] = aiPerCycle;
    state.counters["ai_cycles_per_match"] = static_cast<double>(ai.cycles) / std::max(1, ai.matches);
    state.counters["trivial_ms_per_match"] = trivial.ms / std::max(1, trivial.matches);
    state.counters["trivial_ms_per_cycle"] = trivialPerCycle;
    state.counters["trivial_cycles_per_match"] = static_cast<double>(trivial.cycles) / std::max(1, trivial.matches);
    state.counters["per_cycle_ratio"] = trivialPerCycle > 0 ? aiPerCycle / trivialPerCycle : 0;
}
BENCHMARK(BM_HeadlessMatchAgainstTrivialAgent)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace veyra
