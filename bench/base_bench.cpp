// The seedable random source against std::mt19937_64 with a standard
// distribution, measured in the same run. (Card reading is timed on the real
// card files in card_loader_bench.cpp.)
#include <benchmark/benchmark.h>

#include <random>

#include "base/random_source.h"

namespace {

void BM_Random_Mt19937Baseline(benchmark::State& state) {
    std::mt19937_64 engine(42);
    std::uniform_int_distribution<std::int64_t> dist(0, 224);
    for (auto _ : state) benchmark::DoNotOptimize(dist(engine));
}
BENCHMARK(BM_Random_Mt19937Baseline);

void BM_Random_RandomSourceNextInt(benchmark::State& state) {
    veyra::RandomSource random(42);
    for (auto _ : state) benchmark::DoNotOptimize(random.nextInt(225));
}
BENCHMARK(BM_Random_RandomSourceNextInt);

}  // namespace
