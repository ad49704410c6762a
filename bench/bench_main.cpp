#include <benchmark/benchmark.h>

#ifdef VEYRA_BENCH_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include "headless_match/headless_match.h"

// Benchmarks of code that waits (instant pacing, coroutines) need a Qt event
// loop, so every benchmark runs inside one application object. With the views
// built it is a GUI application (the feedback layers are widgets), offscreen
// unless a platform was chosen.
int main(int argc, char** argv) {
    veyra::headless::preferPlainEventDispatcher();
#ifdef VEYRA_BENCH_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
