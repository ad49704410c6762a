// Plays many seeded AI-versus-AI matches, then long matches in which the
// random legal-move agent or the AI's random mode meets the AI or itself (they
// reach the cycle cap), and reports breaks, hangs and the spread of match
// lengths of each group. Exit code 0 only when nothing broke or hung.
//   veyra_soak [--matches N] [--long N] [--seed FIRST] [--cycles CAP] [--trace]
// --trace: names each match before it starts and, after it, its outcome,
// length and a digest of its messages and console lines, so two builds can be
// shown to play the same seeds identically.
// --matches: AI-versus-AI matches (1000); --long: long matches (one per ten
// AI-versus-AI matches unless given, so a short run stays short).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "async/run_task.h"
#include "base/log.h"
#include "headless_match/headless_match.h"

using namespace veyra;
using namespace veyra::headless;

namespace {


std::uint64_t argValue(int& i, int argc, char** argv) {
    if (i + 1 >= argc) {
        std::fprintf(stderr, "missing value for %s\n", argv[i]);
        std::exit(2);
    }
    return std::stoull(argv[++i]);
}

// FNV-1a over every message and console line, each ended by a zero byte.
std::uint64_t matchDigest(const MatchReport& report) {
    std::uint64_t hash = 1469598103934665603ULL;
    const auto add = [&hash](const std::string& text) {
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        hash = (hash ^ 0U) * 1099511628211ULL;
    };
    for (const auto& line : report.messages) add(line);
    for (const auto& line : report.console) add(line);
    return hash;
}

std::int64_t percentile(const std::vector<std::int64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

namespace {

// The matches of one group and what they gave.
struct Group {
    const char* title;
    std::map<std::string, int> outcomes;
    std::vector<std::int64_t> lengths;
    double seconds = 0;
};

// The long-match pairings, rotating with the seed: the random agent or the
// random mode against the AI or against itself.
struct LongPairing {
    AgentKind player1;
    AgentKind player2;
};
constexpr LongPairing kLongPairings[] = {
    {AgentKind::randomMode, AgentKind::randomAgent},
    {AgentKind::randomAgent, AgentKind::randomAgent},
    {AgentKind::randomAgent, AgentKind::personality},
    {AgentKind::personality, AgentKind::randomMode},
    {AgentKind::randomMode, AgentKind::randomMode},
};

void play(Group& group, MatchOptions options, const std::string& pair, bool trace,
          std::vector<std::string>& problems) {
    options.keepConsole = trace;
    if (trace) std::fprintf(stderr, "seed %llu (%s)\n", static_cast<unsigned long long>(options.seed), pair.c_str());
    try {
        const MatchReport report = runTask(playMatch(options, MatchAssets::shared()), kWholeMatchHangGuard);
        ++group.outcomes[outcomeName(report.outcome)];
        group.lengths.push_back(report.cycles);
        if (report.breakReport) problems.push_back("BREAK (" + pair + ") " + *report.breakReport);
        if (trace)
            std::fprintf(stderr, "  %s after %lld cycles, digest %016llx\n", outcomeName(report.outcome),
                         static_cast<long long>(report.cycles), static_cast<unsigned long long>(matchDigest(report)));
    } catch (const TaskTimeout&) {
        ++group.outcomes["hung"];
        problems.push_back("HANG seed " + std::to_string(options.seed) + " (" + pair + ")");
    } catch (const std::exception& error) {
        ++group.outcomes["error"];
        problems.push_back("ERROR seed " + std::to_string(options.seed) + " (" + pair + "): " + error.what());
    }
}

void print(const Group& group) {
    std::vector<std::int64_t> lengths = group.lengths;
    const auto count = static_cast<unsigned long long>(lengths.size());
    std::printf("%s: %llu in %.1f s (%.1f matches/s)\n", group.title, count, group.seconds,
                group.seconds > 0 ? static_cast<double>(count) / group.seconds : 0.0);
    if (lengths.empty()) return;
    std::sort(lengths.begin(), lengths.end());
    std::printf("cycles: min %lld, median %lld, p90 %lld, max %lld\n", static_cast<long long>(lengths.front()),
                static_cast<long long>(percentile(lengths, 0.5)), static_cast<long long>(percentile(lengths, 0.9)),
                static_cast<long long>(lengths.back()));
    std::map<std::int64_t, int> buckets;
    for (auto length : lengths) ++buckets[(length - 1) / 5];
    for (const auto& [bucket, n] : buckets) {
        std::printf("  cycles %lld-%lld: %d\n", static_cast<long long>(bucket * 5 + 1),
                    static_cast<long long>(bucket * 5 + 5), n);
    }
    std::printf("outcomes:");
    for (const char* name : {"player 1", "player 2", "double loss", "capped", "broken", "hung", "error"}) {
        const auto found = group.outcomes.find(name);
        std::printf(" %s %d;", name, found == group.outcomes.end() ? 0 : found->second);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    preferPlainEventDispatcher();
    QCoreApplication app(argc, argv);
    std::uint64_t matches = 1000, firstSeed = 1;
    std::optional<std::uint64_t> longMatches;
    std::int64_t cycles = 40;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--matches")) matches = argValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--long")) longMatches = argValue(i, argc, argv);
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

    std::vector<std::string> problems;
    Group ai{"AI-versus-AI matches", {}, {}};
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
        play(ai, options, options.player1->id + " vs " + options.player2->id, trace, problems);
    }
    ai.seconds = static_cast<double>(elapsed.restart()) / 1000.0;

    Group longGroup{"long matches", {}, {}};
    const std::uint64_t longCount = longMatches.value_or(matches / 10);
    for (std::uint64_t n = 0; n < longCount; ++n) {
        const std::uint64_t seed = firstSeed + n;
        const LongPairing& pairing = kLongPairings[seed % std::size(kLongPairings)];
        MatchOptions options;
        options.seed = seed;
        options.cycleCap = cycles;
        options.player1Agent = pairing.player1;
        options.player2Agent = pairing.player2;
        options.player1 = personalities[seed % personalities.size()];
        options.player2 = personalities[(seed + 1) % personalities.size()];
        const std::string pair = SideAgent{pairing.player1, options.player1}.name() + " vs " +
                                 SideAgent{pairing.player2, options.player2}.name();
        play(longGroup, options, pair, trace, problems);
    }
    longGroup.seconds = static_cast<double>(elapsed.elapsed()) / 1000.0;

    print(ai);
    print(longGroup);
    for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}
