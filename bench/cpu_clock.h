#pragma once

// What one frame of painting costs: the wall time, and the CPU time of the
// whole process over all its threads. Qt's raster engine hands large fills
// and image scaling to its thread pool, so the painting thread's own CPU
// time leaves most of the work out.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace veyra::bench {

struct FrameCost {
    double wallMs = 0;
    double cpuMs = 0;
};

inline double processCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs `work` once and answers its cost.
template <class Work>
FrameCost measureFrame(Work&& work) {
    const double cpu = processCpuMs();
    const auto wall = std::chrono::steady_clock::now();
    work();
    FrameCost cost;
    cost.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    cost.cpuMs = processCpuMs() - cpu;
    return cost;
}

inline double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Frame costs gathered over a run, reported as medians.
struct FrameCosts {
    std::vector<double> wall;
    std::vector<double> cpu;
    void add(const FrameCost& cost) {
        wall.push_back(cost.wallMs);
        cpu.push_back(cost.cpuMs);
    }
    double wallMedian() const { return medianOf(wall); }
    double cpuMedian() const { return medianOf(cpu); }
    double cpuMax() const { return cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end()); }
};

}  // namespace veyra::bench
