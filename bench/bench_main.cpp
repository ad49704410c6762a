#include <QCoreApplication>
#include <benchmark/benchmark.h>

// Benchmarks of code that waits (instant pacing, coroutines) need a Qt event
// loop, so every benchmark runs inside one application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
