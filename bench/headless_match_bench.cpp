// One seeded AI-versus-AI match through the real controller, beside the same
// seeds played by the trivial agent on both sides (first playable card, first
// legal attack, else a step toward the enemy champion). Reports the time per
// match and per cycle of each and the ratio of the per-cycle costs.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>

#include "async/run_task.h"
#include "headless_match/headless_match.h"

namespace veyra {
namespace {

using headless::MatchAssets;
using headless::MatchOptions;
using headless::MatchReport;

constexpr std::uint64_t kSeeds[] = {11, 12, 13, 14, 15, 16, 17, 18};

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
        if (trivial) options.player1Agent = options.player2Agent = headless::AgentKind::trivial;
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
