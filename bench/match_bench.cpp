// A whole headless match played by the scripted agent on both sides at
// instant pacing, per match and per cycle. The baseline, in the same run,
// makes 1,000 zero-delay Pacer sleeps through the event loop, so the match's
// cost can be read in event-loop hops. Console lines are captured quietly.
#include <benchmark/benchmark.h>

#include <QCoroTask>
#include <chrono>

#include "../tests/match/scripted_agent.h"
#include "async/pacer.h"
#include "async/run_task.h"
#include "base/log.h"

namespace veyra {
namespace {

constexpr int kHops = 1000;

QCoro::Task<int> zeroDelayHops(const Pacer& pacer) {
    int hops = 0;
    for (int i = 0; i < kHops; ++i) {
        co_await pacer.sleep(std::chrono::milliseconds(0));
        ++hops;
    }
    co_return hops;
}

void BM_PacerHops(benchmark::State& state) {
    Pacer pacer(Pacer::Mode::instant);
    for (auto _ : state) {
        const int hops = runTask(zeroDelayHops(pacer));
        if (hops != kHops) state.SkipWithError("not every sleep resumed");
        benchmark::DoNotOptimize(hops);
    }
    state.counters["hops"] = kHops;
}
BENCHMARK(BM_PacerHops)->Unit(benchmark::kMillisecond);

void BM_ScriptedMatch(benchmark::State& state) {
    std::int64_t cycles = 0;
    std::int64_t matches = 0;
    for (auto _ : state) {
        LogCapture capture;
        const auto result = scripted::playScriptedMatch(1);
        if (!result.winner || !result.failures.empty()) state.SkipWithError("the scripted match did not end cleanly");
        cycles += result.cycles;
        ++matches;
    }
    state.counters["cycles_per_match"] = benchmark::Counter(static_cast<double>(cycles) / std::max<std::int64_t>(matches, 1));
    state.counters["cycles"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScriptedMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veyra
