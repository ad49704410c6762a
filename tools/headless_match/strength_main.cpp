// Plays seeded matches of one pairing through the real controller, sides
// swapped on every seed, and prints A's wins, losses, double losses, capped
// and broken matches with 95 % intervals and how each loss ended. Exit code 0
// only when nothing broke or hung.
//   veyra_strength --a AGENT --b AGENT [--matches N] [--seed FIRST] [--cycles CAP] [--trace]
// AGENT: a personality id, "difficulty-N", "random-mode", "skip",
// "random-agent", "trivial", "rush-castle", "rush-champion",
// "rush-castle-home" or "rush-champion-home". --trace prints each lost or capped
// match's console to stderr.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "async/run_task.h"
#include "base/log.h"
#include "headless_match/strength.h"

using namespace veyra;
using namespace veyra::headless;

namespace {

const char* textValue(int& i, int argc, char** argv) {
    if (i + 1 >= argc) {
        std::fprintf(stderr, "missing value for %s\n", argv[i]);
        std::exit(2);
    }
    return argv[++i];
}

std::uint64_t numberValue(int& i, int argc, char** argv) {
    const char* option = argv[i];
    const std::string text = textValue(i, argc, argv);
    try {
        std::size_t used = 0;
        const auto value = std::stoull(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    std::fprintf(stderr, "%s needs a whole number, not \"%s\"\n", option, text.c_str());
    std::exit(2);
}

void printUsage() {
    std::string names;
    for (const std::string& name : agentNames()) names += ", " + name;
    std::fprintf(stderr,
                 "usage: veyra_strength --a AGENT --b AGENT [--matches N] [--seed FIRST] [--cycles CAP] [--trace]\n"
                 "AGENT: a personality id, difficulty-N%s\n",
                 names.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    preferPlainEventDispatcher();
    QCoreApplication app(argc, argv);
    StrengthOptions options;
    std::string a, b;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--a")) a = textValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--b")) b = textValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--matches")) options.matches = numberValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--seed")) options.firstSeed = numberValue(i, argc, argv);
        else if (!std::strcmp(argv[i], "--cycles")) options.cycleCap = static_cast<std::int64_t>(numberValue(i, argc, argv));
        else if (!std::strcmp(argv[i], "--trace")) options.trace = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            printUsage();
            return 2;
        }
    }
    if (a.empty() || b.empty()) {
        std::fprintf(stderr, "both --a and --b are needed\n");
        printUsage();
        return 2;
    }

    MatchAssets& assets = MatchAssets::shared();
    {
        LogCapture quiet;
        runTask(assets.personalities->loadAll());
    }
    const auto poolA = parseAgentPool(a, *assets.personalities);
    const auto poolB = parseAgentPool(b, *assets.personalities);
    for (const auto& [text, pool] : {std::pair{&a, &poolA}, std::pair{&b, &poolB}}) {
        if (!*pool) {
            std::fprintf(stderr, "unknown agent \"%s\"\n", text->c_str());
            printUsage();
            return 2;
        }
    }
    const StrengthTally tally = playStrength(*poolA, *poolB, options, assets, options.trace ? stderr : nullptr);
    std::printf("%s", formatStrength(*poolA, *poolB, options, tally).c_str());
    return tally.problems.empty() ? 0 : 1;
}
