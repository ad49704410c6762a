// What a painted frame costs: the CPU time of the whole process (every
// thread, so the work Qt hands to its raster thread pool counts too) and the
// wall time, per frame. The painting thread's own CPU time misses the pool's
// share, and the wall time alone misses work that runs beside it.
//
// A frame benchmark times its loop with timeFrames() and is registered with
// `BENCHMARK(...)->Apply(bench::frameCost)`, which also makes Google
// Benchmark's own CPU column the process's. Run with --benchmark_repetitions=5 (and
// --benchmark_enable_random_interleaving=true) for medians over rounds.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace veyra::bench {

// Seconds of CPU the process has used, over all its threads.
inline double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs `frame` once per iteration and reports, per frame, the process's CPU
// time over all threads (`cpu_ms`) and the wall time (`wall_ms`).
template <class Frame>
void timeFrames(benchmark::State& state, Frame&& frame) {
    const double cpuStart = processCpuSeconds();
    const double wallStart = wallSeconds();
    for (auto _ : state) frame();
    const double frames = static_cast<double>(state.iterations());
    if (frames <= 0) return;
    state.counters["cpu_ms"] = benchmark::Counter((processCpuSeconds() - cpuStart) * 1e3 / frames);
    state.counters["wall_ms"] = benchmark::Counter((wallSeconds() - wallStart) * 1e3 / frames);
}

// Registered in milliseconds, with the process's CPU time in the CPU column.
inline void frameCost(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

}  // namespace veyra::bench
