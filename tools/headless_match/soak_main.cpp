// Plays many seeded AI-versus-AI matches and reports breaks, hangs and the
// spread of match lengths. Exit code 0 only when nothing broke or hung.
//   veyra_soak [--matches N] [--seed FIRST] [--cycles CAP] [--trace]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "async/run_task.h"
#include "base/log.h"
#include "headless_match/headless_match.h"

using namespace veyra;
using namespace veyra::headless;

namespace {

constexpr std::chrono::seconds kHangTimeout{120};

std::uint64_t argValue(int& i, int argc, char** argv) {
    if (i + 1 >= argc) {
        std::fprintf(stderr, "missing value for %s\n", argv[i]);
        std::exit(2);
    }
    return std::stoull(argv[++i]);
}

std::int64_t percentile(const std::vector<std::int64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::uint64_t matches = 1000, firstSeed = 1;
    std::int64_t cycles = 40;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--matches")) matches = argValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--seed")) firstSeed = argValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--cycles")) cycles = static_cast<std::int64_t>(argValue(i, argc, argv));
        else if (!std::strcmp(argv[i], "--trace")) trace = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }

    MatchAssets& assets = MatchAssets::shared();
    const std::vector<AIPersonalityPtr> personalities = [&] {
        LogCapture quiet;
        runTask(assets.personalities->loadAll());
        return assets.personalities->enabled();
    }();
    if (personalities.empty()) {
        std::fprintf(stderr, "no personalities loaded\n");
        return 2;
    }

    std::map<std::string, int> outcomes;
    std::vector<std::int64_t> lengths;
    std::vector<std::string> problems;
    QElapsedTimer elapsed;
    elapsed.start();
    for (std::uint64_t n = 0; n < matches; ++n) {
        const std::uint64_t seed = firstSeed + n;
        MatchOptions options;
        options.seed = seed;
        options.cycleCap = cycles;
        // The pair rotates with the seed.
        options.player1 = personalities[seed % personalities.size()];
        options.player2 = personalities[(seed / personalities.size() + seed + 1) % personalities.size()];
        const std::string pair = options.player1->id + " vs " + options.player2->id;
        if (trace) std::fprintf(stderr, "seed %llu\n", static_cast<unsigned long long>(seed));
        try {
            const MatchReport report = runTask(playMatch(options, assets), kHangTimeout);
            ++outcomes[outcomeName(report.outcome)];
            lengths.push_back(report.cycles);
            if (report.breakReport) problems.push_back("BREAK (" + pair + ") " + *report.breakReport);
        } catch (const TaskTimeout&) {
            ++outcomes["hung"];
            problems.push_back("HANG seed " + std::to_string(seed) + " (" + pair + ")");
        } catch (const std::exception& error) {
            ++outcomes["error"];
            problems.push_back("ERROR seed " + std::to_string(seed) + " (" + pair + "): " + error.what());
        }
    }
    const double seconds = static_cast<double>(elapsed.elapsed()) / 1000.0;

    std::sort(lengths.begin(), lengths.end());
    std::printf("matches: %llu in %.1f s (%.1f matches/s)\n", static_cast<unsigned long long>(matches), seconds,
                seconds > 0 ? static_cast<double>(matches) / seconds : 0.0);
    if (!lengths.empty()) {
        std::printf("cycles: min %lld, median %lld, p90 %lld, max %lld\n", static_cast<long long>(lengths.front()),
                    static_cast<long long>(percentile(lengths, 0.5)), static_cast<long long>(percentile(lengths, 0.9)),
                    static_cast<long long>(lengths.back()));
        std::map<std::int64_t, int> buckets;
        for (auto length : lengths) ++buckets[(length - 1) / 5];
        for (const auto& [bucket, count] : buckets) {
            std::printf("  cycles %lld-%lld: %d\n", static_cast<long long>(bucket * 5 + 1),
                        static_cast<long long>(bucket * 5 + 5), count);
        }
    }
    std::printf("outcomes:");
    for (const char* name : {"player 1", "player 2", "double loss", "capped", "broken", "hung", "error"}) {
        std::printf(" %s %d;", name, outcomes[name]);
    }
    std::printf("\n");
    for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}
