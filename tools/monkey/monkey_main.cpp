// The seeded monkey on the real screens. Each seed opens a host on the
// offscreen platform with virtual time and clicks random visible, enabled
// controls and board cells for a number of steps, with the headless
// invariants on; see monkey.cpp for what it watches.
//   veyra_monkey [--host debug|scenario|story|all] [--seeds N] [--seed FIRST]
//                [--steps N] [--trace] [--repeat] [--max-idle-percent P]
// --host all: every seed on each of the three hosts. A scenario seed plays the
// library's scenario number (seed - 1) mod its size, so 59 seeds from 1 play
// every one. --repeat: each run twice; a run whose clicks differ the second
// time is a failure. --trace: every click as it is made. --max-idle-percent:
// a run whose steps found nothing to click more than P in a hundred times is
// a failure (it stood idle instead of testing).
// Prints one line per run that did not end clean (with its report), then the
// figures per host. Exit code 0 only when every run ended clean. A crash
// ends the program with "CRASH seed S host H step K" on stderr.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "monkey/monkey.h"

using namespace veyra::monkey;

namespace {

long long argValue(int& i, int argc, char** argv) {
    if (i + 1 >= argc) {
        std::fprintf(stderr, "missing value for %s\n", argv[i]);
        std::exit(2);
    }
    return std::stoll(argv[++i]);
}

struct Figures {
    int runs = 0;
    int steps = 0;
    int matchesEnded = 0;
    int gameOverPages = 0;
    int idleSteps = 0;
    std::map<RunOutcome, int> outcomes;
    int unrepeatable = 0;
    int idle = 0;
    double seconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    installCrashReport();
    QApplication app(argc, argv);

    std::vector<HostKind> hosts{HostKind::debug};
    long long seeds = 10, firstSeed = 1, steps = 300, maxIdlePercent = -1;
    bool trace = false, repeat = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seeds")) seeds = argValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--seed")) firstSeed = argValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--steps")) steps = argValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--trace")) trace = true;
        else if (!std::strcmp(argv[i], "--repeat")) repeat = true;
        else if (!std::strcmp(argv[i], "--max-idle-percent")) maxIdlePercent = argValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--host") && i + 1 < argc) {
            const std::string host = argv[++i];
            if (host == "debug") hosts = {HostKind::debug};
            else if (host == "scenario") hosts = {HostKind::scenario};
            else if (host == "story") hosts = {HostKind::story};
            else if (host == "all") hosts = {HostKind::debug, HostKind::scenario, HostKind::story};
            else {
                std::fprintf(stderr, "unknown host %s\n", host.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (seeds < 1 || firstSeed < 1 || steps < 1) {
        std::fprintf(stderr, "--seeds, --seed and --steps take positive numbers\n");
        return 2;
    }

    World world;
    std::map<HostKind, Figures> figures;
    bool allClean = true;
    for (HostKind host : hosts) {
        Figures& figure = figures[host];
        QElapsedTimer elapsed;
        elapsed.start();
        for (long long n = 0; n < seeds; ++n) {
            RunOptions options;
            options.seed = static_cast<std::uint64_t>(firstSeed + n);
            options.host = host;
            options.steps = static_cast<int>(steps);
            options.trace = trace;
            if (trace) std::fprintf(stderr, "seed %llu host %s\n", static_cast<unsigned long long>(options.seed), hostName(host));
            const RunReport report = runMonkey(options, world);
            ++figure.runs;
            figure.steps += static_cast<int>(report.clicks.size());
            figure.matchesEnded += report.matchesEnded;
            figure.gameOverPages += report.gameOverPages;
            figure.idleSteps += report.idleSteps;
            ++figure.outcomes[report.outcome];
            if (trace) {
                std::fprintf(stderr, "  %s (%s), %d matches ended, %d game-over pages, %d idle steps, digest %016llx\n",
                             outcomeName(report.outcome), report.hostDetail.c_str(), report.matchesEnded,
                             report.gameOverPages, report.idleSteps, static_cast<unsigned long long>(report.digest));
            }
            const std::size_t taken = report.clicks.size();
            if (maxIdlePercent >= 0 && taken > 0 &&
                static_cast<long long>(report.idleSteps) * 100 > maxIdlePercent * static_cast<long long>(taken)) {
                allClean = false;
                ++figure.idle;
                std::printf("IDLE: seed %llu host %s (%s): %d of %zu steps found nothing to click (more than %lld%%)\n\n",
                            static_cast<unsigned long long>(options.seed), hostName(host), report.hostDetail.c_str(),
                            report.idleSteps, taken, maxIdlePercent);
            }
            if (report.outcome != RunOutcome::clean) {
                allClean = false;
                std::printf("%s: %s\n\n", outcomeName(report.outcome) == std::string("stuck") ? "STUCK" : "BROKEN",
                            report.report.c_str());
            }
            if (repeat) {
                const RunReport again = runMonkey(options, world);
                if (again.digest != report.digest || again.outcome != report.outcome) {
                    allClean = false;
                    ++figure.unrepeatable;
                    std::size_t at = 0;
                    while (at < report.clicks.size() && at < again.clicks.size() &&
                           report.clicks[at] == again.clicks[at]) {
                        ++at;
                    }
                    std::printf("UNREPEATABLE: seed %llu host %s (%s): the clicks differ from click %zu: \"%s\" then \"%s\"\n\n",
                                static_cast<unsigned long long>(options.seed), hostName(host),
                                report.hostDetail.c_str(), at + 1,
                                at < report.clicks.size() ? report.clicks[at].c_str() : "(none)",
                                at < again.clicks.size() ? again.clicks[at].c_str() : "(none)");
                }
            }
            std::fflush(stdout);
        }
        figure.seconds = static_cast<double>(elapsed.elapsed()) / 1000.0;
    }

    for (const auto& [host, figure] : figures) {
        const auto count = [&figure](RunOutcome outcome) {
            const auto found = figure.outcomes.find(outcome);
            return found == figure.outcomes.end() ? 0 : found->second;
        };
        std::printf("%s: %d runs (seeds %lld-%lld), %d clicks, %d idle, %d matches ended, %d game-over pages, %.1f s: "
                    "clean %d, stuck %d, broken %d%s%s\n",
                    hostName(host), figure.runs, firstSeed, firstSeed + seeds - 1, figure.steps, figure.idleSteps,
                    figure.matchesEnded, figure.gameOverPages, figure.seconds, count(RunOutcome::clean),
                    count(RunOutcome::stuck), count(RunOutcome::broken),
                    repeat ? (", unrepeatable " + std::to_string(figure.unrepeatable)).c_str() : "",
                    maxIdlePercent >= 0 ? (", too idle " + std::to_string(figure.idle)).c_str() : "");
    }
    return allClean ? 0 : 1;
}
