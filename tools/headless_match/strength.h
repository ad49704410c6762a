#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "headless_match/headless_match.h"

namespace veyra::headless {

// The players one side of a pairing draws from, by seed: one agent, or the
// enabled personalities of one difficulty ("difficulty-N").
struct AgentPool {
    std::string name;
    std::vector<SideAgent> agents;

    const SideAgent& forSeed(std::uint64_t seed) const { return agents[seed % agents.size()]; }
};

// An agent's name (agentNames()), a personality id or "difficulty-N";
// none for an unknown name or a difficulty no personality has.
std::optional<AgentPool> parseAgentPool(const std::string& text, const AIPersonalityManager& personalities);

struct StrengthOptions {
    std::uint64_t matches = 400;
    std::uint64_t firstSeed = 1;
    std::int64_t cycleCap = 40;
    // Keeps the console of each lost match and prints it.
    bool trace = false;
};

// A 95 % Wilson score interval of a share, in percent.
struct ShareInterval {
    double share = 0;
    double low = 0;
    double high = 0;
};
ShareInterval wilsonInterval(std::int64_t hits, std::int64_t total);

// The matches of side A against side B, counted from A's view.
struct StrengthTally {
    std::int64_t matches = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
    std::int64_t doubleLosses = 0;
    std::int64_t capped = 0;
    std::int64_t broken = 0;
    std::int64_t hung = 0;
    // A's non-wins by what fell ("own champion", "own castle", ...).
    std::map<std::string, std::int64_t> lossCauses;
    // The cycle each of A's wins ended in, in seed order.
    std::vector<std::int64_t> winCycles;
    // One line per lost or double-lost match: seed, seat, and how it ended.
    std::vector<std::string> lossLines;
    // The seeds of the matches the cap ended.
    std::vector<std::uint64_t> cappedSeeds;
    // Breaks, hangs and errors, with their reports.
    std::vector<std::string> problems;
};

// Plays `options.matches` seeded matches of A against B, A as player 1 on even
// seeds and as player 2 on odd ones, invariants on. Same seeds, same tally.
// `trace` (may be null) receives each lost match's console.
StrengthTally playStrength(const AgentPool& a, const AgentPool& b, const StrengthOptions& options,
                           MatchAssets& assets, std::FILE* trace = nullptr);

// The tally as the program prints it.
std::string formatStrength(const AgentPool& a, const AgentPool& b, const StrengthOptions& options,
                           const StrengthTally& tally);

}  // namespace veyra::headless
