/*
 * Pits two pools of agents against each other over a run of consecutive seeds and turns the
 * results into a text report with confidence intervals. Names become pools first, then
 * playStrength plays the matches one after another and fills a StrengthTally, and formatStrength
 * only reads that tally. A match that breaks, hangs or throws is recorded in the tally and the run
 * goes on to the next seed. The seed alone picks the agents and the seats, so a single match can
 * be repeated by starting at its seed with the same pools and cap.
 */
#include "headless_match/strength.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "async/run_task.h"

namespace veyra::headless {

namespace {

constexpr const char* kDifficultyPrefix = "difficulty-";
// Limits the printed loss lines and also the printed capped seeds; the tally itself keeps them
// all.
constexpr std::size_t kMostLossLines = 40;

std::string percent(const ShareInterval& interval) {
    char text[64];
    std::snprintf(text, sizeof text, "%5.1f %% [%.1f-%.1f]", interval.share, interval.low, interval.high);
    return text;
}

std::string countLine(const char* name, std::int64_t count, std::int64_t total) {
    char text[96];
    std::snprintf(text, sizeof text, "%-14s %5lld  ", name, static_cast<long long>(count));
    return text + percent(wilsonInterval(count, total)) + "\n";
}

// What fell, seen from side A: "own champion", "enemy castle", ...
std::string fallenLeaders(const MatchReport& report, int own) {
    // `own` is A's index in the report's per-player arrays, 0 or 1, so `1 - own` is the enemy. The
    // parts are added in a fixed order because the text serves as a key of lossCauses: the same
    // leaders falling must give the same string, such as "own champion + enemy castle".
    std::string text;
    const auto add = [&](bool fell, const char* what) {
        if (!fell) return;
        if (!text.empty()) text += " + ";
        text += what;
    };
    add(report.championFell[own], "own champion");
    add(report.castleFell[own], "own castle");
    add(report.championFell[1 - own], "enemy champion");
    add(report.castleFell[1 - own], "enemy castle");
    return text.empty() ? "nothing" : text;
}

}  // namespace

std::optional<AgentPool> parseAgentPool(const std::string& text, const AIPersonalityManager& personalities) {
    AgentPool pool{text, {}};
    if (text.rfind(kDifficultyPrefix, 0) == 0) {
        const std::string level = text.substr(std::char_traits<char>::length(kDifficultyPrefix));
        for (const auto& personality : personalities.enabled()) {
            // The level is compared as text, so "difficulty-03" does not match difficulty 3, and a
            // level that is no number simply matches nothing.
            if (std::to_string(personality->meta.difficulty) == level) {
                pool.agents.push_back(SideAgent{AgentKind::personality, personality});
            }
        }
    } else if (auto agent = parseAgent(text, personalities)) {
        pool.agents.push_back(*agent);
    }
    // An empty pool must not get out: forSeed takes the seed modulo the pool's size.
    if (pool.agents.empty()) return std::nullopt;
    return pool;
}

// For 50 hits of 100, the centre is 0.5 and the half width about 0.096, which gives 50 % with
// bounds 40.4 and 59.6. Unlike a plain normal interval, it keeps a width at the extremes: 0 of 10
// still reaches up to about 27.8 %.
ShareInterval wilsonInterval(std::int64_t hits, std::int64_t total) {
    if (total <= 0) return {};
    constexpr double z = 1.96;
    const double n = static_cast<double>(total);
    const double p = static_cast<double>(hits) / n;
    const double denominator = 1.0 + z * z / n;
    const double centre = (p + z * z / (2.0 * n)) / denominator;
    const double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / denominator;
    // The clamps keep rounding from pushing a bound slightly outside 0 to 100 %.
    return {100.0 * p, 100.0 * std::max(0.0, centre - half), 100.0 * std::min(1.0, centre + half)};
}

StrengthTally playStrength(const AgentPool& a, const AgentPool& b, const StrengthOptions& options,
                           MatchAssets& assets, std::FILE* trace) {
    StrengthTally tally;
    for (std::uint64_t n = 0; n < options.matches; ++n) {
        const std::uint64_t seed = options.firstSeed + n;
        const bool aFirst = seed % 2 == 0;
        // Halving the seed gives seeds 2k and 2k+1 the same two agents, so each such pair of seeds
        // plays one pairing from both seats.
        const SideAgent& agentA = a.forSeed(seed / 2);
        // The second term moves B on by one more each time A's pool has been gone through. With
        // three agents on each side, seeds 0 to 5 pair equal indexes, and seeds 6 to 11 pair A's
        // 0, 1, 2 with B's 1, 2, 0.
        const SideAgent& agentB = b.forSeed(seed / 2 + seed / (2 * a.agents.size()));
        const SideAgent& first = aFirst ? agentA : agentB;
        const SideAgent& second = aFirst ? agentB : agentA;
        MatchOptions match;
        match.seed = seed;
        match.cycleCap = options.cycleCap;
        match.player1 = first.personality;
        match.player1Agent = first.kind;
        match.player2 = second.personality;
        match.player2Agent = second.kind;
        match.keepConsole = options.trace;
        const std::string seat = "seed " + std::to_string(seed) + " (" + first.name() + " vs " + second.name() + ")";
        // Counted before the match is played, so hung and failed matches stay in the total the
        // shares are taken of.
        ++tally.matches;
        try {
            const MatchReport report = runTask(playMatch(match, assets), kWholeMatchHangGuard);
            const int own = aFirst ? 0 : 1;
            // Seats swap, so the winner's number must be read with aFirst: on seed 7 A is player
            // 2, and player1Wins is A's loss. A double loss leaves this false and is handled
            // separately below.
            const bool lost = (report.outcome == MatchOutcome::player1Wins && !aFirst) ||
                              (report.outcome == MatchOutcome::player2Wins && aFirst);
            switch (report.outcome) {
                case MatchOutcome::player1Wins:
                case MatchOutcome::player2Wins:
                    ++(lost ? tally.losses : tally.wins);
                    if (!lost) tally.winCycles.push_back(report.cycles);
                    break;
                case MatchOutcome::doubleLoss:
                    ++tally.doubleLosses;
                    break;
                case MatchOutcome::capped:
                    ++tally.capped;
                    tally.cappedSeeds.push_back(seed);
                    break;
                case MatchOutcome::broken:
                    ++tally.broken;
                    tally.problems.push_back("BREAK " + seat + " " + report.breakReport.value_or(""));
                    break;
            }
            const bool capped = report.outcome == MatchOutcome::capped;
            if (lost || report.outcome == MatchOutcome::doubleLoss) {
                ++tally.lossCauses[fallenLeaders(report, own)];
                tally.lossLines.push_back(seat + ", cycle " + std::to_string(report.cycles) + ": " + report.ending);
            }
            // Capped matches are traced too, though they add no loss line.
            if (lost || capped || report.outcome == MatchOutcome::doubleLoss) {
                if (trace) {
                    std::fprintf(trace, "==== %s ====\n", seat.c_str());
                    for (const auto& line : report.console) std::fprintf(trace, "%s\n", line.c_str());
                }
            }
        } catch (const TaskTimeout&) {
            ++tally.hung;
            tally.problems.push_back("HANG " + seat);
        } catch (const std::exception& error) {
            // An exception counts as broken, but its line starts with ERROR rather than BREAK.
            ++tally.broken;
            tally.problems.push_back("ERROR " + seat + ": " + error.what());
        }
    }
    return tally;
}

std::string formatStrength(const AgentPool& a, const AgentPool& b, const StrengthOptions& options,
                           const StrengthTally& tally) {
    std::string text = a.name + " vs " + b.name + ": " + std::to_string(tally.matches) + " matches from seed " +
                       std::to_string(options.firstSeed) + ", cap " + std::to_string(options.cycleCap) +
                       " cycles, sides swapped every seed\n";
    const std::int64_t total = tally.matches;
    text += countLine("wins", tally.wins, total);
    text += countLine("losses", tally.losses, total);
    text += countLine("double losses", tally.doubleLosses, total);
    text += countLine("capped", tally.capped, total);
    // Hangs are folded in here so that the five rows add up to the number of matches.
    text += countLine("broken", tally.broken + tally.hung, total);
    text += "wins of decisive " + percent(wilsonInterval(tally.wins, tally.wins + tally.losses)) + " (" +
            std::to_string(tally.wins) + " of " + std::to_string(tally.wins + tally.losses) + ")\n";
    if (!tally.winCycles.empty()) {
        // Sorted in a copy, as the tally is const and keeps seed order. Wins in cycles 3, 5, 8 and
        // 9 give index (4 - 1) / 2 = 1, a median of 5.
        std::vector<std::int64_t> cycles = tally.winCycles;
        std::sort(cycles.begin(), cycles.end());
        // The lower middle of an even count, so the figure is a cycle played.
        const std::int64_t median = cycles[(cycles.size() - 1) / 2];
        text += "cycles of A's wins: median " + std::to_string(median) + ", max " + std::to_string(cycles.back()) +
                "\n";
    }
    // Double losses are included, capped and broken matches are not. playStrength fills lossLines
    // together with lossCauses, so this one check covers both lists.
    if (!tally.lossCauses.empty()) {
        text += "what fell in the matches " + a.name + " did not win:\n";
        for (const auto& [cause, count] : tally.lossCauses) {
            text += "  " + cause + ": " + std::to_string(count) + "\n";
        }
        text += "how each loss ended:\n";
        for (std::size_t i = 0; i < tally.lossLines.size() && i < kMostLossLines; ++i) {
            text += "  " + tally.lossLines[i] + "\n";
        }
        if (tally.lossLines.size() > kMostLossLines) {
            text += "  ... " + std::to_string(tally.lossLines.size() - kMostLossLines) + " more\n";
        }
    }
    if (!tally.cappedSeeds.empty()) {
        text += "capped seeds:";
        for (std::size_t i = 0; i < tally.cappedSeeds.size() && i < kMostLossLines; ++i) {
            text += " " + std::to_string(tally.cappedSeeds[i]);
        }
        if (tally.cappedSeeds.size() > kMostLossLines) text += " ...";
        text += "\n";
    }
    // Printed without a limit, since each one makes the program's exit code 1.
    for (const auto& problem : tally.problems) text += problem + "\n";
    return text;
}

}  // namespace veyra::headless
